// The sewing window's information page over a sewing sub-application on the
// screen thread: the grid by the length-control feature and tapering, the
// decks by combination mode, the radio column by the manual function and the
// length-control mode, the size picture, the long press of a counting button,
// the length control's recording off before its page (in that order), the
// favourite functions while shown, and every shortcut and return with the
// card it shows.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/parameter_set.h"
#include "parameters/pari/variant.h"
#include "platform/peg/peg_message.h"
#include "ui/framework/uif/clickable.h"
#include "ui/util/uicutil/favorite_function.h"
#include "ui/windows/sewing/sewing_window_fixture.h"

namespace info_page_test {
namespace {

using sewingtest::CUIFCardDeck;
using sewingtest::CUIFWidget;
using sewingtest::SewingPages;
using sewingtest::backgroundOf;
using sewingtest::cardOf;
using sewingtest::childrenOf;
using sewingtest::shownCard;

// What the page's decks and controls are, by their kit children's numbers.
constexpr std::size_t kFeatureDeck = 1;
// Children of the grid without the length-control feature.
constexpr std::size_t kLongStitch = 2;
constexpr std::size_t kSecuringDeck = 5;
constexpr std::size_t kRepeatDeck = 6;
constexpr std::size_t kCombinationDeck = 9;
constexpr std::size_t kCounterDeck = 11;
constexpr std::size_t kPatternSize = 12;
// Children of the card with it, and of its grid.
constexpr std::size_t kManualDeck = 1;
constexpr std::size_t kRadioColumn = 0;
constexpr std::size_t kLengthDeck = 8;

class InformationPage : public SewingPages {
 protected:
  // The information page shown (window thread).
  void showInformation() {
    show(0);
    mainPageDeck()->getValueModel()->setValue(1.0f);
    settleKit();
  }
  peg::PegThing* page() { return cardOf(mainPageDeck(), 1); }
  // The widget at the path of kit children below the thing (window thread).
  static CUIFWidget* below(peg::PegThing* thing, std::initializer_list<std::size_t> path) {
    for (const std::size_t i : path) {
      if (thing == nullptr) return nullptr;
      const std::vector<peg::PegThing*> children = childrenOf(thing);
      thing = i < children.size() ? children[i] : nullptr;
    }
    return dynamic_cast<CUIFWidget*>(thing);
  }
  CUIFCardDeck* features() { return dynamic_cast<CUIFCardDeck*>(below(page(), {kFeatureDeck})); }
  // The shown card of the feature deck, and a widget on it.
  CUIFWidget* onGrid(std::size_t feature, std::initializer_list<std::size_t> path) {
    return below(cardOf(features(), feature), path);
  }
  CUIFWidget* onLengthGrid(std::initializer_list<std::size_t> path) {
    auto* manual = dynamic_cast<CUIFCardDeck*>(onGrid(1, {kManualDeck}));
    return below(cardOf(manual, 1), path);
  }
  static CUIFWidget* shownOf(CUIFWidget* deck) {
    auto* cards = dynamic_cast<CUIFCardDeck*>(deck);
    return cards != nullptr && cards->getCurrentCard() != nullptr ? cards->getCurrentCard()->getWidget() : nullptr;
  }
  static int shownOfDeck(CUIFWidget* deck) { return shownCard(dynamic_cast<CUIFCardDeck*>(deck)); }

  // A pattern with or without the length-control feature (parameter 82
  // with the mode or without a value), the manual function and tapering.
  void publishPattern(std::optional<std::int32_t> mode, bool manual, bool tapering, bool combination = false) {
    publishNarrowSinglePattern();
    publish(mode ? new PARI::CParameter(PARI::SEW_LENGTH_CONTROL_MODE, new PARI::CVariant(*mode))
                 : new PARI::CParameter(PARI::SEW_LENGTH_CONTROL_MODE));
    publish(PARI::SEW_MANUAL_IS_ACTIVE, manual);
    publish(PARI::SEW_TAPERING_IS_ACTIVE, tapering);
    publish(PARI::SEW_MODE_IS_COMBINATION, combination);
    publishFunctions();
  }
  // The functions' parameters with values, so that their controls show.
  void publishFunctions() {
    if (functionsPublished_) return;
    functionsPublished_ = true;
    for (const std::int32_t id : {PARI::SEW_PATTERN_MIRROR_HORIZONTAL, PARI::SEW_PATTERN_MIRROR_VERTICAL,
                                  PARI::SEW_INSERT_SECURING_STITCHES, PARI::SEW_STITCH_COUNTER_IS_ACTIVE,
                                  PARI::SEW_PERMANENT_REVERSE_ITERATION}) {
      publish(id, false);
    }
    publishLong(PARI::SEW_PATTERN_REPEAT_COUNT, 1, 1, 1, 9);
    publishLong(PARI::SEW_SKIP_STITCHES_COUNT, 1, 1, 1, 9);
    publishLong(PARI::SEW_COMBINATION_REPEAT_COUNT, 1, 1, 1, 9);
    publish(PARI::SEW_PATTERN_REPEAT_REMAINDER, 1);
    publishFloat(PARI::SEW_THREAD_TENSION, 0.4f, 0.4f, 0.0f, 0.9f);
    publishFloat(PARI::SEW_OFFSET_X, 0.0f, 0.0f, -2.0f, 2.0f);
    publishFloat(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, 2.0f, 2.0f, 0.0f, 5.0f);
    publishFloat(PARI::SEW_BALANCE_Y, 0.0f, 0.0f, -1.0f, 1.0f);
    publishLong(PARI::VYX_PRESSER_FOOT_PRESSURE, 50, 50, 0, 100);
    publish(PARI::VYX_PRESSER_FOOT_RECOMMENDATION, std::string("1A"));
  }
  bool functionsPublished_ = false;
  void publishLong(std::int32_t id, std::int32_t value, std::int32_t fallback, std::int32_t low, std::int32_t high) {
    auto* made = new PARI::CParameter(id, new PARI::CVariant(fallback), new PARI::CVariant(low),
                                      new PARI::CVariant(high));
    made->setTempLong(value);
    publish(made);
  }
  // A press on the control and its release after the ticks (window thread).
  void hold(CUIFWidget* control, int ticks) {
    peg::PegMessage down(peg::eMsgLButtonDown, control);
    down.point = {static_cast<std::int16_t>(control->real().left + 5), static_cast<std::int16_t>(control->real().top + 5)};
    (void)control->handleMessage(down);
    settleKit();
    tick(ticks);
    peg::PegMessage up(peg::eMsgLButtonUp, control);
    up.point = down.point;
    (void)control->handleMessage(up);
    settleKit();
  }
};

// The picture a card of the radio column marks: the y of its RADIO_ON, -1
// for none, also when no card shows (window thread).
int markedRow(CUIFWidget* card) {
  int marked = -1;
  if (card == nullptr) return -1;
  for (peg::PegThing* radio : childrenOf(card)) {
    auto* mark = dynamic_cast<CUIFWidget*>(radio);
    if (backgroundOf(mark, 0) == "RADIO_ON") marked = mark->real().top - card->real().top;
  }
  return marked;
}

TEST_F(InformationPage, TheGridFollowsTheLengthControlFeatureAndTaperingHidesTheLengthControlGrid) {
  struct SCase {
    const char* what;
    std::optional<std::int32_t> mode;
    bool manual;
    bool tapering;
    int feature;
    // The manual deck's card, -1: not asked.
    int manualCard;
  };
  const std::array<SCase, 5> cases{{
      {"no length control", std::nullopt, false, false, 0, -1},
      {"length control", 1, false, false, 1, 1},
      {"length control, manual on", 1, true, false, 1, 1},
      {"length control, tapering", 1, false, true, 1, 0},
      {"no length control again", std::nullopt, false, true, 0, -1},
  }};
  build();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    publishPattern(c.mode, c.manual, c.tapering);
    ui_->run([&] {
      showInformation();
      EXPECT_EQ(shownCard(features()), c.feature);
      if (c.manualCard >= 0) {
        // Tapering: the deck's empty card, so no card at all.
        EXPECT_EQ(shownOfDeck(onGrid(1, {kManualDeck})), c.manualCard == 0 ? -1 : c.manualCard);
        EXPECT_EQ(cardOf(dynamic_cast<CUIFCardDeck*>(onGrid(1, {kManualDeck})), 1)->isShown(), c.manualCard == 1);
      }
    });
  }
}

TEST_F(InformationPage, InCombinationModeTheDeleteAddAndCombinationRepeatTakeThePlacesAndTheCounterGoes) {
  publishPattern(std::nullopt, false, false);
  build();
  for (const bool combination : {false, true, false}) {
    SCOPED_TRACE(combination);
    publish(PARI::SEW_MODE_IS_COMBINATION, combination);
    ui_->run([&] {
      showInformation();
      const int card = combination ? 1 : 0;
      for (const std::size_t deck : {kSecuringDeck, kRepeatDeck}) {
        EXPECT_EQ(shownOfDeck(onGrid(0, {deck})), card) << deck;
      }
      // An empty card is not shown: the place stays empty.
      EXPECT_EQ(shownOfDeck(onGrid(0, {kCombinationDeck})), combination ? 1 : -1);
      EXPECT_EQ(shownOfDeck(onGrid(0, {kCounterDeck})), combination ? -1 : 0);
    });
  }
}

TEST_F(InformationPage, TheRadioColumnMarksTheManualRowElseTheRowOfTheLengthControlMode) {
  struct SCase {
    const char* what;
    std::int32_t mode;
    bool manual;
    int marked;
  };
  constexpr std::array<SCase, 7> cases{{
      {"manual on", 5, true, 115},
      {"mode 1: length", 1, false, 58},
      {"mode 5: recording", 5, false, 1},
      {"mode 2: counter", 2, false, 172},
      {"mode 3: counter", 3, false, 172},
      {"mode 200: none", 200, false, -1},
      {"mode 7: none", 7, false, -1},
  }};
  build();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    publishPattern(c.mode, c.manual, false);
    ui_->run([&] {
      showInformation();
      CUIFWidget* card = shownOf(onLengthGrid({kRadioColumn}));
      if (!c.manual) card = shownOf(below(card, {0}));
      EXPECT_EQ(markedRow(card), c.marked);
    });
  }
}

TEST_F(InformationPage, TheSizePictureShowsTwoOrThreeSizesWithTheCurrentOne) {
  struct SCase {
    std::int32_t sizes;
    std::int32_t size;
    const char* picture;
  };
  constexpr std::array<SCase, 4> cases{{
      {2, 0, "PATTERNSIZE12"}, {2, 1, "PATTERNSIZE22"}, {3, 1, "PATTERNSIZE23"}, {3, 2, "PATTERNSIZE33"}}};
  publishPattern(std::nullopt, false, false);
  build();
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.picture));
    publishLong(PARI::SEW_PATTERN_SIBLING_INDEX, c.size, 0, 0, c.sizes - 1);
    ui_->run([&] {
      showInformation();
      CUIFWidget* sizes = below(onGrid(0, {kPatternSize}), {0});
      EXPECT_EQ(shownOfDeck(sizes), c.sizes - 2);
      CUIFWidget* picture = shownOf(below(shownOf(sizes), {0}));
      ASSERT_NE(picture, nullptr);
      EXPECT_EQ(backgroundOf(picture, 0), c.picture);
    });
  }
}

// A counting button acts as it is pressed; held for 10 ticks it asks for
// its default, and its release asks for nothing more.
TEST_F(InformationPage, ALongPressOnACountingButtonEndsAtTheDefaultAndAShortOneCountsWithWrap) {
  struct SCase {
    const char* what;
    std::size_t control;
    std::int32_t id;
    std::int32_t value;
    int ticks;
    std::vector<float> sent;
  };
  const std::array<SCase, 4> cases{{
      {"repeat held", kRepeatDeck, PARI::SEW_PATTERN_REPEAT_COUNT, 3, 10, {4.0f, 1.0f}},
      {"repeat short at the maximum", kRepeatDeck, PARI::SEW_PATTERN_REPEAT_COUNT, 9, 9, {1.0f}},
      {"long stitch held", kLongStitch, PARI::SEW_SKIP_STITCHES_COUNT, 2, 12, {3.0f, 1.0f}},
      {"long stitch short", kLongStitch, PARI::SEW_SKIP_STITCHES_COUNT, 2, 1, {3.0f}},
  }};
  publishPattern(std::nullopt, false, false);
  build();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    publishLong(c.id, c.value, 1, 1, 9);
    CUIFWidget* control = nullptr;
    ui_->run([&] {
      showInformation();
      control = onGrid(0, {c.control});
      if (c.control == kRepeatDeck) control = below(shownOf(control), {0});
      ASSERT_NE(control, nullptr);
    });
    if (control == nullptr) continue;
    EXPECT_EQ(floatsOf(requestsOf(c.id, [&] { hold(control, c.ticks); })), c.sent);
  }
}

// With the manual function on the length control switches the recording
// off, then opens the cutting and darning length page; in the modes 1, 5
// and 200 its variants do the same.
TEST_F(InformationPage, EveryVariantOfTheLengthControlSwitchesTheRecordingOffAndOpensItsPage) {
  struct SCase {
    const char* what;
    std::int32_t mode;
    bool manual;
  };
  constexpr std::array<SCase, 4> cases{{
      {"manual on", 1, true}, {"mode 1", 1, false}, {"mode 5", 5, false}, {"mode 200", 200, false}}};
  build();
  publish(PARI::SEW_LMS_IS_ACTIVE, true);
  publish(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, 7.0f);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    publishPattern(c.mode, c.manual, false);
    UIF::CUIFClickable* length = nullptr;
    std::vector<float> pagesSeen;
    ui_->run([&] {
      showInformation();
      CUIFWidget* at = shownOf(onLengthGrid({kLengthDeck}));
      // Down to the button of the variant shown.
      while (at != nullptr && dynamic_cast<UIF::CUIFClickable*>(at) == nullptr) {
        CUIFWidget* inner = shownOf(below(at, {0}));
        at = inner != nullptr ? inner : below(at, {0});
      }
      length = dynamic_cast<UIF::CUIFClickable*>(at);
      ASSERT_NE(length, nullptr);
    });
    if (length == nullptr) continue;
    EXPECT_EQ(floatsOf(requestsOf(PARI::SEW_LMS_IS_ACTIVE, [&] { length->click(); })), std::vector<float>{0.0f});
    ui_->run([&] { EXPECT_EQ(shownCard(pageDeck()), 8); });
  }
}

// What a click asks for and when it changes the page: the recording's
// change request and a mark (a change request of the stitch counter) sent
// as the page deck's model changes, in the order one receiver hears them.
class COrderedRequests final : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                               public UIF::CUIFModelCB {
 public:
  static constexpr std::int32_t kMark = PARI::SEW_STITCH_COUNTER_IS_ACTIVE;
  explicit COrderedRequests(UIF::CUIFValueModel* pages) : pages_(pages) {
    setParamFilter(PARI::SEW_LMS_IS_ACTIVE, true);
    setParamFilter(kMark, true);
    pages_->addCallback(this);
  }
  ~COrderedRequests() override { pages_->removeCallback(this); }
  void onModelChanged() override {
    (void)PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender().sendBool(kMark, true);
  }
  void onMessage(PARI::CMsgPARChangeParameter& message) override { ids.push_back(message.getParameter()->getId()); }
  std::vector<std::int32_t> ids;

 private:
  UIF::CUIFValueModel* pages_;
};

TEST_F(InformationPage, TheRecordingIsAskedOffBeforeThePageChanges) {
  build();
  publish(PARI::SEW_LMS_IS_ACTIVE, true);
  publishPattern(1, true, false);
  std::unique_ptr<COrderedRequests> heard;
  ui_->run([&] {
    showInformation();
    heard = std::make_unique<COrderedRequests>(pageDeck()->getValueModel());
    auto* length = dynamic_cast<UIF::CUIFClickable*>(below(shownOf(onLengthGrid({kLengthDeck})), {0}));
    ASSERT_NE(length, nullptr);
    length->click();
    settleKit();
  });
  oxf::VirtualClock::drain();
  ui_->run([&] {
    EXPECT_EQ(heard->ids, (std::vector<std::int32_t>{PARI::SEW_LMS_IS_ACTIVE, COrderedRequests::kMark}));
    heard.reset();
  });
}

// The favourite functions are the controls on the screen: registered as
// they show, gone as they hide, and the key clicks the one shown.
TEST_F(InformationPage, TheFavouriteFunctionsAreRegisteredWhileTheirControlsShow) {
  std::unique_ptr<UICUtil::CUIFavoriteFunction> registry;
  ui_->run([&] {
    PARI::CRwParamSet settings;
    registry = std::make_unique<UICUtil::CUIFavoriteFunction>(settings);
  });
  publishPattern(std::nullopt, false, false);
  build();
  ui_->run([&] {
    EXPECT_EQ(registry->getRegistrationCount(), 0u);
    showInformation();
    // The mirror up-down, the long stitch and the balance.
    EXPECT_EQ(registry->getRegistrationCount(), 3u);
    UICUtil::CUIFavoriteFunction::invokeFavorite(9);
    settleKit();
    EXPECT_EQ(shownCard(pageDeck()), 12);
    EXPECT_EQ(registry->getRegistrationCount(), 0u);
  });
  publishPattern(1, false, false);
  ui_->run([&] {
    showInformation();
    EXPECT_EQ(registry->getRegistrationCount(), 1u);
    mainPageDeck()->getValueModel()->setValue(0.0f);
    settleKit();
    EXPECT_EQ(registry->getRegistrationCount(), 0u);
  });
  ui_->run([&] {
    window_->destroyWidgets();
    settleKit();
    registry.reset();
  });
}

// The first shown clickable below the thing with the help page, or in a
// widget with it (window thread).
UIF::CUIFClickable* shownWithHelp(peg::PegThing* thing, const std::string& help, bool inHelped = false) {
  for (peg::PegThing* c : childrenOf(thing)) {
    auto* widget = dynamic_cast<CUIFWidget*>(c);
    if (widget == nullptr || !widget->isShown()) continue;
    const bool helped = inHelped || (widget->getHelpPage() != nullptr && help == widget->getHelpPage());
    auto* control = dynamic_cast<UIF::CUIFClickable*>(c);
    if (control != nullptr && helped) return control;
    if (UIF::CUIFClickable* inner = shownWithHelp(c, help, helped)) return inner;
  }
  return nullptr;
}

// Every shortcut and return of the page: the control touched (by its help
// page, the combination repeat's by its panel's) and the card of the deck
// it shows.
TEST_F(InformationPage, EveryShortcutAndTheReturnShowTheirCard) {
  struct SCase {
    std::optional<std::int32_t> mode;
    bool manual;
    bool combination;
    const char* help;
    bool mainPageDeck;
    int card;
  };
  const std::array<SCase, 25> cases{{
      {std::nullopt, false, false, "w0230", false, 5},
      {std::nullopt, false, false, "w0236", false, 7},
      {std::nullopt, false, false, "w0226", false, 6},
      {std::nullopt, false, false, "w4876", false, 4},
      {std::nullopt, false, false, "w0227", false, 12},
      {std::nullopt, false, false, "w4570", false, 15},
      {std::nullopt, false, false, "w4861", true, 0},
      {std::nullopt, false, true, "w4886", false, 13},
      {std::nullopt, false, true, "w4887", false, 1},
      {1, false, false, "w0236", false, 7},
      {1, false, false, "w4570", false, 15},
      {1, false, false, "w0226", false, 6},
      {1, false, false, "w4605", false, 9},
      {1, false, false, "w0227", false, 12},
      {1, false, false, "w4861", true, 0},
      // The offset shares its help page with the tension here: the tension
      // comes first.
      {1, false, false, "w0230", false, 5},
      {1, false, false, "w0230", false, 4},
      {1, false, false, "w0286", false, 8},
      {5, false, false, "w0286", false, 8},
      {200, false, false, "w0286", false, 8},
      {1, true, false, "w0286", false, 8},
      // The controls that only set a parameter stay on the page.
      {1, true, false, "w0232", false, 0},
      {1, true, false, "w4931", false, 0},
      {std::nullopt, false, false, "w0239", false, 0},
      {std::nullopt, false, false, "w4569", false, 0},
  }};
  build();
  for (const SCase& c : cases) {
    const std::string what = std::string(c.help) + (c.mode ? " mode " + std::to_string(*c.mode) : "") +
                             (c.manual ? " manual" : "") + (c.combination ? " combination" : "");
    publishPattern(c.mode, c.manual, false, c.combination);
    ui_->run([&] {
      showInformation();
      // The offset of the length-control grid: in the grid.
      const bool gridOffset = c.mode && c.card == 4;
      UIF::CUIFClickable* control = shownWithHelp(gridOffset ? onGrid(1, {kManualDeck}) : page(), c.help);
      ASSERT_NE(control, nullptr) << what;
      control->click();
      settleKit();
      if (c.mainPageDeck) {
        EXPECT_EQ(shownCard(mainPageDeck()), c.card) << what;
        EXPECT_EQ(shownCard(pageDeck()), 0) << what;
      } else {
        EXPECT_EQ(shownCard(pageDeck()), c.card) << what;
        EXPECT_EQ(shownCard(mainPageDeck()), 1) << what;
      }
    });
  }
}

}  // namespace
}  // namespace info_page_test
