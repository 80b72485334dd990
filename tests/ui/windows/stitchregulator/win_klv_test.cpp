// The stitch-regulator window over a sewing sub-application on the screen
// thread: its life (the assertion, a build, a second build, taking the tree
// down, a new tree with new pictures), the pages and the controls that open
// them, the regulator switch and the mode, beep and securing buttons, the
// setting pages (thread tension, needle and stitch plate, the scales) and
// the tutorial, and what each page does to the knobs.
#include "ui/windows/stitchregulator/win_klv.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "machine/maci/mode_msgs.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/variant.h"
#include "support/assertion_catcher.h"
#include "system/symi/run_modes.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/clickable.h"
#include "ui/framework/uif/html_panel.h"
#include "ui/framework/uif/list.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/framework/uif/widget_fixture.h"
#include "ui/main/uicmirel1/knob_stack.h"
#include "ui/sewing/uicsew/sew_app_fixture.h"
#include "ui/sewing/uicsew/sew_control.h"
#include "ui/sewing/uicsew/sew_control_models.h"
#include "ui/util/uicutil/favorite_function.h"
#include "ui/util/uicutil/kit_screen.h"
#include "ui/util/uicutil/small_models.h"
#include "ui/util/uicutil/sym_mode_actions.h"

namespace win_klv_test {
namespace {

using UIF::CUIFCardDeck;
using UIF::CUIFWidget;

// Answers null for a missing deck or a card out of range. The helpers below pass null on in the
// same way, so a long chain of lookups ends in a null that a test can assert on.
CUIFWidget* cardOf(CUIFCardDeck* deck, std::size_t card) {
  return deck != nullptr && card < deck->getCardCount() ? deck->getCard(card)->getWidget() : nullptr;
}
// The number of the card the deck shows, -1 for none.
int shownCard(CUIFCardDeck* deck) {
  // A missing deck gives -2, so a test that expects -1, a deck showing no card, fails when the
  // deck itself was not found.
  if (deck == nullptr) return -2;
  for (std::size_t i = 0; i < deck->getCardCount(); ++i) {
    if (deck->getCurrentCard() == deck->getCard(i)) return static_cast<int>(i);
  }
  return -1;
}
// The kit children of the thing, the first added first.
std::vector<peg::PegThing*> childrenOf(peg::PegThing* thing) {
  std::vector<peg::PegThing*> children;
  for (peg::PegThing* c = thing != nullptr ? thing->first() : nullptr; c != nullptr; c = c->next()) {
    // The kit links the newest child first, and inserting at the front turns that round. Children
    // added as A, B, C are linked C, B, A and come back as A, B, C.
    children.insert(children.begin(), c);
  }
  return children;
}
// The index counts all kit children, widgets or not. Null means either that the index lies past
// the end or that the child there is not a CUIFWidget.
CUIFWidget* child(peg::PegThing* thing, std::size_t index) {
  const std::vector<peg::PegThing*> children = childrenOf(thing);
  return index < children.size() ? dynamic_cast<CUIFWidget*>(children[index]) : nullptr;
}
CUIFCardDeck* deckAt(peg::PegThing* thing, std::size_t index) { return dynamic_cast<CUIFCardDeck*>(child(thing, index)); }
UIF::CUIFClickable* clickableAt(peg::PegThing* thing, std::size_t index) {
  return dynamic_cast<UIF::CUIFClickable*>(child(thing, index));
}
UIF::CUIFLoadableBitmapProvider* pictureOf(UIF::CUIFBitmapDescriptor* descriptor) {
  return descriptor != nullptr ? dynamic_cast<UIF::CUIFLoadableBitmapProvider*>(descriptor->getProvider()) : nullptr;
}
// The name of the background the widget's state shows; "" for none.
std::string backgroundOf(CUIFWidget* widget, std::int32_t state) {
  // A missing widget, a state without an aspect and a background that is not a loadable picture
  // all end in "", so a caller that needs the widget has to check it separately.
  UIF::CUIFVisualAspect* aspect = widget != nullptr ? widget->findVisualAspect(state) : nullptr;
  UIF::CUIFLoadableBitmapProvider* picture = aspect != nullptr ? pictureOf(aspect->getBackgroundBitmap()) : nullptr;
  return picture != nullptr ? picture->getName() : "";
}
// Clearing bit 0 maps a disabled state to its enabled partner: 1 becomes 0 and 3 becomes 2, while
// 0 and 2 stay. The widget must exist, as its state is read without a check.
std::string shownBackground(CUIFWidget* widget) { return backgroundOf(widget, widget->getState() & ~1); }

// What the window asks of the machine: parameter changes ("id=value"), the
// settings stored, mode changes ("run/sub").
class CRequests final : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                        public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver,
                        public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeReceiver {
 public:
  // The filter is opened id by id, so a parameter whose change requests a test wants to see has to
  // be in the fixture's list. Stored settings and mode changes have no filter set here.
  explicit CRequests(std::initializer_list<std::int32_t> watched) {
    for (std::int32_t id : watched) setParamFilter(id, true);
  }
  void onMessage(PARI::CMsgPARChangeParameter& message) override {
    // Reads the temporary value, the one publishAt sets apart from the default.
    const PARI::CVariant* value = message.getParameter()->getValue(PARI::TEMP, true);
    std::string shown = "NULL";
    // "NULL" stays for a missing value and for a type that none of the four lines handles.
    if (value != nullptr && value->isString()) shown = value->getString();
    if (value != nullptr && value->isBool()) shown = value->getBool() ? "1" : "0";
    if (value != nullptr && value->isLong()) shown = std::to_string(value->getLong());
    // Floats are cut to five characters, sign and point included: 0.5 is "0.500000" and becomes
    // "0.500", while -0.025 becomes "-0.02". Expected strings have to be cut the same way.
    if (value != nullptr && value->isFloat()) shown = std::to_string(value->getFloat()).substr(0, 5);
    seen.push_back(std::to_string(message.getParameter()->getId()) + "=" + shown);
  }
  void onMessage(PARI::CMsgPARSaveParameterSettings&) override { seen.emplace_back("save"); }
  void onCMsgMACChangeSystemMode(MACI::CMsgMACChangeSystemMode& message) override {
    seen.push_back(std::to_string(message.getRunMode()) + "/" + std::to_string(message.getSubMode()));
  }
  std::vector<std::string> seen;
};

// Fixture that keeps window, kit screen, knob stacks and request recorder together. The helpers
// build, publish, setRunMode and takeRequests enter the window thread themselves and are called
// from the test thread. Those that touch widgets directly, such as click, showPage, tick and the
// deck lookups, are called inside ui_->run.
class KlvWindow : public vyxtest::SewAppRuntime {
 protected:
  static void SetUpTestSuite() { PARI::CMsgPARSaveParameterSettings::registerCreator(); }
  // The base comes first because it provides ui_, and create() last, so that the kit, the knob
  // stacks' main application and the recorder exist before the window is constructed in
  // afterCreate.
  void SetUp() override {
    SewAppRuntime::SetUp();
    kit_ = std::make_unique<uicutiltest::TKitScreen<uiftest::CRecordingScreen>>();
    ui_->run([this] {
      main_ = std::make_unique<mirel1test::CKnobMainApp>(&knobs_);
      requests_ = std::make_unique<CRequests>(std::initializer_list<std::int32_t>{
          PARI::KLV_SHOTMODE_IS_ENABLED, PARI::KLV_AUDIO_FABRIC_MOVED_TOO_FAST_BEEP_TYPE,
          PARI::KLV_INSERT_SECURING_STITCHES, PARI::SEW_INSERT_SECURING_STITCHES, PARI::SEW_THREAD_TENSION,
          PARI::VYX_NEEDLE_NAME, PARI::VYX_STITCH_PLATE_NAME});
    });
    create();
  }
  // Only constructs the window. The widgets wait for build(), which lets a test publish parameters
  // before the tree exists.
  void afterCreate() override { window_ = std::make_unique<UICMirel1::CUIWinKLV>(app_.get()); }
  // The order matters: destroyWidgets queues the deletion of the tree, settleKit lets the kit
  // carry it out, and only then does the window go. After a test that took the tree down itself,
  // the first step does nothing.
  void beforeTerminate() override {
    window_->destroyWidgets();
    settleKit();
    window_.reset();
  }
  // The recorder is released on the window thread while that still runs, so before the base
  // teardown; the main application and the kit follow after it. The list option and the last
  // parameter values are shared by the whole process and would otherwise carry over into the next
  // test.
  void TearDown() override {
    ui_->run([this] { requests_.reset(); });
    SewAppRuntime::TearDown();
    main_.reset();
    kit_.reset();
    UIF::CUIFList::setGlobalOption(UIF::CUIFList::kOptionKeepControls, false);
    PARI::detail::forgetLastParameterValues();
  }

  void build() {
    // Building and settling happen in one run on the window thread, so a test finds the tree with
    // its first messages already handled.
    ui_->run([this] {
      window_->createWidgets(&kit_->root());
      settleKit();
    });
  }
  // Lets the kit handle what is queued. Deletions and redraws take effect here, so tests that look
  // at the queue have to do so before this call.
  void settleKit() { (void)kit_->root().execute(); }
  // Reports type and target of the queued messages without using them up. The queue is read by
  // popping, so the messages are put back in their old order and settleKit still handles them. A
  // second call without settling in between reports the same messages again.
  std::vector<std::pair<std::uint16_t, peg::PegThing*>> takeQueued() {
    std::vector<std::pair<std::uint16_t, peg::PegThing*>> taken;
    std::vector<peg::PegMessage> kept;
    peg::PegMessage m;
    while (kit_->queue().pop(m)) {
      taken.emplace_back(m.type, m.target);
      kept.push_back(m);
    }
    // Pushed back only after the queue has run empty; pushing inside the loop above would feed it
    // without end.
    for (const auto& k : kept) kit_->queue().push(k);
    return taken;
  }
  // Settles after each single tick, so what one tick sets off is finished before the next tick
  // arrives.
  void tick(int ticks) {
    for (int i = 0; i < ticks; ++i) {
      kit_->queue().timerTick();
      settleKit();
    }
  }
  // Takes a parameter made with new and wraps it in the message's counted pointer, so callers hand
  // it over and do not use it afterwards. It is sent and settled in one run on the window thread.
  void publish(PARI::CParameter* parameter) {
    ui_->run([&] {
      PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
      (void)sender.send(PARI::TParameterConstPtr(parameter));
      settleKit();
    });
  }
  template <class T>
  void publish(std::int32_t id, T value) {
    // The type of the argument decides the type of the variant: true gives a bool, 1.0f a float.
    // Text has to come as std::string, as the needle tests pass it.
    publish(new PARI::CParameter(id, new PARI::CVariant(value)));
  }
  // The value goes where publishAt puts the default, so here the parameter stands at its default.
  // Use publishAt where the two have to differ.
  void publishRange(std::int32_t id, float value, float low, float high) {
    publish(new PARI::CParameter(id, new PARI::CVariant(value), new PARI::CVariant(low), new PARI::CVariant(high)));
  }
  // The parameter at the value, its default and limits as given.
  void publishAt(std::int32_t id, float value, float byDefault, float low, float high) {
    auto* parameter =
        new PARI::CParameter(id, new PARI::CVariant(byDefault), new PARI::CVariant(low), new PARI::CVariant(high));
    // The temporary value is set apart from the default. With value 0.5, default 0 and limits -1
    // and 1, the parameter stands halfway between its default and its upper limit.
    parameter->setTemp(new PARI::CVariant(value));
    publish(parameter);
  }
  // The pattern's width, length and tension: the controls bound to them
  // show (and map the knobs) only while they have values.
  void publishStitchSettings() {
    // These are the three parameters behind the bindings the knob tests compare. Those tests call
    // this before build(), so the controls have their values from the start.
    publishRange(PARI::SEW_SCALE_X, 0.5f, 0.0f, 1.0f);
    publishRange(PARI::SEW_SCALE_Y, 0.5f, 0.0f, 1.0f);
    publishRange(PARI::SEW_THREAD_TENSION, 0.0f, -1.0f, 1.0f);
  }
  // The machine's answers to what the window asked, then forgotten.
  std::vector<std::string> takeRequests() {
    // Drained first so that requests still under way are counted too. Without it, a test could
    // read the list before its own click had arrived.
    oxf::VirtualClock::drain();
    std::vector<std::string> taken;
    // The swap on the window thread empties the recorder in the same step, so the next call
    // returns only what was asked after this one.
    ui_->run([&] { taken.swap(requests_->seen); });
    return taken;
  }
  // The assertion leaves only this helper, not the test: with a missing control the failure is
  // recorded and the caller goes on. Settling afterwards lets a test check the new card at once.
  void click(UIF::CUIFClickable* control) {
    ASSERT_NE(control, nullptr);
    control->click();
    settleKit();
  }
  // Run mode and sub mode are two models set one after the other. Both are set in one run and
  // settled together, so a test sees only the finished pair.
  void setRunMode(std::int32_t runMode, std::int32_t subMode) {
    ui_->run([&] {
      app_->getModelSYMRunMode()->setRunMode(runMode);
      app_->getModelSYMSubMode()->setSubMode(subMode);
      settleKit();
    });
  }

  // The frame's decks and pages (window thread).
  CUIFCardDeck* rootDeck() { return deckAt(window_->getRootWidget(), 0); }
  // The decks are nested: card 0 of the root deck holds the tutorial deck, whose card 0 holds the
  // page deck, whose card 0 holds the main page deck. The lookups walk the tree anew on each call,
  // so they stay right after a teardown and a new build.
  CUIFCardDeck* tutorialDeck() { return deckAt(cardOf(rootDeck(), 0), 0); }
  CUIFCardDeck* pageDeck() { return deckAt(cardOf(tutorialDeck(), 0), 0); }
  CUIFCardDeck* mainPageDeck() { return deckAt(cardOf(pageDeck(), 0), 0); }
  CUIFWidget* mainView() { return cardOf(mainPageDeck(), 0); }
  // The pages by card: 0 main page, 1 thread tension, 2 needle and stitch plate, 3 stitch width, 4
  // stitch length, 5 feed dog, 6 presser-foot pressure.
  CUIFWidget* page(std::size_t card) { return cardOf(pageDeck(), card); }
  // The needle page shown, and its deck of cards (overview, needle list,
  // stitch-plate list).
  CUIFCardDeck* shownNeedleDeck() {
    // This lookup has a side effect: it switches the page deck to card 2 and settles before it
    // looks for the deck.
    showPage(2.0f);
    return deckAt(page(2), 2);
  }
  // The needle list of that deck's list card.
  static UIF::CUIFList* needleList(CUIFCardDeck* needles) {
    return dynamic_cast<UIF::CUIFList*>(child(cardOf(needles, 1), 0));
  }
  // The pattern panel: list, run-mode deck, mode 1, mode 2, separator, beep
  // deck, securing deck.
  CUIFWidget* patternPanel() { return child(cardOf(deckAt(mainView(), 2), 0), 1); }
  // Looks in the card the sub-mode deck shows now, so the result changes with the sub mode and is
  // null while that deck shows none. Fetch it again after a change of mode.
  CUIFWidget* regulatorSwitch() {
    CUIFCardDeck* subModes = deckAt(cardOf(deckAt(patternPanel(), 1), 0), 0);
    return child(subModes != nullptr ? subModes->getCurrentWidget() : nullptr, 0);
  }
  // The innermost panel of a page's left information panel.
  CUIFWidget* leftPanelOf(CUIFWidget* pageWidget, std::size_t at = 0) {
    return child(child(child(pageWidget, at), 0), 0);
  }
  // The return control of a setting page.
  UIF::CUIFClickable* returnOf(std::size_t card) {
    // On the tension page the panel with the return control is the third child, on the other
    // setting pages the second. Within the panel the control is the second child in both cases.
    const std::size_t at = card == 1 ? 2 : 1;
    return clickableAt(child(page(card), at), 1);
  }
  // Switches by the deck's value model, without a click on a shortcut; the model holds floats,
  // hence the type of the card number.
  void showPage(float card) {
    pageDeck()->getValueModel()->setValue(card);
    settleKit();
  }
  std::size_t knobDepth(std::int32_t knob) { return knobs_.stacks[knob].size(); }

  std::unique_ptr<uicutiltest::TKitScreen<uiftest::CRecordingScreen>> kit_;
  // Declared before the main application that keeps a pointer to it, so it is also destroyed after
  // it.
  mirel1test::CKnobStacks knobs_;
  std::unique_ptr<mirel1test::CKnobMainApp> main_;
  std::unique_ptr<CRequests> requests_;
  std::unique_ptr<UICMirel1::CUIWinKLV> window_;
};

TEST_F(KlvWindow, WithoutASubApplicationTheWindowStopsWithItsOwnSource) {
  vyxtest::CAssertionCatcher catcher;
  try {
    // The catcher turns the assertion into an exception, so the line after the constructor is
    // reached only if no assertion came.
    UICMirel1::CUIWinKLV orphan(nullptr);
    ADD_FAILURE() << "no assertion";
  } catch (const vyxtest::CAssertionReport& report) {
    EXPECT_EQ(report.sourcePath, "uicmirel1\\defaultconfig\\cuiwinklv");
  }
}

TEST_F(KlvWindow, ABuildShowsTheMainViewOnCardZeroOfEveryDeck) {
  build();
  ui_->run([&] {
    UIF::CUIFPanel* root = window_->getRootWidget();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->parent(), &kit_->root());
    EXPECT_STREQ(root->getStyleName(), "_background");
    EXPECT_EQ(backgroundOf(root, 0), "SWGBACKGROUND");
    // The pairs give the number of cards expected in each deck, from the outermost inwards.
    for (const auto& [deck, cards] : {std::pair{rootDeck(), 2u}, std::pair{tutorialDeck(), 2u},
                                      std::pair{pageDeck(), 7u}, std::pair{mainPageDeck(), 2u}}) {
      ASSERT_NE(deck, nullptr);
      EXPECT_EQ(deck->getCardCount(), cards);
      EXPECT_EQ(shownCard(deck), 0);
    }
    // The model's range ends at the last card number: seven cards are 0 to 6.
    EXPECT_EQ(pageDeck()->getValueModel()->getMax(), 6.0f);
    CUIFWidget* busy = cardOf(rootDeck(), 1);
    EXPECT_EQ(backgroundOf(busy, 0), "SWGBACKGROUND");
    EXPECT_STREQ(busy->getStyleName(), "_background");
    // The hidden-screen model drives the root deck: 1 shows the card with the bare background, and
    // setting it back to 0 leaves the window as the rest of the test needs it.
    app_->getModelScreenHidden()->setValue(1.0f);
    EXPECT_EQ(shownCard(rootDeck()), 1);
    app_->getModelScreenHidden()->setValue(0.0f);
    // The main view: left panel, i panel, the right deck with the practical
    // stitches' tab and the pattern panel.
    EXPECT_EQ(childrenOf(mainView()).size(), 3u);
    EXPECT_EQ(childrenOf(patternPanel()).size(), 7u);
    auto* list = dynamic_cast<UIF::CUIFList*>(child(patternPanel(), 0));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getRowCount(), 6);
    // Rows and scroll step are equal, so scrolling turns a whole panel of six patterns at a time.
    EXPECT_EQ(list->getScrollStep(), 6);
  });
}

TEST_F(KlvWindow, ASecondBuildRedrawsOnlyAndTearingDownTwiceIsHarmless) {
  build();
  ui_->run([&] {
    UIF::CUIFPanel* first = window_->getRootWidget();
    (void)takeQueued();
    // Empties the queue of what the build left, as takeQueued leaves the messages in place. What
    // is read next then comes from the second createWidgets alone.
    settleKit();
    window_->createWidgets(&kit_->root());
    const auto queued = takeQueued();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].first, peg::eMsgDraw);
    EXPECT_EQ(window_->getRootWidget(), first);
    settleKit();
    window_->destroyWidgets();
    EXPECT_EQ(window_->getRootWidget(), nullptr);
    // The old root may still be read here because its deletion is only queued. After the settleKit
    // below, the pointer is no longer valid.
    EXPECT_EQ(first->parent(), nullptr);
    const auto down = takeQueued();
    ASSERT_EQ(down.size(), 2u);
    // The order is part of the check: the destroy message for the tree comes first, then the
    // redraw.
    EXPECT_EQ(down[0].first, peg::eMsgDestroy);
    EXPECT_EQ(down[1].first, peg::eMsgDraw);
    settleKit();
    window_->destroyWidgets();
    // With no tree left, the second teardown queues neither a destroy nor a redraw.
    EXPECT_TRUE(takeQueued().empty());
  });
}

TEST_F(KlvWindow, EveryWidgetHoldsPicturesOfItsOwnAndABuildAfterATeardownNewOnes) {
  build();
  // Keeps the old picture alive beyond the teardown. Without this reference its memory could be
  // used again, and the new provider could have the same address although it is a new object.
  MMU::CRcPtr<UIF::CUIFLoadableBitmapProvider> before;
  ui_->run([&] {
    // The stitch width field of the main view and of the information page.
    CUIFWidget* mainWidth = child(leftPanelOf(mainView()), 3);
    CUIFWidget* infoWidth = child(leftPanelOf(cardOf(mainPageDeck(), 1)), 3);
    ASSERT_NE(mainWidth, nullptr);
    ASSERT_NE(infoWidth, nullptr);
    UIF::CUIFLoadableBitmapProvider* one = pictureOf(mainWidth->findVisualAspect(0)->getBackgroundBitmap());
    UIF::CUIFLoadableBitmapProvider* two = pictureOf(infoWidth->findVisualAspect(0)->getBackgroundBitmap());
    UIF::CUIFLoadableBitmapProvider* selected = pictureOf(mainWidth->findVisualAspect(2)->getBackgroundBitmap());
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->getName(), "BUTTONSW2NORMAL");
    EXPECT_NE(one, two);
    // Even two states of the same widget have separate providers, not just two widgets of the same
    // look.
    EXPECT_NE(one, selected);
    EXPECT_TRUE(one->hasTransparentColor());
    EXPECT_EQ(one->getTransparentColor() & 0xFFFFFFu, 0xFFFFFFu);
    // The background alone is drawn whole.
    UIF::CUIFLoadableBitmapProvider* background =
        pictureOf(window_->getRootWidget()->findVisualAspect(0)->getBackgroundBitmap());
    ASSERT_NE(background, nullptr);
    EXPECT_FALSE(background->hasTransparentColor());
    before = one;
    window_->destroyWidgets();
    settleKit();
  });
  build();
  ui_->run([&] {
    CUIFWidget* width = child(leftPanelOf(mainView()), 3);
    ASSERT_NE(width, nullptr);
    UIF::CUIFLoadableBitmapProvider* now = pictureOf(width->findVisualAspect(0)->getBackgroundBitmap());
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, before.get());
    // The count of 1 is the test's own reference, so nothing from the old tree still holds the
    // picture.
    EXPECT_EQ(before->getRefCount(), 1) << "the old tree let its picture go";
    // Let go inside the run, so the last release of the picture happens on the window thread and
    // not when the test function ends.
    before = nullptr;
  });
}

TEST_F(KlvWindow, AtTheUisEndTheTreeIsDeletedAtOnceNotByTheKitLater) {
  build();
  ui_->run([&] {
    MMU::CRcPtr<UIF::CUIFLoadableBitmapProvider> held(
        pictureOf(window_->getRootWidget()->findVisualAspect(0)->getBackgroundBitmap()));
    ASSERT_NE(held.get(), nullptr);
    // One reference belongs to the look on the root widget, the other to this test. When the tree
    // is deleted the count falls to 1, which makes the moment of deletion visible.
    EXPECT_EQ(held->getRefCount(), 2);
    // Taken down as the sub-application is deactivated, its deletion queued
    // for the kit; at the end, before the kit handles it, deleted now.
    window_->destroyWidgets();
    EXPECT_EQ(held->getRefCount(), 2) << "the kit deletes it later";
    // Deletes the tree that destroyWidgets has already detached and queued, without waiting for
    // the kit, as the count on the next line shows.
    window_->deleteWidgetsNow();
    EXPECT_EQ(held->getRefCount(), 1);
    // The kit's queued deletion then finds nothing to delete.
    settleKit();
    // A second deletion of the same tree would release the picture once more; the unchanged count
    // shows that none took place.
    EXPECT_EQ(held->getRefCount(), 1);
  });
}

TEST_F(KlvWindow, EachControlOpensItsPageAndEachReturnControlTheMainPage) {
  build();
  // Where the control lies: the information page's shortcut card or the
  // main view's left panel, and its place there.
  struct SOpens {
    const char* what;
    bool onInformationPage;
    std::size_t at;
    int page;
  };
  // The last two numbers are the control's place among its siblings and the card it opens. The
  // stitch length, for example, is child 6 of the main view's left panel and opens page 4.
  constexpr std::array<SOpens, 6> cases{{{"thread tension", true, 0, 1},
                                         {"needle and stitch plate", true, 1, 2},
                                         {"stitch width", false, 3, 3},
                                         {"stitch length", false, 6, 4},
                                         {"feed dog", false, 5, 5},
                                         {"presser-foot pressure", true, 2, 6}}};
  for (const SOpens& c : cases) {
    SCOPED_TRACE(c.what);
    ui_->run([&] {
      // Brings the card with the control to the front first, so the click goes to a control that
      // is shown.
      mainPageDeck()->getValueModel()->setValue(c.onInformationPage ? 1.0f : 0.0f);
      settleKit();
      CUIFWidget* where = c.onInformationPage ? cardOf(deckAt(cardOf(mainPageDeck(), 1), 1), 0)
                                              : leftPanelOf(mainView());
      click(clickableAt(where, c.at));
      EXPECT_EQ(shownCard(pageDeck()), c.page);
      // The return brings the page deck back to card 0, which is also where the next case has to
      // start.
      click(returnOf(static_cast<std::size_t>(c.page)));
      EXPECT_EQ(shownCard(pageDeck()), 0);
    });
  }
}

TEST_F(KlvWindow, ReturningFromASettingPageShowsTheMainPageAsItWasLeft) {
  build();
  ui_->run([&] {
    // The i control opens the information page, its tension shortcut the
    // tension page; back, the information page shows again.
    click(clickableAt(child(mainView(), 1), 0));
    EXPECT_EQ(shownCard(mainPageDeck()), 1);
    click(clickableAt(cardOf(deckAt(cardOf(mainPageDeck(), 1), 1), 0), 0));
    EXPECT_EQ(shownCard(pageDeck()), 1);
    click(returnOf(1));
    EXPECT_EQ(shownCard(pageDeck()), 0);
    // Only the page deck has moved. The main page deck inside it kept card 1 and so shows the
    // information page again.
    EXPECT_EQ(shownCard(mainPageDeck()), 1);
    // Its return-i control goes back to the main view.
    click(clickableAt(child(cardOf(mainPageDeck(), 1), 2), 0));
    EXPECT_EQ(shownCard(mainPageDeck()), 0);
    // Each time the page deck is shown it starts at the main page.
    showPage(4.0f);
    // Activating the tutorial hides the page deck while it stands on page 4. When it is shown
    // again it starts at card 0, not at the page it was left on.
    app_->getSewControl()->getModelTutorialIsActive()->setValue(1.0f);
    settleKit();
    EXPECT_EQ(shownCard(tutorialDeck()), 1);
    app_->getSewControl()->getModelTutorialIsActive()->setValue(0.0f);
    settleKit();
    EXPECT_EQ(shownCard(pageDeck()), 0);
  });
}

// The run mode and sub mode, the switch shown and what a click asks for.
struct SSwitchCase {
  std::int32_t runMode;
  std::int32_t subMode;
  // The switch's background in its normal state; "" for no switch.
  const char* normal;
  const char* request;
};

TEST_F(KlvWindow, TheRegulatorSwitchShowsTheSubModeAndAsksForTheOther) {
  // In the first two cases the switch is shown and asks for the other sub mode of the same run
  // mode: "6/5" while the regulator sews, "6/6" in free hand. The last two show no switch, once
  // because of the run mode and once because of the sub mode.
  constexpr std::array<SSwitchCase, 4> cases{{
      {SYMI::eStitchRegulator, SYMI::eSubModeStitchRegulatorKLVSewing, "BUTTONSEL", "6/5"},
      {SYMI::eStitchRegulator, SYMI::eSubModeStitchRegulatorFreeHand, "BUTTONNORMAL", "6/6"},
      {SYMI::eSewing, SYMI::eSubModeStitchRegulatorKLVSewing, "", nullptr},
      {SYMI::eStitchRegulator, 0, "", nullptr},
  }};
  build();
  for (const SSwitchCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.runMode) + "/" + std::to_string(c.subMode));
    setRunMode(c.runMode, c.subMode);
    ui_->run([&] {
      CUIFCardDeck* runModes = deckAt(patternPanel(), 1);
      CUIFCardDeck* subModes = deckAt(cardOf(runModes, 0), 0);
      // Two decks have to agree: the outer one shows a card for the run mode, the inner one for
      // the sub mode. If either shows none, there is no switch.
      const bool shown = runModes->getCurrentWidget() != nullptr && subModes->getCurrentWidget() != nullptr;
      EXPECT_EQ(shown, *c.normal != '\0');
      // Leaves the lambda only; the loop goes on with the next case.
      if (!shown) return;
      CUIFWidget* control = regulatorSwitch();
      ASSERT_NE(control, nullptr);
      EXPECT_EQ(backgroundOf(control, 0), c.normal);
      EXPECT_STREQ(control->getHelpPage(), "w4499");
      click(dynamic_cast<UIF::CUIFClickable*>(control));
    });
    if (c.request != nullptr) {
      EXPECT_EQ(takeRequests(), (std::vector<std::string>{c.request}));
    }
  }
  // Nothing may be left over from the last two cases, where no switch was there to click.
  EXPECT_TRUE(takeRequests().empty());
}

TEST_F(KlvWindow, WhileNoPatternSelectionIsActiveTheSwitchAndTheNeedleShortcutAreDisabled) {
  // The tension needs a value here, as the test also checks the tension page's up and down
  // buttons, which should then follow the selection type alone.
  publishRange(PARI::SEW_THREAD_TENSION, 0.0f, -1.0f, 1.0f);
  build();
  setRunMode(SYMI::eStitchRegulator, SYMI::eSubModeStitchRegulatorKLVSewing);
  // Type 5 stands for no active selection, type 1 for an active one. Going from disabled to
  // enabled shows that the controls also come back.
  for (const auto& [type, enabled] : {std::pair{5.0f, false}, std::pair{1.0f, true}}) {
    SCOPED_TRACE(type);
    // The bindings are copied by name in the capture because, before C++20, a lambda may not
    // capture structured bindings directly.
    ui_->run([&, type = type, enabled = enabled] {
      app_->getSewControl()->getModelPatternSelectionType()->setValue(type);
      settleKit();
      ASSERT_NE(regulatorSwitch(), nullptr);
      EXPECT_EQ(regulatorSwitch()->isEnabled(), enabled);
      CUIFWidget* needle = child(cardOf(deckAt(cardOf(mainPageDeck(), 1), 1), 0), 1);
      ASSERT_NE(needle, nullptr);
      EXPECT_EQ(needle->isEnabled(), enabled);
      // The tension page's up and down buttons.
      CUIFWidget* side = child(page(1), 0);
      for (std::size_t arrow : {5u, 6u}) {
        ASSERT_NE(child(side, arrow), nullptr);
        EXPECT_EQ(child(side, arrow)->isEnabled(), enabled);
      }
    });
  }
}

TEST_F(KlvWindow, TheModeButtonsShowParameter102AndEitherTurnsItOver) {
  build();
  setRunMode(SYMI::eStitchRegulator, SYMI::eSubModeStitchRegulatorKLVSewing);
  // The value, the pictures of mode 1 and mode 2, the shot-mode deck's card
  // and what a click of either asks for.
  struct SModeCase {
    bool shots;
    const char* one;
    const char* two;
    int securingCard;
    const char* request;
  };
  // With the parameter off, mode 1 is selected, the securing deck shows no card and a click asks
  // for 1. With it on, mode 2 is selected, card 1 shows and a click asks for 0.
  constexpr std::array<SModeCase, 2> cases{{{false, "BUTTONSEL", "BUTTONNORMAL", -1, "102=1"},
                                            {true, "BUTTONNORMAL", "BUTTONSEL", 1, "102=0"}}};
  for (const SModeCase& c : cases) {
    SCOPED_TRACE(c.shots);
    // Sent first to give the parameter its limits of 0 and 1; the bool that follows sets the value
    // of the case.
    publishRange(PARI::KLV_SHOTMODE_IS_ENABLED, 0.0f, 0.0f, 1.0f);
    publish(PARI::KLV_SHOTMODE_IS_ENABLED, c.shots);
    // Both buttons have to make the same request. Nothing is published between the two clicks, so
    // the second pass also shows that a click alone does not change the pictures: they follow the
    // published value.
    for (std::size_t button : {2u, 3u}) {
      ui_->run([&] {
        EXPECT_EQ(shownBackground(child(patternPanel(), 2)), c.one);
        EXPECT_EQ(shownBackground(child(patternPanel(), 3)), c.two);
        CUIFCardDeck* shots = deckAt(cardOf(deckAt(patternPanel(), 6), 0), 0);
        EXPECT_EQ(shownCard(shots), c.securingCard);
        click(clickableAt(patternPanel(), button));
      });
      EXPECT_EQ(takeRequests(), (std::vector<std::string>{c.request}));
    }
  }
}

TEST_F(KlvWindow, TheBeepButtonShowsWhileAudioIsOnStepsTheBeepAndStoresTheSettings) {
  build();
  publishRange(PARI::KLV_AUDIO_FABRIC_MOVED_TOO_FAST_BEEP_TYPE, 0.0f, 0.0f, 1.0f);
  // Audio off: the empty card, which the deck does not show.
  for (const auto& [audio, card] : {std::pair{false, -1}, std::pair{true, 1}}) {
    publish(PARI::VYX_AUDIO_OUTPUT_IS_ON, audio);
    ui_->run([&, card = card] { EXPECT_EQ(shownCard(deckAt(patternPanel(), 5)), card); });
  }
  ui_->run([&] {
    CUIFWidget* beep = child(cardOf(deckAt(patternPanel(), 5), 1), 0);
    ASSERT_NE(beep, nullptr);
    // The button's float value has to be exactly 10; this is what the message on this line refers
    // to.
    EXPECT_FLOAT_EQ(beep->getValueFloat(), 10.0f) << "no click sound of its own";
    EXPECT_STREQ(cardOf(deckAt(patternPanel(), 5), 1)->getHelpPage(), "w4500");
    click(dynamic_cast<UIF::CUIFClickable*>(beep));
  });
  // The order counts: the new beep type is asked for first and the settings are stored after it,
  // so the stored settings can include the change.
  EXPECT_EQ(takeRequests(), (std::vector<std::string>{"101=1", "save"}));
}

TEST_F(KlvWindow, TheShownSecuringButtonIsFavouriteTen) {
  // Declared outside the runs so that it lasts for the whole test, but created and released on the
  // window thread.
  std::unique_ptr<UICUtil::CUIFavoriteFunction> registry;
  ui_->run([&] {
    PARI::CRwParamSet settings;
    registry = std::make_unique<UICUtil::CUIFavoriteFunction>(settings);
  });
  // Shot mode is on because the securing deck shows a button only then. Both securing parameters
  // start at off, so either request has to ask for 1.
  publish(PARI::KLV_SHOTMODE_IS_ENABLED, true);
  publish(PARI::KLV_INSERT_SECURING_STITCHES, false);
  publish(PARI::SEW_INSERT_SECURING_STITCHES, false);
  build();
  // The sub mode, and the request the favourite key makes then.
  for (const auto& [subMode, request] : {std::pair{SYMI::eSubModeStitchRegulatorKLVSewing, "292=1"},
                                         std::pair{SYMI::eSubModeStitchRegulatorFreeHand, "56=1"}}) {
    setRunMode(SYMI::eStitchRegulator, subMode);
    ui_->run([&] {
      // The count stays at 1 after the change of sub mode: the button shown now is registered and
      // the one shown before is not.
      EXPECT_EQ(registry->getRegistrationCount(), 1u);
      // Calls the favourite by its number without touching a button, so the request shows which
      // button is registered at that moment.
      UICUtil::CUIFavoriteFunction::invokeFavorite(UICMirel1::CUIWinKLV::kSecuringFavorite);
      settleKit();
    });
    EXPECT_EQ(takeRequests(), (std::vector<std::string>{request}));
  }
  ui_->run([&] {
    window_->destroyWidgets();
    settleKit();
    // The registration goes with the widgets. It is checked before the registry is released, as
    // the buttons need it to sign off.
    EXPECT_EQ(registry->getRegistrationCount(), 0u);
    registry.reset();
  });
}

// The tension, and the tension picture shown then.
TEST_F(KlvWindow, TheTensionPictureFollowsTheTensionsWayToItsLimit) {
  // From the default 0 up to the limit 1 the pictures run from 5 to 1, four steps, so 0.5 lands
  // two steps on at 3. Down to -1 they run from 5 to 8, three steps.
  constexpr std::array<std::pair<float, const char*>, 4> cases{{{0.0f, "THREAD_TENSION_CARD5"},
                                                                {1.0f, "THREAD_TENSION_CARD1"},
                                                                {0.5f, "THREAD_TENSION_CARD3"},
                                                                {-1.0f, "THREAD_TENSION_CARD8"}}};
  build();
  // The page is shown once, before the values arrive, so the picture has to follow the parameter
  // while the page is open.
  ui_->run([&] { showPage(1.0f); });
  for (const auto& [tension, picture] : cases) {
    SCOPED_TRACE(picture);
    publishAt(PARI::SEW_THREAD_TENSION, tension, 0.0f, -1.0f, 1.0f);
    ui_->run([&, picture = picture] {
      CUIFCardDeck* pictures = deckAt(child(page(1), 0), 2);
      ASSERT_NE(pictures, nullptr);
      EXPECT_EQ(pictures->getCardCount(), 8u);
      EXPECT_EQ(backgroundOf(pictures->getCurrentWidget(), 0), picture);
    });
  }
}

TEST_F(KlvWindow, EachPageLeavesTheKnobStacksAsTheyWereAndThePagesKnobsLieOnTop) {
  publishStitchSettings();
  build();
  UICI::CUIParamAdapter* width = nullptr;
  UICI::CUIParamAdapter* length = nullptr;
  UICI::CUIParamAdapter* tension = nullptr;
  ui_->run([&] {
    width = window_->getParameter(PARI::SEW_SCALE_X);
    length = window_->getParameter(PARI::SEW_SCALE_Y);
    tension = window_->getParameter(PARI::SEW_THREAD_TENSION);
  });
  // The first number of a binding is its angle. The pattern panel's width and length use angles of
  // 380 and 460, while the tension binding has angle 0 and 0.025 as its last number.
  const mirel1test::SKnobBinding panelWidth{width, 380.0f, 0.0f};
  const mirel1test::SKnobBinding panelLength{length, 460.0f, 0.0f};
  const mirel1test::SKnobBinding tensionKnob{tension, 0.0f, 0.025f};
  // The page, and each knob's stack while it shows (the top last).
  const std::vector<std::pair<int, std::pair<std::vector<mirel1test::SKnobBinding>,
                                              std::vector<mirel1test::SKnobBinding>>>>
      pages{{1, {{panelWidth, tensionKnob}, {panelLength, tensionKnob}}},
            {2, {{panelWidth}, {panelLength}}},
            {3, {{{width, 380.0f, 0.0f}, panelWidth}, {panelLength}}},
            {4, {{panelWidth}, {{length, 380.0f, 0.0f}, panelLength}}},
            {5, {{panelWidth}, {panelLength}}},
            {6, {{panelWidth}, {panelLength}}}};
  // Knob 1 and knob 2 are compared as whole stacks, so a mapping too many fails as well as one
  // missing. Page 1 adds to both knobs, page 3 to the first, page 4 to the second; pages 2, 5 and
  // 6 add nothing.
  ui_->run([&] {
    for (const auto& [card, stacks] : pages) {
      SCOPED_TRACE(card);
      showPage(static_cast<float>(card));
      EXPECT_EQ(knobs_.stacks[1], stacks.first);
      EXPECT_EQ(knobs_.stacks[2], stacks.second);
      // Back on the main page both stacks must hold the panel's single mapping again. A page that
      // left its own behind would also spoil the comparison for the next page.
      showPage(0.0f);
      EXPECT_EQ(knobs_.stacks[1], std::vector<mirel1test::SKnobBinding>{panelWidth});
      EXPECT_EQ(knobs_.stacks[2], std::vector<mirel1test::SKnobBinding>{panelLength});
    }
  });
}

TEST_F(KlvWindow, AChosenNeedleIsSentAndTheOverviewReturns) {
  publish(PARI::VYX_NEEDLE_AVAILABLE_NAMES, std::vector<std::string>{"70", "80", "90"});
  publish(PARI::VYX_NEEDLE_NAME, std::string("80"));
  build();
  ui_->run([&] {
    CUIFCardDeck* needles = shownNeedleDeck();
    ASSERT_NE(needles, nullptr);
    EXPECT_EQ(shownCard(needles), 0);
    click(clickableAt(cardOf(needles, 0), 1));
    EXPECT_EQ(shownCard(needles), 1);
    UIF::CUIFList* list = needleList(needles);
    ASSERT_NE(list, nullptr);
    // The list has nine rows even though only three needles are available.
    EXPECT_EQ(list->getRowCount(), 9);
    // The third row holds "90", the third published name and not the needle in use, so the choice
    // makes a real change.
    click(clickableAt(list, 2));
    EXPECT_EQ(shownCard(needles), 0);
    EXPECT_EQ(shownCard(pageDeck()), 2);
    // The list card's back control lies over the page's return control and
    // goes to the overview; on the overview the page is left.
    click(clickableAt(cardOf(needles, 0), 2));
    EXPECT_EQ(shownCard(needles), 2);
    click(clickableAt(cardOf(needles, 2), 1));
    EXPECT_EQ(shownCard(needles), 0);
    EXPECT_EQ(shownCard(pageDeck()), 2);
    click(clickableAt(cardOf(needles, 0), 0));
    EXPECT_EQ(shownCard(pageDeck()), 0);
  });
  // One request for the whole walk: going to the stitch-plate list and back asks the machine for
  // nothing.
  EXPECT_EQ(takeRequests(), (std::vector<std::string>{"534=90"}));
}

TEST_F(KlvWindow, TheNeedleListsUpArrowShowsTheEarlierNeedlesAndTheDownArrowTheLaterOnes) {
  publish(PARI::VYX_NEEDLE_AVAILABLE_NAMES,
          std::vector<std::string>{"60", "65", "70", "75", "80", "90", "100", "110", "120", "130", "140", "150"});
  publish(PARI::VYX_NEEDLE_NAME, std::string("80"));
  build();
  ui_->run([&] {
    CUIFCardDeck* needles = shownNeedleDeck();
    ASSERT_NE(needles, nullptr);
    click(clickableAt(cardOf(needles, 0), 1));
    ASSERT_EQ(shownCard(needles), 1);
    UIF::CUIFList* list = needleList(needles);
    ASSERT_NE(list, nullptr);
    UIF::CUIFClickable* up = clickableAt(cardOf(needles, 1), 1);
    UIF::CUIFClickable* down = clickableAt(cardOf(needles, 1), 2);
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    // Lets the list and its arrows take in the needle names before the offset and the arrows'
    // states are read.
    settleKit();
    EXPECT_EQ(list->getOffset(), 0);
    EXPECT_FALSE(up->isEnabled()) << "nothing lies before the first needles";
    EXPECT_TRUE(down->isEnabled());
    click(down);
    // Twelve needles over nine rows: the offset goes from 0 to 9 and leaves the last three to
    // show. Nothing lies after them, so the down arrow is disabled.
    EXPECT_EQ(list->getOffset(), 9) << "the down arrow shows the next nine";
    EXPECT_TRUE(up->isEnabled());
    EXPECT_FALSE(down->isEnabled());
    click(up);
    EXPECT_EQ(list->getOffset(), 0) << "the up arrow shows the previous nine";
  });
}

TEST_F(KlvWindow, TheNeedleListsArrowsHideWithNineOrFewerOnlyWhileTheListOptionIsClear) {
  publish(PARI::VYX_NEEDLE_AVAILABLE_NAMES, std::vector<std::string>{"70", "80", "90"});
  publish(PARI::VYX_NEEDLE_NAME, std::string("80"));
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    // Set before the build, so the list is created with the option already in place. The fixture's
    // teardown clears it again.
    UIF::CUIFList::setGlobalOption(UIF::CUIFList::kOptionKeepControls, keep);
    build();
    ui_->run([&] {
      showPage(2.0f);
      CUIFCardDeck* needles = deckAt(page(2), 2);
      needles->getValueModel()->setValue(1.0f);
      settleKit();
      for (std::size_t arrow : {1u, 2u}) {
        CUIFWidget* control = child(cardOf(needles, 1), arrow);
        ASSERT_NE(control, nullptr);
        // With the option clear, the arrows' models are invisible for a list that fits. With it
        // set, they stay visible but are disabled, as three needles leave nothing to scroll.
        EXPECT_EQ(control->getModel()->isVisible(), keep);
        if (keep) {
          EXPECT_FALSE(control->isEnabled());
        }
      }
      // Takes the tree down so that the next pass builds a new one; with the tree still there,
      // build() would only redraw it and keep the old list.
      window_->destroyWidgets();
      settleKit();
    });
  }
}

TEST_F(KlvWindow, TheTutorialShowsTheHourglassThenTheHelpPageWhoseKnobsScrollIt) {
  publishStitchSettings();
  build();
  ui_->run([&] {
    // The second opening shows that the tutorial starts over: the hourglass comes first again, and
    // the history begins with the same page although the first opening went on to another.
    for (int opening = 0; opening < 2; ++opening) {
      SCOPED_TRACE(opening);
      app_->getSewControl()->getModelTutorialIsActive()->setValue(1.0f);
      settleKit();
      ASSERT_EQ(shownCard(tutorialDeck()), 1);
      CUIFCardDeck* inner = deckAt(cardOf(tutorialDeck(), 1), 0);
      ASSERT_NE(inner, nullptr);
      EXPECT_EQ(shownCard(inner), 0) << "the hourglass first";
      // A single tick moves from the hourglass to the help page. The three further ticks must not
      // switch again.
      tick(1);
      EXPECT_EQ(shownCard(inner), 1);
      tick(3);
      EXPECT_EQ(shownCard(inner), 1) << "once only";
      CUIFWidget* help = cardOf(inner, 1);
      auto* html = dynamic_cast<UIF::CUIFHTMLPanel*>(child(child(help, 0), 0));
      ASSERT_NE(html, nullptr);
      EXPECT_EQ(html->getHistory().front(), "sewing.htm");
      // The history controls: hidden with one page; with two, each enabled
      // while its way leads somewhere, and back shows the first page.
      UIF::CUIFClickable* forward = clickableAt(help, 2);
      UIF::CUIFClickable* back = clickableAt(help, 3);
      ASSERT_NE(forward, nullptr);
      ASSERT_NE(back, nullptr);
      if (opening == 0) {
        EXPECT_FALSE(forward->isVisible());
        EXPECT_FALSE(back->isVisible());
        // Adds a second page to the history, which makes both controls visible. The new page is
        // the last one, so back is enabled and forward is not.
        html->loadPage("w0266", true);
        settleKit();
        EXPECT_TRUE(forward->isVisible());
        EXPECT_TRUE(back->isVisible());
        EXPECT_FALSE(forward->isEnabled());
        EXPECT_TRUE(back->isEnabled());
        click(back);
        // Going back moves the index to 0 and keeps the later page in the history, which is why
        // forward is now enabled.
        EXPECT_EQ(html->getHistoryIndex(), 0);
        EXPECT_TRUE(forward->isEnabled());
        EXPECT_FALSE(back->isEnabled());
      }
      // Depth 1 means the tutorial's mapping is the only one on the knob, not one laid over the
      // panel's.
      ASSERT_EQ(knobDepth(1), 1u) << "the pages' mappings went with them";
      ASSERT_EQ(knobDepth(2), 1u);
      // Both knobs scroll the same model and differ in the last number, 20 for the first and 40
      // for the second.
      EXPECT_EQ(knobs_.stacks[1].back(), (mirel1test::SKnobBinding{html->getScrollModel(), 0.0f, 20.0f}));
      EXPECT_EQ(knobs_.stacks[2].back(), (mirel1test::SKnobBinding{html->getScrollModel(), 0.0f, 40.0f}));
      // The close control shows the main page again, the panel's knobs back.
      click(clickableAt(help, 1));
      EXPECT_EQ(shownCard(tutorialDeck()), 0);
      EXPECT_EQ(shownCard(pageDeck()), 0);
      ASSERT_EQ(knobDepth(1), 1u);
      ASSERT_EQ(knobDepth(2), 1u);
      // The angles identify the mappings: 380 is the panel's stitch width and 460 its stitch
      // length, so the panel has its knobs back and the help page's are gone.
      EXPECT_EQ(knobs_.stacks[1].back().angle, 380.0f);
      EXPECT_EQ(knobs_.stacks[2].back().angle, 460.0f);
    }
  });
}

}  // namespace
}  // namespace win_klv_test
