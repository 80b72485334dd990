// The clock window on the headless screen, on virtual time with the
// process's local time set by the test: its opening at the current time,
// the step buttons, the display format, the alarm's settings, bell and knob
// bindings, and the three ways out; every control on the screen, the texts
// in the screen's fonts, and a time touched in that reaches the RTC outputs.
#include "ui/main/uicmirel1/win_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "io/iopi/io_point_mgr.h"
#include "io/iopmgr/io_point_mgr.h"
#include "knob_stack.h"
#include "picture_keys.h"
#include "parameters/pari/param_ids.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "platform/oxf/virtual_clock.h"
#include "support/data_root.h"
#include "support/factory_dir.h"
#include "support/local_time.h"
#include "support/test_io_points.h"
#include "system_window_fixture.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/value_button.h"
#include "ui/main/uicmirel1/ng2_fonts.h"
#include "ui/util/uicutil/param_owner.h"

namespace win_clock_test {
namespace {

using mirel1test::forEachWidget;
using UICMirel1::CUIWinClock;
using UICUtil::CUIClock;

// What reaches the parameters' owners besides change requests.
struct CLayerClears final : PARI::CMsgPARClearParameterLayer::CMsgPARClearParameterLayerReceiver,
                            PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver {
  // Layers are kept in order of arrival, repeats included, so a test can check both the latest
  // clear and how many there were.
  void onMessage(PARI::CMsgPARClearParameterLayer& message) override { layers.push_back(message.getLayer()); }
  void onMessage(PARI::CMsgPARSaveParameterSettings&) override { ++saves; }
  std::vector<std::int32_t> layers;
  int saves = 0;
};

// The clock's models and the window live on the UI side, the parameters' owner and the receivers
// on the "Params" runner. Tests publish as the owner would, act on widgets found by model, step or
// help page, and then look at models, requests or messages.
class MachineClockWindow : public mirel1test::SystemWindowRuntime {
 protected:
  // The parameters are published before the clock and the window exist, so each test starts from
  // the 24-hour display (format 0) with the alarm off. A test that needs something else publishes
  // it itself.
  void SetUp() override {
    SystemWindowRuntime::SetUp();
    localTime_ = std::make_unique<vyxtest::CLocalTimeKept>();
    params_ = &thread("Params", 12);
    owner_ = std::make_unique<uicutiltest::CParamOwner>(
        *params_, std::initializer_list<std::int32_t>{PARI::VYX_CLOCK_DISPLAY_FORMAT, PARI::VYX_CLOCK_ALARM_ACTIVE,
                                                      PARI::VYX_CLOCK_ALARM_HOUR, PARI::VYX_CLOCK_ALARM_MINUTE});
    PARI::registerCMsgPARSaveParameterSettings();
    params_->run([&] { clears_ = std::make_unique<CLayerClears>(); });
    publishLimited(PARI::VYX_CLOCK_DISPLAY_FORMAT, 0, 0, 1);
    owner_->publish(PARI::VYX_CLOCK_ALARM_TEXT, "Tea time");
    alarm(false);
    onUi([&] {
      clock_ = std::make_unique<CUIClock>();
      // The window is held by a plain pointer and let go through closeAndRelease() in TearDown,
      // not deleted there. It keeps the address of knobs_, which as a member of the fixture
      // outlives it.
      window_ = new CUIWinClock(&knobs_);
    });
  }
  // The window goes first because it works on the clock's models, and the root runs once more
  // before those models disappear. The receivers stay until then, so what the closing sends still
  // finds them.
  void TearDown() override {
    onUi([&] {
      window_->closeAndRelease();
      (void)kit_->root().execute();
      clock_.reset();
    });
    params_->run([&] { clears_.reset(); });
    owner_.reset();
    localTime_.reset();
    SystemWindowRuntime::TearDown();
  }
  // A long parameter with its limits, as its owner publishes it.
  void publishLimited(std::int32_t id, std::int32_t value, std::int32_t min, std::int32_t max) {
    // The value is stored both as the default and as the temporary layer. The limits are what the
    // format button wraps within, which is why a plain publish() would not do for that parameter.
    auto* p = new PARI::CParameter(id, new PARI::CVariant(value), new PARI::CVariant(min), new PARI::CVariant(max));
    p->setTemp(new PARI::CVariant(value));
    params_->run([&] { (void)changed_.send(PARI::TParameterConstPtr(p)); });
    oxf::VirtualClock::drain();
    dispatchAll();
  }
  void alarm(bool on) {
    owner_->publish(PARI::VYX_CLOCK_ALARM_ACTIVE, on);
    dispatchAll();
  }
  // The assertion leaves just this helper when it fails; the calling test carries on, so later
  // checks there may fail as well.
  void open() {
    onUi([&] { window_->execute(0.0f); });
    dispatchAll();
    ASSERT_TRUE(window_->isOpen());
  }
  // The step button on the model with the step.
  UIF::CUIFValueButton* stepper(UIF::CUIFValueModel* model, float step) {
    // Model and step together tell a plus from a minus button. Comparing floats for equality is
    // fine here, since -1 and 1 are held exactly. The result is null when no button matches.
    UIF::CUIFValueButton* found = nullptr;
    onUi([&] {
      forEachWidget(&kit_->root(), [&](UIF::CUIFWidget& w) {
        auto* b = dynamic_cast<UIF::CUIFValueButton*>(&w);
        if (b != nullptr && b->getValueModel() == model && b->getStep() == step) found = b;
      });
    });
    return found;
  }
  // The page is compared by its characters, not by its address, and the first widget in the walk
  // wins.
  UIF::CUIFWidget* withHelp(const char* page) {
    UIF::CUIFWidget* found = nullptr;
    onUi([&] {
      forEachWidget(&kit_->root(), [&](UIF::CUIFWidget& w) {
        if (w.getHelpPage() != nullptr && std::string(w.getHelpPage()) == page && found == nullptr) found = &w;
      });
    });
    return found;
  }
  // The decks on the alarm switch's parameter: the settings and the icon.
  std::vector<UIF::CUIFCardDeck*> alarmDecks() {
    // The decks come in the order of the walk, which says nothing of their roles; the caller tells
    // the icon from the settings by its width.
    std::vector<UIF::CUIFCardDeck*> decks;
    UIF::CUIFValueModel* active = nullptr;
    onUi([&] { active = window_->getParameterModel(PARI::VYX_CLOCK_ALARM_ACTIVE); });
    onUi([&] {
      forEachWidget(&kit_->root(), [&](UIF::CUIFWidget& w) {
        auto* d = dynamic_cast<UIF::CUIFCardDeck*>(&w);
        if (d != nullptr && d->getValueModel() == active) decks.push_back(d);
      });
    });
    return decks;
  }
  // Whether a widget on the model is on the screen (not just on a card).
  bool shows(UIF::CUIFPresentationModel* model) {
    // Going through first() and next() reaches what hangs in the tree now, so a card that is not
    // its deck's current one does not count. Things that are not widgets are still walked through,
    // as widgets may lie beneath them. The lambda calls itself, hence the std::function.
    bool seen = false;
    std::function<void(peg::PegThing*)> walk = [&](peg::PegThing* t) {
      for (peg::PegThing* c = t->first(); c != nullptr; c = c->next()) {
        if (auto* w = dynamic_cast<UIF::CUIFWidget*>(c); w != nullptr && w->getModel() == model) seen = true;
        walk(c);
      }
    };
    onUi([&] { walk(&kit_->root()); });
    return seen;
  }
  // The widget on the model (the first found; with `text`, the first that
  // shows the model's value as text).
  UIF::CUIFWidget* onModel(UIF::CUIFPresentationModel* model, bool text = false) {
    // Several widgets can sit on one model, and some of them draw no value. With `text` set, those
    // are passed over by asking the normal aspect, number 0, for its value text.
    UIF::CUIFWidget* found = nullptr;
    onUi([&] {
      forEachWidget(&kit_->root(), [&](UIF::CUIFWidget& w) {
        const UIF::CUIFVisualAspect* normal = w.findVisualAspect(0);
        const bool shows = normal != nullptr && normal->valueTextDescriptor() != nullptr;
        if (w.getModel() == model && (shows || !text) && found == nullptr) found = &w;
      });
    });
    return found;
  }
  // The rectangle is copied on the UI side. The pointer is not checked, so callers assert it
  // first.
  peg::PegRect rectOf(UIF::CUIFWidget* widget) {
    peg::PegRect r;
    onUi([&] { r = widget->real(); });
    return r;
  }
  // A finger on the middle of the widget, as the screen's input hands it on.
  void touchMiddle(UIF::CUIFWidget* widget) {
    // Unlike click(), this goes by position: it reaches the widget only if nothing else takes the
    // touch there. Edges of 10 and 53 give (10 + 53) / 2 = 31.
    ASSERT_NE(widget, nullptr);
    const peg::PegRect r = rectOf(widget);
    touch((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // What a user touches in the open window, the alarm's settings shown.
  struct SControl {
    const char* name;
    UIF::CUIFWidget* widget;
  };
  // The list is looked up afresh at each call and needs the window open with the alarm on; a
  // control that is not found stands in it as null. Its names serve the failure messages.
  std::vector<SControl> controls() {
    UIF::CUIFPresentationModel* text = nullptr;
    onUi([&] { text = window_->getParameterModel(PARI::VYX_CLOCK_ALARM_TEXT); });
    return {{"hour minus", stepper(clock_->getHourModel(), -1.0f)},
            {"hour plus", stepper(clock_->getHourModel(), 1.0f)},
            {"minute minus", stepper(clock_->getMinuteModel(), -1.0f)},
            {"minute plus", stepper(clock_->getMinuteModel(), 1.0f)},
            {"12/24 hours", withHelp("w4726")},
            {"alarm switch", withHelp("w4727")},
            {"alarm hour minus", stepper(clock_->getAlarmHourModel(), -1.0f)},
            {"alarm hour plus", stepper(clock_->getAlarmHourModel(), 1.0f)},
            {"alarm minute minus", stepper(clock_->getAlarmMinuteModel(), -1.0f)},
            {"alarm minute plus", stepper(clock_->getAlarmMinuteModel(), 1.0f)},
            {"alarm text", onModel(text)},
            {"OK", withHelp("w0315")},
            {"escape", withHelp("w0266")}};
  }
  // The widget is clicked directly, without a position, so this works whatever lies over it. The
  // request or the closing it causes is dispatched before returning.
  void click(UIF::CUIFWidget* widget) {
    ASSERT_NE(widget, nullptr);
    onUi([&] { widget->click(); });
    dispatchAll();
  }
  struct SSeen {
    std::vector<std::int32_t> layers;
    int saves = 0;
  };
  // Despite the name nothing is emptied: the copy holds everything since SetUp, and two calls in a
  // row give the same answer. The clock is drained first so that messages on their way are
  // included.
  SSeen taken() {
    oxf::VirtualClock::drain();
    SSeen copy;
    params_->run([&] {
      copy.layers = clears_->layers;
      copy.saves = clears_->saves;
    });
    return copy;
  }

  std::unique_ptr<vyxtest::CLocalTimeKept> localTime_;
  vyxtest::CRunner* params_ = nullptr;
  std::unique_ptr<uicutiltest::CParamOwner> owner_;
  std::unique_ptr<CLayerClears> clears_;
  PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender changed_;
  std::unique_ptr<CUIClock> clock_;
  mirel1test::CKnobStacks knobs_;
  CUIWinClock* window_ = nullptr;
};

// The time is set before opening, because the hour and minute models are expected to take it over
// then. Their not being selected is what stands for "nothing changed".
TEST_F(MachineClockWindow, OpensAtTheCurrentTimeWithNothingChanged) {
  vyxtest::setTimeOfDay(10, 59);
  open();
  onUi([&] {
    EXPECT_EQ(clock_->getHourModel()->getValue(), 10.0f);
    EXPECT_EQ(clock_->getMinuteModel()->getValue(), 59.0f);
    EXPECT_FALSE(clock_->getHourModel()->isSelected());
    EXPECT_FALSE(clock_->getMinuteModel()->isSelected());
    EXPECT_STREQ(clock_->getMinuteModel()->getText(), "59");
  });
  EXPECT_NE(stepper(clock_->getMinuteModel(), -1.0f), nullptr);
}

// The keys are gathered per picture name, so a picture drawn with white in one place and red in
// another would show two keys and fail. The alarm is off here, yet the pictures for the
// switched-on icon are expected too, as the walk includes cards not on show.
TEST_F(MachineClockWindow, EveryPictureIsKeyedOnWhiteButTheKnobIconsOnRed) {
  open();
  std::map<std::string, std::set<std::uint32_t>> keys;
  onUi([&] { keys = mirel1test::pictureKeys(&kit_->root()); });
  const std::uint32_t white = mirel1test::keyOf(255, 255, 255);
  const std::uint32_t red = mirel1test::keyOf(255, 0, 0);
  const std::map<std::string, std::set<std::uint32_t>> expected = {
      {"ESC", {white}},          {"OK", {white}},           {"WATCH_SMALL", {white}},     {"CLOCK", {white}},
      {"PLUS", {white}},         {"MINUS", {white}},        {"PM-AM_24", {white}},        {"CLOCK_ALARM0", {white}},
      {"CLOCK_ALARM1", {white}}, {"CLOCK_ALARM2", {white}}, {"KNOBSTITCHWIDTH", {red}}, {"KNOBSTITCHLENGTH", {red}}};
  EXPECT_EQ(keys, expected);
}

TEST_F(MachineClockWindow, PlusOnMinute59WrapsToZeroAndRepeatsWhileHeld) {
  vyxtest::setTimeOfDay(10, 59);
  open();
  UIF::CUIFValueButton* plus = stepper(clock_->getMinuteModel(), 1.0f);
  ASSERT_NE(plus, nullptr);
  const peg::PegRect r = rectOf(plus);
  const peg::PegPoint at{static_cast<std::int16_t>((r.left + r.right) / 2),
                         static_cast<std::int16_t>((r.top + r.bottom) / 2)};
  // One message at a time is sent and dispatched, unlike touch(), so that time can pass between
  // press and release.
  auto send = [&](std::uint16_t type) {
    onUi([&] {
      peg::PegMessage m(type);
      m.point = at;
      kit_->queue().push(m);
    });
    dispatchAll();
  };
  auto minute = [&] {
    float v = 0;
    onUi([&] { v = clock_->getMinuteModel()->getValue(); });
    return v;
  };
  // A short press, let go after one tick, makes a single step: 59 becomes 0.
  send(peg::eMsgLButtonDown);
  tick(1);
  send(peg::eMsgLButtonUp);
  EXPECT_EQ(minute(), 0.0f) << "59 wraps to 0";
  send(peg::eMsgLButtonDown);
  // The button is held from 0 on. Sixteen ticks hold two periods of eight, and the check asks for
  // at least 2 rather than an exact count, leaving room for when the first repeat falls.
  tick(16);
  const float held = minute();
  EXPECT_GE(held, 2.0f) << "repeats every 8 ticks while held";
  send(peg::eMsgLButtonUp);
  // A repeat still running would add about two steps in another 16 ticks, so the allowance of one
  // tells a stopped button from a running one.
  tick(16);
  EXPECT_LE(minute(), held + 1.0f) << "and stops when let go";
}

// A click just sends a request; the parameter keeps its value until the owner publishes a new one.
// That is why 1 is published between the clicks: from 0 the button asks for 1, and from the
// maximum 1 it asks for 0.
TEST_F(MachineClockWindow, TheFormatButtonStepsTheDisplayFormatAndWraps) {
  open();
  UIF::CUIFWidget* format = withHelp("w4726");
  click(format);
  EXPECT_EQ(owner_->takeRequests(), (std::vector<std::string>{"343=1"}));
  publishLimited(PARI::VYX_CLOCK_DISPLAY_FORMAT, 1, 0, 1);
  click(format);
  EXPECT_EQ(owner_->takeRequests(), (std::vector<std::string>{"343=0"})) << "wraps to its minimum";
}

// The two hours lie on different sides of noon, 13:05 for the time and 9 for the alarm, so in
// format 1 a mix-up of the two texts would show. In format 0 both models are hidden and both texts
// empty.
TEST_F(MachineClockWindow, AmAndPmShowOnlyInTwelveHoursEachForItsOwnHour) {
  vyxtest::setTimeOfDay(13, 5);
  owner_->publish(PARI::VYX_CLOCK_ALARM_HOUR, std::int32_t{9});
  alarm(true);
  struct Case {
    std::int32_t format;
    bool shown;
    const char* time;
    const char* alarm;
  };
  for (const Case c : {Case{1, true, "pm", "am"}, Case{0, false, "", ""}}) {
    SCOPED_TRACE(c.format);
    publishLimited(PARI::VYX_CLOCK_DISPLAY_FORMAT, c.format, 0, 1);
    open();
    onUi([&] {
      auto* time = CUIClock::IUIWinClock::getAmPmModel();
      auto* alarmAmPm = CUIClock::IUIWinClock::getAlarmAmPmModel();
      EXPECT_EQ(time->isVisible(), c.shown);
      EXPECT_EQ(alarmAmPm->isVisible(), c.shown);
      EXPECT_STREQ(clock_->getHourModel()->getAmPmText(), c.time);
      EXPECT_STREQ(clock_->getAlarmHourModel()->getAmPmText(), c.alarm);
      // The window is closed at the end of each case so that the next open() starts anew with the
      // other format.
      window_->close();
    });
    dispatchAll();
  }
}

TEST_F(MachineClockWindow, TheAlarmSwitchShowsTheSettingsTheRingingBellAndBindsTheKnobs) {
  // One entry on each knob stack stands for a binding made before the window. It must still be
  // there, alone, once the alarm's settings are hidden again.
  knobs_.stacks[1].push_back({});
  knobs_.stacks[2].push_back({});
  open();
  std::vector<UIF::CUIFCardDeck*> decks = alarmDecks();
  ASSERT_EQ(decks.size(), 2u) << "the icon and the settings";
  // Both decks follow the same parameter; the one 60 pixels wide is the icon.
  UIF::CUIFCardDeck* icon = decks[0]->getWidth() == 60 ? decks[0] : decks[1];
  EXPECT_FALSE(shows(clock_->getAlarmHourModel())) << "off: no settings";
  onUi([&] {
    EXPECT_EQ(icon->getCurrentWidget(), icon->getCard(0)->getWidget());
    EXPECT_EQ(knobs_.stacks[1].size(), 1u);
  });
  const std::vector<mirel1test::SPicture> off = picturesOf(icon);
  ASSERT_FALSE(off.empty());
  EXPECT_EQ(off.front().name, "CLOCK_ALARM0");

  alarm(true);
  UIF::CUIFCardDeck* bell = nullptr;
  EXPECT_TRUE(shows(clock_->getAlarmHourModel())) << "on: the settings";
  EXPECT_TRUE(shows(clock_->getAlarmMinuteModel()));
  onUi([&] {
    // With the alarm on, the icon's current card holds another deck, the bell, whose cards are the
    // frames.
    bell = dynamic_cast<UIF::CUIFCardDeck*>(icon->getCurrentWidget()->first());
    ASSERT_NE(bell, nullptr);
    EXPECT_EQ(knobs_.stacks[1].back(), (mirel1test::SKnobBinding{clock_->getAlarmHourModel(), 0.0f, 0.0f}));
    EXPECT_EQ(knobs_.stacks[2].back(), (mirel1test::SKnobBinding{clock_->getAlarmMinuteModel(), 0.0f, 0.0f}));
  });
  // The assertion in the lambda above leaves just that lambda, so the pointer is checked again
  // before the test goes on to use it.
  ASSERT_NE(bell, nullptr);
  auto frame = [&] {
    UIF::CUIFWidget* w = nullptr;
    onUi([&] { w = bell->getCurrentWidget(); });
    return w;
  };
  UIF::CUIFWidget* first = frame();
  // Four ticks leave the first frame standing, the fifth brings the next, and five more bring back
  // the first, so the bell swings between two frames with a period of ten ticks.
  tick(4);
  EXPECT_EQ(frame(), first);
  tick(1);
  EXPECT_NE(frame(), first) << "the next frame after 5 ticks";
  tick(5);
  EXPECT_EQ(frame(), first) << "and round again";

  // Hiding the settings takes the alarm's bindings off both stacks, leaving the entries pushed at
  // the start.
  alarm(false);
  onUi([&] {
    EXPECT_EQ(knobs_.stacks[1].size(), 1u) << "popped when the settings hide";
    EXPECT_EQ(knobs_.stacks[2].size(), 1u);
  });
}

// Both ways out run in one fixture, so the cleared layers add up: one entry after the button, two
// after the key. The hour is stepped to 11 beforehand; that getHour() still gives 10 shows that
// the step never left the model.
TEST_F(MachineClockWindow, EscapeButtonAndEscapeKeyCloseAndDropTheUnsavedChangesTimeUnchanged) {
  for (const bool key : {false, true}) {
    SCOPED_TRACE(key ? "Escape key" : "escape button");
    vyxtest::setTimeOfDay(10, 30);
    open();
    click(stepper(clock_->getHourModel(), 1.0f));
    if (key) {
      onUi([&] {
        peg::PegMessage m(peg::eMsgKeyDown);
        m.setValue(CUIWinClock::kEscapeKey);
        kit_->queue().push(m);
      });
      dispatchAll();
    } else {
      click(withHelp("w0266"));
    }
    EXPECT_FALSE(window_->isOpen());
    EXPECT_EQ(CUIClock::getHour(), 10);
    const SSeen seen = taken();
    EXPECT_EQ(seen.layers.back(), 2);
    EXPECT_EQ(seen.layers.size(), key ? 2u : 1u);
  }
}

// From 10:30 one step and OK give 11:30. The counterpart to escape: one save request and no layer
// cleared.
TEST_F(MachineClockWindow, OkSetsTheTimeThenCloses) {
  vyxtest::setTimeOfDay(10, 30);
  open();
  click(stepper(clock_->getHourModel(), 1.0f));
  click(withHelp("w0315"));
  EXPECT_FALSE(window_->isOpen());
  EXPECT_EQ(CUIClock::getHour(), 11);
  EXPECT_EQ(CUIClock::getMinute(), 30);
  EXPECT_EQ(taken().saves, 1);
  EXPECT_TRUE(taken().layers.empty());
}

TEST_F(MachineClockWindow, EveryControlLiesOnTheScreenApartFromTheOthers) {
  // The alarm is switched on before opening so that its settings are on the screen and take part
  // in the comparison.
  alarm(true);
  open();
  // Right and bottom are inclusive, so this is a screen of 480 by 272 pixels.
  const peg::PegRect screen(0, 0, 479, 271);
  auto within = [&](const peg::PegRect& r) {
    return r.left >= screen.left && r.top >= screen.top && r.right <= screen.right && r.bottom <= screen.bottom;
  };
  // Every widget shown, the window's root first.
  std::vector<peg::PegRect> shown;
  // A parent is noted before its children, which is why the first entry is the window's root.
  std::function<void(peg::PegThing*)> walk = [&](peg::PegThing* t) {
    for (peg::PegThing* c = t->first(); c != nullptr; c = c->next()) {
      if (dynamic_cast<UIF::CUIFWidget*>(c) != nullptr) shown.push_back(c->real());
      walk(c);
    }
  };
  onUi([&] { walk(&kit_->root()); });
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(shown.front() == screen) << "the window covers the screen";
  for (const peg::PegRect& r : shown) {
    EXPECT_TRUE(within(r)) << r.left << "," << r.top << " - " << r.right << "," << r.bottom;
  }

  const std::vector<SControl> all = controls();
  for (std::size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(all[i].name);
    ASSERT_NE(all[i].widget, nullptr);
    const peg::PegRect r = rectOf(all[i].widget);
    EXPECT_TRUE(within(r)) << r.left << "," << r.top << " - " << r.right << "," << r.bottom;
    // A control needs at least 44 by 24 pixels to be hit by a finger.
    EXPECT_GE(r.width(), 44);
    EXPECT_GE(r.height(), 24);
    // Starting at i + 1 compares each pair once: 78 pairs for the 13 controls. As the edges are
    // inclusive, a right edge of 99 beside a left edge of 100 is apart, while sharing column 100
    // is an overlap.
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      const peg::PegRect other = rectOf(all[j].widget);
      const bool apart = r.right < other.left || other.right < r.left || r.bottom < other.top || other.bottom < r.top;
      EXPECT_TRUE(apart) << "overlaps " << all[j].name;
    }
  }
}

// The window with the screen's own fonts, read from the factory's files.
class MachineClockWindowFonts : public MachineClockWindow {
 protected:
  // Font files remembered from earlier are forgotten first, and the copies lie in the data root
  // before the base makes the window, so its texts find the real fonts. copy_file throws when a
  // source is missing, which fails the test at once.
  void SetUp() override {
    UICMirel1::detail::forgetFontFiles();
    root_ = std::make_unique<vyxtest::CDataRoot>();
    for (const char* name : {UICMirel1::CNG2Fonts::kBoldFile, UICMirel1::CNG2Fonts::kDefaultFile}) {
      std::filesystem::copy_file(std::filesystem::path(vyxtest::factoryDir()) / name, root_->file(name));
    }
    MachineClockWindow::SetUp();
    onUi([&] { fonts_ = std::make_unique<UICMirel1::CNG2Fonts>(); });
  }
  // The fonts go while the UI side still runs, and the data root after the window. Forgetting the
  // files again keeps them from the tests that follow.
  void TearDown() override {
    onUi([&] { fonts_.reset(); });
    MachineClockWindow::TearDown();
    root_.reset();
    UICMirel1::detail::forgetFontFiles();
  }
  std::unique_ptr<vyxtest::CDataRoot> root_;
  std::unique_ptr<UICMirel1::CNG2Fonts> fonts_;
};

TEST_F(MachineClockWindowFonts, TheWidestTextsFitTheirWidgets) {
  // In the 12-hour display, with am/pm.
  publishLimited(PARI::VYX_CLOCK_DISPLAY_FORMAT, 1, 0, 1);
  alarm(true);
  open();
  UIF::CUIFPresentationModel* alarmText = nullptr;
  onUi([&] { alarmText = window_->getParameterModel(PARI::VYX_CLOCK_ALARM_TEXT); });
  // The factory's small watch is 30 pixels high; the am/pm stands right of
  // the time.
  constexpr int kWatchHeight = 30;
  struct SCase {
    const char* name;
    UIF::CUIFWidget* widget;
    const char* text;
    // What the widget shows above its text.
    int pictureHeight;
  };
  // The texts are bounds, not what the window shows at the moment: "23:59pm" joins the widest time
  // with the suffix, though a 12-hour display has no hour 23.
  const std::vector<SCase> cases{
      {"hour", onModel(clock_->getHourModel(), true), "23", 0},
      {"minute", onModel(clock_->getMinuteModel(), true), "59", 0},
      {"am/pm", onModel(CUIClock::IUIWinClock::getAmPmModel(), true), "pm", 0},
      {"alarm hour", onModel(clock_->getAlarmHourModel(), true), "23", 0},
      {"alarm minute", onModel(clock_->getAlarmMinuteModel(), true), "59", 0},
      {"alarm am/pm", onModel(CUIClock::IUIWinClock::getAlarmAmPmModel(), true), "pm", 0},
      {"time under the watch", onModel(clock_->getTimeModel(), true), "23:59pm", kWatchHeight},
      {"alarm text", onModel(alarmText, true), "Tea time", 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.widget, nullptr);
    const peg::PegFont* font = nullptr;
    onUi([&] {
      const UIF::CUIFVisualAspect* normal = c.widget->findVisualAspect(0);
      const UIF::CUIFTextDescriptor* text = normal != nullptr ? normal->valueTextDescriptor() : nullptr;
      if (text != nullptr) font = text->getFont();
    });
    ASSERT_NE(font, nullptr);
    // This guards the measuring itself: with some fallback font of another height the comparisons
    // below would say nothing about the device.
    EXPECT_EQ(font->height, 19) << "the bold font of the factory";
    const peg::PegRect r = rectOf(c.widget);
    // The picture stands above the text in the same widget, so its 30 pixels are added to the
    // text's height before comparing.
    EXPECT_LE(peg::textHeight(font) + c.pictureHeight, r.height());
    EXPECT_LE(peg::textWidth(c.text, font), r.width());
  }
  // The colon is a label.
  UIF::CUIFWidget* colon = nullptr;
  // The colon has no model to be found by, so the walk looks for a label whose text is exactly
  // ":".
  onUi([&] {
    forEachWidget(&kit_->root(), [&](UIF::CUIFWidget& w) {
      UIF::CUIFVisualAspect* normal = w.findVisualAspect(0);
      if (normal != nullptr && normal->getLabelText() != nullptr && normal->getLabelText()->getProvider() != nullptr &&
          std::string(normal->getLabelText()->getProvider()->getText()) == ":" && colon == nullptr) {
        colon = &w;
      }
    });
  });
  ASSERT_NE(colon, nullptr);
  EXPECT_LE(peg::textHeight(fonts_->getFont(4)), rectOf(colon).height());
}

TEST_F(MachineClockWindow, TouchedHourAndMinuteGoInBcdToTheRtcOutputsWithOkAndTheHostsClockStays) {
  // The outputs live on this test's stack while the manager and the clock know them by address, so
  // both are let go of at the end, before these go out of scope.
  vyxtest::CTestDigitalOutput hourOut;
  vyxtest::CTestDigitalOutput minuteOut;
  IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
  IOPI::getIOPointMGR()->registerIOPoint("doRtcHour", &hourOut);
  IOPI::getIOPointMGR()->registerIOPoint("doRtcMinute", &minuteOut);
  // The clock finds its outputs when it is made.
  onUi([&] {
    // The clock from SetUp was made without these outputs. It is replaced before open(), so that
    // the window works on the new clock's models.
    clock_.reset();
    clock_ = std::make_unique<CUIClock>();
  });
  vyxtest::setTimeOfDay(10, 30);
  const std::time_t hostBefore = std::time(nullptr);
  open();
  struct STouches {
    UIF::CUIFWidget* control;
    int times;
  };
  // The buttons are looked up after opening. Three touches on plus take the hour from 10 to 13,
  // and two on minus the minute from 30 to 28.
  for (const STouches t : {STouches{stepper(clock_->getHourModel(), 1.0f), 3},
                           STouches{stepper(clock_->getMinuteModel(), -1.0f), 2}}) {
    for (int i = 0; i < t.times; ++i) touchMiddle(t.control);
  }
  onUi([&] {
    EXPECT_EQ(clock_->getHourModel()->getValue(), 13.0f);
    EXPECT_EQ(clock_->getMinuteModel()->getValue(), 28.0f);
  });
  // The steps change the models alone; output and local time keep their values until OK.
  EXPECT_EQ(hourOut.value, 0u) << "nothing written before OK";
  EXPECT_EQ(CUIClock::getHour(), 10);

  touchMiddle(withHelp("w0315"));
  EXPECT_FALSE(window_->isOpen());
  // In BCD each decimal digit fills four bits, so 13 is written as 0x13, which is 19 as a plain
  // number, and 28 as 0x28. A value written without conversion would be 0x0D.
  EXPECT_EQ(hourOut.value, 0x13u);
  EXPECT_EQ(minuteOut.value, 0x28u);
  EXPECT_EQ(CUIClock::getHour(), 13) << "the process's local time";
  EXPECT_EQ(CUIClock::getMinute(), 28);
  // The five seconds leave room for the test's own running time; just the process's idea of local
  // time may move.
  EXPECT_LE(std::llabs(static_cast<long long>(std::time(nullptr) - hostBefore)), 5) << "the host's clock is not set";
  EXPECT_EQ(taken().saves, 1);

  IOPI::deleteIOPointMGR();
  // The manager with the outputs is gone, so the clock is made again without them, and TearDown
  // finds a clock as usual.
  onUi([&] {
    clock_.reset();
    clock_ = std::make_unique<CUIClock>();
  });
}

}  // namespace
}  // namespace win_clock_test
