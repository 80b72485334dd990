/*
 * Drives buttons and panels with hand-made pointer, key and timer messages and checks what they
 * run, post and draw. A press goes straight into message(), while the click signal it posts waits
 * in the queue until dispatchAll() takes it to the recording window. Ticks of 50 ms advance the
 * repeat and long press timers. Global actions and the feedback bitmap are shared by the
 * clickables, so a test that sets them must clear them again. The later tests compare recorded
 * drawing calls with exact references and check the range and offset of scrolled panels.
 */
#include "ui/framework/uif/clickable.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/assertion_catcher.h"
#include "support/folder_image_factory.h"
#include "ui/framework/uif/bitmap_stream_factory.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/dialog.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/value_model.h"
#include "ui/framework/uif/image_fixture.h"
#include "ui/framework/uif/streamed_bitmap_provider.h"
#include "ui/framework/uif/widget_fixture.h"

namespace clickable_test {
namespace {

using uiftest::CCountingAction;
using uiftest::CCountingPosAction;
using uiftest::CFakeBitmapProvider;
using uiftest::rgb;
using UIF::CUIFActionButton;
using UIF::CUIFButton;
using UIF::CUIFClickable;
using UIF::CUIFVisualAspect;

using uiftest::make;

// A window that keeps the messages that reach it (the click signals).
class CRecordingWindow : public peg::PegWindow {
 public:
  explicit CRecordingWindow(const peg::PegRect& r) : PegWindow(r, peg::eFrameNone) {}
  // A copy is kept before the base class handles the message, so the record holds what arrived
  // whatever the window does with it.
  int message(const peg::PegMessage& m) override {
    got.push_back(m);
    return PegWindow::message(m);
  }
  std::vector<peg::PegMessage> got;
};

// A button on a default model that counts its long presses.
class CLongPressButton : public CUIFButton {
 public:
  CLongPressButton(std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h)
      : CUIFButton(x, y, w, h, 7, 0), model_(new UIF::CUIFDefaultPresentationModel()) {}
  UIF::CUIFPresentationModel* getModel() override { return model_.get(); }
  std::int32_t getKind() override { return eKindActionButton; }
  // The override replaces the base reaction with a counter, so a test sees how often the timer
  // ended in a long press.
  void onLongPress() override { ++longPresses; }
  int longPresses = 0;

 private:
  MMU::CRcPtr<UIF::CUIFPresentationModel> model_;
};

// A derived class with a field of its own and no class allocation.
class CWiderActionButton : public CUIFActionButton {
 public:
  using CUIFActionButton::CUIFActionButton;
  // The field makes an object larger than the base class, whose pooled allocation it would
  // inherit.
  std::int64_t extra = 0;
};

using uiftest::pointer;

peg::PegMessage key(std::uint16_t type, peg::PegThing* to, std::int16_t code) {
  peg::PegMessage m(type, to);
  m.setValue(code);
  return m;
}

// Callers pass the result's raw pointer straight to addVisualAspect(). The temporary gives up its
// reference at the end of that statement, so the widget has to hold one of its own.
MMU::CRcPtr<CUIFVisualAspect> aspectOf(std::int32_t state, UIF::CUIFColor fill, std::int32_t mode) {
  MMU::CRcPtr<CUIFVisualAspect> a(new CUIFVisualAspect(state));
  a->fillColor() = fill;
  a->drawMode() = mode;
  return a;
}

// The kit with a shown window of 480 x 273 at the origin.
class CClickableTest : public uiftest::CWidgetTest {
 protected:
  void SetUp() override {
    CWidgetTest::SetUp();
    window = new CRecordingWindow(peg::PegRect(0, 0, 479, 272));
    pm->add(window, false);
  }
  void TearDown() override {
    // The feedback bitmap is static and would otherwise carry over into the next test. It is
    // cleared while the kit is still up.
    UIF::CUIFClickable::setFeedbackBitmap(nullptr);
    CWidgetTest::TearDown();
  }
  // The button covers (10, 10) to (109, 49), both ends included. The coordinates of presses and
  // drawings in the tests build on this.
  CUIFActionButton* addButton(std::uint16_t id = 5) {
    auto* b = new CUIFActionButton(10, 10, 100, 40, id, 0);
    window->add(b, false);
    return b;
  }
  // The cast holds as long as the button still has the default presentation model it was created
  // with.
  UIF::CUIFDefaultPresentationModel& modelOf(CUIFActionButton* b) {
    return *static_cast<UIF::CUIFDefaultPresentationModel*>(b->getModel());
  }
  // The click signals that reached the window.
  int signals(std::uint16_t id) const {
    // A message counts when both its type and its value carry the id. Signals still in the queue
    // are not counted, so dispatchAll() must come first.
    int n = 0;
    for (const auto& m : window->got) n += m.type == peg::pegSignal(id, 8) && m.value() == id ? 1 : 0;
    return n;
  }
  CRecordingWindow* window = nullptr;
};

// --- press, click and release ----------------------------------------------------

using UIFClickablePress = CClickableTest;

TEST_F(UIFClickablePress, APressRunsFeedbackGlobalPressPositionSignalAndClickInThatOrder) {
  CUIFActionButton* b = addButton();
  std::vector<std::string> log;
  auto global = make(new CCountingAction);
  global->then = [&](peg::PegThing* source) {
    // The number of screen updates goes into the log: one at this point means that the pressed
    // look was already shown when the global action ran.
    log.push_back(std::string("global shown=") + std::to_string(screen->shown.size()) +
                  (source == b ? " from button" : " from elsewhere"));
  };
  UIF::CUIFWidget::addGlobalAction(global.get());
  struct CPressPos : UIF::IUIFActionPosCB {
    std::vector<std::string>* log;
    void execute(UIF::CUIFWidget*, const UIF::CUIFActionPos& p) override {
      log->push_back("press at " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
  };
  auto press = make(new CPressPos);
  press->log = &log;
  b->addPosAction(press.get());
  auto clickPos = make(new CCountingPosAction);
  b->addClickPosAction(clickPos.get());
  auto click = make(new CCountingAction);
  click->then = [&](peg::PegThing*) {
    // One message in the queue is the click signal, posted but not yet delivered. The click
    // actions therefore run after the posting and before the window hears of it.
    const bool signalled = queue->size() == 1;
    log.push_back(signalled ? "click after signal" : "click without signal");
  };
  b->addAction(click.get());
  // Updates from setting up the button are dropped, so that the count in the log starts with the
  // press.
  screen->shown.clear();

  (void)b->message(pointer(peg::eMsgLButtonDown, b, 30, 20));
  EXPECT_TRUE(b->isArmed());
  EXPECT_EQ(log, (std::vector<std::string>{"global shown=1 from button", "press at 30,20", "click after signal"}));
  dispatchAll();
  EXPECT_EQ(signals(5), 1);
  // Click position actions wait for the release, unlike the position actions that have already run
  // on the press.
  EXPECT_TRUE(clickPos->seen.empty());

  (void)b->message(pointer(peg::eMsgLButtonUp, b, 31, 21));
  EXPECT_FALSE(b->isArmed());
  ASSERT_EQ(clickPos->seen.size(), 1U);
  EXPECT_EQ(clickPos->seen[0].x, 31);
  EXPECT_FALSE(clickPos->seen[0].pressed);
  EXPECT_EQ(click->runs, 1);  // no second click on release
  // Global actions outlast the button and the window, so this one is taken out before the locals
  // it writes to are gone.
  UIF::CUIFWidget::removeGlobalAction(global.get());
}

TEST_F(UIFClickablePress, OnlyThePressDrawsAtOnceTheReleaseJoinsTheDirtyArea) {
  CUIFActionButton* b = addButton();
  b->addVisualAspect(aspectOf(0, rgb(200, 0, 0), 0).get());
  screen->shown.clear();
  (void)b->message(pointer(peg::eMsgLButtonDown, b, 30, 20));
  EXPECT_EQ(screen->shown.size(), 1U);
  (void)b->message(pointer(peg::eMsgLButtonUp, b, 30, 20));
  // The release leaves the count at 1. Its redraw is pending and reaches the screen with the
  // flush, which makes it 2.
  EXPECT_EQ(screen->shown.size(), 1U);
  UIF::CUIFWidget::flushRedraw();
  EXPECT_EQ(screen->shown.size(), 2U);
}

TEST_F(UIFClickablePress, AClickableThatDoesNotClickOnPressClicksOnRelease) {
  CUIFActionButton* b = addButton();
  b->clearClickOnPress();
  auto click = make(new CCountingAction);
  b->addAction(click.get());
  (void)b->message(pointer(peg::eMsgLButtonDown, b, 30, 20));
  // Without click on press the first message merely arms the button; the actions run once, when it
  // is released.
  EXPECT_EQ(click->runs, 0);
  (void)b->message(pointer(peg::eMsgLButtonUp, b, 30, 20));
  EXPECT_EQ(click->runs, 1);
}

TEST_F(UIFClickablePress, ADisabledButtonDoesNothingAndAnArmedOneNothingMore) {
  CUIFActionButton* b = addButton();
  auto global = make(new CCountingAction);
  UIF::CUIFWidget::addGlobalAction(global.get());
  auto click = make(new CCountingAction);
  b->addAction(click.get());
  auto press = make(new CCountingPosAction);
  b->addPosAction(press.get());

  modelOf(b).setEnabled(false);
  (void)b->message(pointer(peg::eMsgLButtonDown, b, 30, 20));
  dispatchAll();
  EXPECT_FALSE(b->isArmed());
  EXPECT_EQ(global->runs + click->runs, 0);
  EXPECT_TRUE(press->seen.empty());
  EXPECT_EQ(signals(5), 0);
  // The press point is stored even though the disabled button ignored the press.
  EXPECT_EQ(CUIFClickable::getPressPoint(), (peg::PegPoint{30, 20}));

  modelOf(b).setEnabled(true);
  (void)b->message(pointer(peg::eMsgLButtonDown, b, 30, 20));
  (void)b->message(pointer(peg::eMsgLButtonDown, b, 40, 25));
  // The second press, at another point and without a release between, adds nothing to any of the
  // three counts.
  EXPECT_EQ(global->runs, 1);
  EXPECT_EQ(click->runs, 1);
  EXPECT_EQ(press->seen.size(), 1U);
  UIF::CUIFWidget::removeGlobalAction(global.get());
}

TEST_F(UIFClickablePress, TheEnableModelAndTheVisibleOptionGateTheClickable) {
  CUIFActionButton* b = addButton();
  auto gate = make(new UIF::CUIFDefaultPresentationModel());
  // The qualified call sets the model of the base class, a gate beside the button's own model.
  // Switching either off is enough to disable the button, as the steps below show one after the
  // other.
  b->CUIFClickable::setModel(gate.get());
  EXPECT_TRUE(b->isEnabled());
  gate->setEnabled(false);
  EXPECT_FALSE(b->isEnabled());
  gate->setEnabled(true);
  modelOf(b).setVisible(false);
  EXPECT_FALSE(b->isVisible());
  // The option brings back the visibility alone. The hidden model still keeps the button from
  // being enabled.
  b->setOption(CUIFClickable::kOptionVisibleWhenHidden, true);
  EXPECT_TRUE(b->isVisible());
  EXPECT_FALSE(b->isEnabled());
}

TEST_F(UIFClickablePress, TheClickActionRunsTheClickActionsWithoutSignalOrFeedback) {
  CUIFActionButton* b = addButton();
  auto click = make(new CCountingAction);
  b->addAction(click.get());
  auto action = make(b->createClickAction());
  // The action runs the click actions directly and needs no source. Nothing is posted and the
  // button is not armed, so it does not look pressed.
  action->execute(nullptr);
  dispatchAll();
  EXPECT_EQ(click->runs, 1);
  EXPECT_EQ(signals(5), 0);
  EXPECT_FALSE(b->isArmed());
}

TEST_F(UIFClickablePress, TheSelectValueActionSetsItsValue) {
  auto model = make(new UIF::CUIFDefaultValueModel());
  auto action = make(new UIF::CUIFActionSelectValue(model.get(), 3.5f));
  action->execute(nullptr);
  EXPECT_EQ(model->getValue(), 3.5f);
}

TEST_F(UIFClickablePress, ADerivedClassWithoutItsOwnAllocationAsserts) {
  // The class inherits the pooled allocation of the action button but is larger, so creating one
  // must stop with an assertion from the pool.
  EXPECT_EQ(vyxtest::assertionSourceOf([] { (void)new CWiderActionButton(0, 0, 10, 10, 1, 0); }),
            "uif/cuifclasspooled");
}

// --- repeat and long press ----------------------------------------------------

using UIFClickableRepeat = CClickableTest;

TEST_F(UIFClickableRepeat, RepeatModeOneHeldASecondClicksAtZeroFourAndEightHundredMs) {
  CUIFActionButton* b = addButton();
  b->setRepeat(CUIFClickable::eRepeatAuto);
  std::vector<int> at;
  int ms = 0;
  auto click = make(new CCountingAction);
  click->then = [&](peg::PegThing*) { at.push_back(ms); };
  b->addAction(click.get());
  (void)b->message(pointer(peg::eMsgLButtonDown, b, 30, 20));
  for (; ms < 1000;) {
    // The time moves on before the tick, so a click that runs within a tick is logged with the
    // time at which that tick ends. The eighth tick gives 400.
    ms += 50;
    tick(1);
  }
  // The click at 0 is the press itself. Repeats follow after eight ticks each, and the next one at
  // 1200 would lie past the second that is simulated.
  EXPECT_EQ(at, (std::vector<int>{0, 400, 800}));
  (void)b->message(pointer(peg::eMsgLButtonUp, b, 30, 20));
  EXPECT_FALSE(queue->hasTimer(b, CUIFClickable::kRepeatTimer));
  // Another second after the release brings no more clicks, since the release ended the timer.
  tick(20);
  EXPECT_EQ(at.size(), 3U);
}

TEST_F(UIFClickableRepeat, RepeatModeTwoEndsInALongPressAfterFiveHundredMs) {
  auto* b = new CLongPressButton(10, 10, 100, 40);
  window->add(b, false);
  b->setRepeat(CUIFClickable::eRepeatLongPress);
  auto global = make(new CCountingAction);
  UIF::CUIFWidget::addGlobalAction(global.get());
  auto click = make(new CCountingAction);
  b->addAction(click.get());
  auto clickPos = make(new CCountingPosAction);
  b->addClickPosAction(clickPos.get());
  (void)b->message(pointer(peg::eMsgLButtonDown, b, 30, 20));
  EXPECT_EQ(click->runs, 1);
  // Nine ticks are 450 ms: the button is still armed and the global action has run for the press
  // alone. The tenth reaches 500 ms, runs it a second time, reports the long press and disarms the
  // button.
  tick(9);
  EXPECT_TRUE(b->isArmed());
  EXPECT_EQ(global->runs, 1);
  tick(1);  // 500 ms
  EXPECT_EQ(global->runs, 2);
  EXPECT_EQ(b->longPresses, 1);
  EXPECT_FALSE(b->isArmed());
  tick(2);  // held 600 ms
  (void)b->message(pointer(peg::eMsgLButtonUp, b, 30, 20));
  EXPECT_EQ(clickPos->seen.size(), 1U);
  // The click belongs to the press. Neither the long press nor the later release of the disarmed
  // button adds another.
  EXPECT_EQ(click->runs, 1);
  EXPECT_EQ(global->runs, 2);
  EXPECT_EQ(b->longPresses, 1);
  UIF::CUIFWidget::removeGlobalAction(global.get());
}

TEST_F(UIFClickableRepeat, HideAndMessageTwentyEndThePressNineteenIsIgnored) {
  struct SCase {
    std::uint16_t type;
    bool armedAfter;
  };
  // The hide message and message 20 disarm the button and stop its repeat timer; 19 leaves both as
  // they were. In all three cases the message is answered with 0.
  constexpr std::array<SCase, 3> cases{{{peg::eMsgHide, false}, {20, false}, {19, true}}};
  for (const SCase& c : cases) {
    CUIFActionButton* b = addButton();
    b->setRepeat(CUIFClickable::eRepeatAuto);
    (void)b->message(pointer(peg::eMsgLButtonDown, b, 30, 20));
    ASSERT_TRUE(b->isArmed());
    EXPECT_EQ(b->message(peg::PegMessage(c.type, b)), 0);
    EXPECT_EQ(b->isArmed(), c.armedAfter) << c.type;
    EXPECT_EQ(queue->hasTimer(b, CUIFClickable::kRepeatTimer), c.armedAfter) << c.type;
    // The button is taken out and deleted so that the next case starts with a fresh, unarmed one
    // in the same place.
    window->remove(b, false);
    delete b;
  }
}

// --- keys ------------------------------------------------------------------------

using UIFClickableKeys = CClickableTest;

TEST_F(UIFClickableKeys, EnterAndSpaceClickOnPressOrArmAndClickOnRelease) {
  struct SCase {
    std::int16_t code;
    bool clickOnPress;
    int clicksAfterDown;
    bool armedAfterDown;
    int clicksAfterUp;
  };
  // With click on press, Enter (13) and Space (32) click at once without arming, and the key's
  // release adds nothing. Without it they arm the button and click on the release. The letter is
  // ignored either way.
  constexpr std::array<SCase, 5> cases{{{13, true, 1, false, 1},
                                        {32, true, 1, false, 1},
                                        {13, false, 0, true, 1},
                                        {32, false, 0, true, 1},
                                        {'a', true, 0, false, 0}}};
  for (const SCase& c : cases) {
    CUIFActionButton* b = addButton();
    if (!c.clickOnPress) b->clearClickOnPress();
    auto click = make(new CCountingAction);
    b->addAction(click.get());
    (void)b->message(key(peg::eMsgKeyDown, b, c.code));
    EXPECT_EQ(click->runs, c.clicksAfterDown) << c.code;
    EXPECT_EQ(b->isArmed(), c.armedAfterDown) << c.code;
    if (c.armedAfterDown) {
      // A key has no position, so the press point is set to the top left corner of the client
      // area.
      EXPECT_EQ(CUIFClickable::getPressPoint(), (peg::PegPoint{b->client().left, b->client().top}));
    }
    (void)b->message(key(peg::eMsgKeyUp, b, c.code));
    EXPECT_EQ(click->runs, c.clicksAfterUp) << c.code;
    EXPECT_FALSE(b->isArmed());
    window->remove(b, false);
    delete b;
  }
}

// --- button drawing --------------------------------------------------------------

using UIFButtonDrawing = CClickableTest;

// The fill colour that an armed button is expected to be drawn in, whatever fill its aspect holds.
constexpr std::uint32_t kPressBlue = 0x2299FF;

TEST_F(UIFButtonDrawing, AnArmedButtonDrawsAspectSixWhenPresentElseTwoInThePressBlue) {
  for (const bool withSix : {false, true}) {
    CUIFActionButton* b = addButton();
    b->addVisualAspect(aspectOf(0, rgb(10, 20, 30), 0).get());
    b->addVisualAspect(aspectOf(2, rgb(40, 50, 60), 0).get());
    if (withSix) b->addVisualAspect(aspectOf(6, rgb(70, 80, 90), 0).get());
    EXPECT_EQ(b->getState(), 0);
    (void)b->message(pointer(peg::eMsgLButtonDown, b, 30, 20));
    // State 6 is taken when the button has an aspect for it; otherwise the armed button settles
    // for state 2.
    EXPECT_EQ(b->getState(), withSix ? 6 : 2);
    drawAlone(*b);
    ASSERT_FALSE(screen->drawn.empty());
    EXPECT_EQ(screen->drawn[0].color.background, kPressBlue);
    // The blue is put in at drawing time. The aspect keeps its own fill, so it can be used again
    // unchanged after the release.
    EXPECT_EQ(b->currentVisualAspect()->fillColor().getValue(),
              withSix ? rgb(70, 80, 90).getValue() : rgb(40, 50, 60).getValue());
    window->remove(b, false);
    delete b;
  }
}

TEST_F(UIFButtonDrawing, ARaisedButtonDisabledDrawsTheFlatDarkGreyBevel) {
  CUIFActionButton* b = addButton();
  // The colour is left invalid, so no fill rectangle is drawn and the eight bevel lines are all
  // that is recorded. The button is in state 1 but has an aspect for state 0 alone, which is still
  // the one drawn.
  b->addVisualAspect(aspectOf(0, UIF::CUIFColor(), 4).get());
  modelOf(b).setEnabled(false);
  EXPECT_EQ(b->getState(), 1);
  drawAlone(*b);
  ASSERT_EQ(screen->drawn.size(), 8U);
  for (const auto& d : screen->drawn) {
    EXPECT_EQ(d.kind, uiftest::SDrawn::eLine);
    EXPECT_EQ(d.color.foreground, peg::pegRgb(98, 98, 98));
  }
}

using Line = std::array<int, 5>;  // x1, y1, x2, y2, colour

// Keeps the lines in the order they were drawn and drops fills and bitmaps. The rectangle of a
// line holds its two end points, so left can be greater than right when a line runs backwards.
std::vector<Line> linesOf(const std::vector<uiftest::SDrawn>& drawn) {
  std::vector<Line> out;
  for (const auto& d : drawn) {
    if (d.kind == uiftest::SDrawn::eLine) {
      out.push_back({d.rect.left, d.rect.top, d.rect.right, d.rect.bottom, static_cast<int>(d.color.foreground)});
    }
  }
  return out;
}

TEST_F(UIFButtonDrawing, BevelReferencesOnTheMachineAndTheLargeScreen) {
  // Button (10, 10) to (109, 49); fill (100, 100, 100).
  constexpr int L = 10, T = 10, R = 109, B = 49;
  const int w = static_cast<int>(peg::pegRgb(255, 255, 255));
  const int g = static_cast<int>(peg::pegRgb(98, 98, 98));
  const int k = 0;
  // The fill's 100 darkened by 28 and 12 gives 72 and 88. Lightened by 60 percent of the way to
  // 255 it gives 100 + 93 = 193.
  const int d28 = static_cast<int>(peg::pegRgb(72, 72, 72));
  const int d12 = static_cast<int>(peg::pegRgb(88, 88, 88));
  const int l60 = static_cast<int>(peg::pegRgb(193, 193, 193));
  // The lists are compared in order and direction, not just as sets of lines. Raised has white at
  // the top and left and grey at the right and bottom, with a second white diagonal that thickens
  // the top left corner.
  const std::vector<Line> raised{{R - 3, T, L + 2, T, w}, {L + 2, T, L, T + 2, w},     {L, T + 2, L, B - 3, w},
                                 {L, T + 3, L + 3, T, w}, {R - 2, T, R, T + 2, g},     {R, T + 2, R, B - 2, g},
                                 {R, B - 2, R - 2, B, g}, {R - 2, B, L + 2, B, g},     {L + 2, B, L, B - 2, g}};
  // The same outline in one grey and without the second diagonal: eight lines, as the disabled
  // button draws.
  const std::vector<Line> flat{{R - 3, T, L + 2, T, g}, {L + 2, T, L, T + 2, g}, {L, T + 2, L, B - 3, g},
                               {R - 2, T, R, T + 2, g}, {R, T + 2, R, B - 2, g}, {R, B - 2, R - 2, B, g},
                               {R - 2, B, L + 2, B, g}, {L + 2, B, L, B - 2, g}};
  // Inset turns the light round: black at the top and left, white at the right and bottom. These
  // nine lines are drawn on both screens.
  const std::vector<Line> insetAlways{{R, T + 2, R - 2, T, k}, {R - 2, T, L + 2, T, k}, {L + 2, T, L, T + 2, k},
                                      {L, T + 2, L, B - 2, k}, {L, B - 2, L + 2, B, k}, {R, T + 3, R, B - 2, w},
                                      {R, B - 2, R - 2, B, w}, {R - 2, B, L + 3, B, w}, {R, B - 3, R - 3, B, w}};
  // The large screen adds depth inside the edge: five darker lines before the common nine and
  // three lighter ones after them, 17 in all.
  std::vector<Line> insetLarge{{R - 2, T + 1, L + 2, T + 1, d28}, {L + 2, T + 1, L + 2, T + 2, d28},
                               {L + 1, T + 2, L + 1, B - 2, d28}, {R - 1, T + 2, L + 3, T + 2, d12},
                               {L + 2, T + 3, L + 2, B - 1, d12}};
  insetLarge.insert(insetLarge.end(), insetAlways.begin(), insetAlways.end());
  insetLarge.push_back({R - 1, T + 3, R - 1, B - 3, l60});
  insetLarge.push_back({R - 1, B - 3, R - 3, B - 1, l60});
  insetLarge.push_back({R - 3, B - 1, L + 3, B - 1, l60});
  struct SCase {
    int screenWidth;
    std::int32_t mode;
    const std::vector<Line>* lines;
  };
  // The screen width makes a difference for mode 6 alone. Modes 4 and 5 expect the same lines at
  // 480 and at 1020.
  const std::array<SCase, 6> cases{{{480, 4, &raised},
                                    {1020, 4, &raised},
                                    {480, 5, &flat},
                                    {1020, 5, &flat},
                                    {480, 6, &insetAlways},
                                    {1020, 6, &insetLarge}}};
  for (const SCase& c : cases) {
    auto wide = std::make_unique<uiftest::CRecordingScreen>(peg::PegRect(0, 0, c.screenWidth - 1, 272));
    peg::PegThing::setScreen(wide.get());
    CUIFActionButton* b = addButton();
    b->addVisualAspect(aspectOf(0, rgb(100, 100, 100), c.mode).get());
    wide->drawn.clear();
    // The button's area is marked invalid on the new screen before draw() is called directly, as
    // PEG limits drawing to invalidated areas.
    wide->invalidate(b->clip());
    b->draw();
    ASSERT_FALSE(wide->drawn.empty());
    EXPECT_EQ(wide->drawn[0].kind, uiftest::SDrawn::eRectangle);
    // The fill comes first and stays one pixel inside the button, (11, 11) to (108, 48), which
    // leaves the edge to the bevel.
    EXPECT_EQ(wide->drawn[0].rect, peg::PegRect(L + 1, T + 1, R - 1, B - 1));
    EXPECT_EQ(linesOf(wide->drawn), *c.lines) << c.screenWidth << " mode " << c.mode;
    window->remove(b, false);
    delete b;
    // The fixture's screen is put back before the wide one is destroyed at the end of the round.
    peg::PegThing::setScreen(screen.get());
  }
}

TEST_F(UIFButtonDrawing, DarkerAndLighterFallBackToGreysForInvalidOrBlendedColours) {
  UIF::CUIFColor blended = rgb(100, 100, 100);
  blended.setBlendStyle(1);
  EXPECT_EQ(CUIFButton::darker(UIF::CUIFColor(), 28).getValue(), rgb(160, 160, 160).getValue());
  EXPECT_EQ(CUIFButton::darker(blended, 28).getValue(), rgb(160, 160, 160).getValue());
  EXPECT_EQ(CUIFButton::lighter(blended, 60).getValue(), rgb(230, 230, 230).getValue());
  // Lightening goes 60 percent of the way to white for each channel: 0 becomes 153, 50 becomes 50
  // + 123 = 173, and 255 has no room left.
  EXPECT_EQ(CUIFButton::lighter(rgb(0, 50, 255), 60).getValue(), rgb(153, 173, 255).getValue());
}

TEST_F(UIFButtonDrawing, TheFeedbackIsCentredOnThePressPointOrInTheButton) {
  auto feedback = make(new CFakeBitmapProvider(20, 20));
  CUIFClickable::setFeedbackBitmap(feedback.get());
  struct SCase {
    int w, h;
    peg::PegPoint press;
    peg::PegRect expected;
  };
  // The image is 20 x 20, so the limit is 60 in either direction. A width of 100 exceeds it, and
  // the press at (30, 20) less half the image gives (20, 10). A height of 61 is just enough too,
  // and there the image may reach past the button's left edge to 5. At 40 x 40 the press point is
  // ignored: 10 + (40 - 20) / 2 = 20.
  const std::array<SCase, 3> cases{{{100, 40, {30, 20}, {20, 10, 40, 30}},  // wider than 3 x 20
                                    {40, 61, {15, 60}, {5, 50, 25, 70}},    // taller than 3 x 20
                                    {40, 40, {15, 15}, {20, 20, 40, 40}}}};  // centred in (10, 10, 49, 49)
  for (const SCase& c : cases) {
    auto* b = new CUIFActionButton(10, 10, static_cast<std::uint16_t>(c.w), static_cast<std::uint16_t>(c.h), 5, 0);
    window->add(b, false);
    // With an invalid fill colour the feedback image is the single thing drawn, so the count of 1
    // below is exact.
    b->addVisualAspect(aspectOf(0, UIF::CUIFColor(), 0).get());
    (void)b->message(pointer(peg::eMsgLButtonDown, b, c.press.x, c.press.y));
    EXPECT_EQ(b->feedbackRect(20, 20), c.expected);
    drawAlone(*b);
    ASSERT_EQ(screen->drawn.size(), 1U);
    EXPECT_EQ(screen->drawn[0].kind, uiftest::SDrawn::eBitmap);
    EXPECT_EQ(screen->drawn[0].at, (peg::PegPoint{c.expected.left, c.expected.top}));
    UIF::CUIFWidget::flushRedraw();
    (void)b->message(pointer(peg::eMsgLButtonUp, b, c.press.x, c.press.y));
    drawAlone(*b);
    // The image is tied to the armed state: once released, the same button draws nothing.
    EXPECT_TRUE(screen->drawn.empty());
    window->remove(b, false);
    delete b;
  }
}

// --- panels ----------------------------------------------------------------------

using UIFPanelScrolling = CClickableTest;

TEST_F(UIFPanelScrolling, APanelTallerThanItsParentScrollsWithinTheOverhang) {
  auto* parent = new UIF::CUIFPanel(0, 0, 300, 300, 1, 0);
  window->add(parent, false);
  auto* panel = new UIF::CUIFPanel(0, 0, 200, 400, 2, 0);
  parent->add(panel, false);
  UIF::CUIFValueModel* scroll = panel->getScrollModel();
  EXPECT_EQ(scroll->getMin(), 0.0f);
  // The range is the part that does not fit: a panel 400 high in a parent of 300 leaves 100 to
  // scroll.
  EXPECT_EQ(scroll->getMax(), 100.0f);
  EXPECT_EQ(scroll->getValue(), 0.0f);
  const int top = panel->real().top;
  scroll->setValue(40.0f);
  // A greater value moves the whole panel up by that amount; its height stays the same.
  EXPECT_EQ(panel->real().top, top - 40);
  EXPECT_EQ(panel->real().height(), 400);
  // Working out the rectangle anew starts the scrolling over: the value returns to 0 and the panel
  // to its first place.
  panel->updateRect();
  EXPECT_EQ(scroll->getValue(), 0.0f);
  EXPECT_EQ(panel->real().top, top);
}

TEST_F(UIFPanelScrolling, APanelThatFitsKeepsTheDefaultRangeAndDoesNotMove) {
  auto* panel = new UIF::CUIFPanel(0, 0, 200, 100, 2, 0);
  window->add(panel, false);
  UIF::CUIFValueModel* scroll = panel->getScrollModel();
  // A fresh value model supplies the expected maximum, which shows that a panel with no overhang
  // leaves the range alone and does not narrow it to zero.
  EXPECT_EQ(scroll->getMax(), make(new UIF::CUIFDefaultValueModel())->getMax());
  scroll->setValue(30.0f);
  EXPECT_EQ(panel->real().top, 0);
}

TEST_F(UIFPanelScrolling, TheBitmapScrollModelFollowsTheBitmapAndOffsetsIt) {
  auto* panel = new UIF::CUIFPanel(0, 0, 100, 100, 2, 0);
  window->add(panel, false);
  auto aspect = aspectOf(0, UIF::CUIFColor(), 0);
  auto tall = make(new CFakeBitmapProvider(20, 300));
  UIF::CUIFAlignment top;
  // Starting at the top makes the scroll offset the whole vertical position. The horizontal
  // alignment stays centred.
  top.setVertical(UIF::CUIFAlignment::eStart, 0);
  aspect->backgroundBitmap()->setBitmap(tall.get(), top);
  panel->addVisualAspect(aspect.get());
  UIF::CUIFValueModel* scroll = panel->getBitmapScrollModel();
  // The scroll range is checked after a drawing, when the bitmap has been measured against the
  // panel: 300 - 100 = 200.
  drawAlone(*panel);
  EXPECT_EQ(scroll->getMin(), 0.0f);
  EXPECT_EQ(scroll->getMax(), 200.0f);
  scroll->setValue(30.0f);
  drawAlone(*panel);
  ASSERT_EQ(screen->drawn.size(), 1U);
  // Centring 20 in 100 gives x = 40, and the value of 30 lifts the bitmap from 0 to -30.
  EXPECT_EQ(screen->drawn[0].at, (peg::PegPoint{40, -30}));
}

}  // namespace

namespace {

using UIFPressFeedbackImage = CClickableTest;

TEST_F(UIFPressFeedbackImage, TheImageComesFromTheFactoryAndIsLookedForOnceARun) {
  // Clearing the bitmap also forgets that it was looked for, so this test does not depend on
  // presses made in earlier ones.
  CUIFClickable::setFeedbackBitmap(nullptr);
  vyxtest::FolderImageFactory factory{uiftest::imageFolder()};
  CUIFActionButton* b = addButton();
  // No factory at the first arming: no image, and no second look later.
  (void)b->message(pointer(peg::eMsgLButtonDown, b, 30, 20));
  (void)b->message(pointer(peg::eMsgLButtonUp, b, 30, 20));
  UIF::IUIFBitmapStreamFactory::setInstance(&factory);
  (void)b->message(pointer(peg::eMsgLButtonDown, b, 30, 20));
  (void)b->message(pointer(peg::eMsgLButtonUp, b, 30, 20));
  // The failed first look is remembered. A factory that turns up afterwards is not asked, and the
  // second press has no image either.
  EXPECT_EQ(CUIFClickable::getFeedbackBitmap(), nullptr);

  CUIFClickable::setFeedbackBitmap(nullptr);  // a new run
  (void)b->message(pointer(peg::eMsgLButtonDown, b, 30, 20));
  UIF::IUIFBitmapProvider* image = CUIFClickable::getFeedbackBitmap();
  ASSERT_NE(image, nullptr);
  ASSERT_NE(image->getBitmap(), nullptr);
  EXPECT_GT(image->getBitmap()->width, 0);
  (void)b->message(pointer(peg::eMsgLButtonUp, b, 30, 20));
  // The order matters: the shared bitmap and the streamed images are let go while the factory
  // still exists, then the factory is withdrawn before the local object goes out of scope.
  CUIFClickable::setFeedbackBitmap(nullptr);
  UIF::CUIFStreamedBitmapProvider::unloadAll();
  UIF::IUIFBitmapStreamFactory::setInstance(nullptr);
}

}  // namespace
}  // namespace clickable_test
