// The sewing window in the running program: the start-up into Sewing on the
// installed factory data, the screen on the headless display compared with its
// reviewed references on the UI's test data set (every picture a plain
// field of its name's colour). Each layout of the left information panel
// is shown by the pattern's parameters, published as their owners publish
// them: the narrow and the wide single-pattern layouts, the manual-segment
// and the length-control layouts. (The combination layout's strip is drawn
// where the preview's scrolling stands when the snapshot comes, which the
// run does not fix, so it has no reference picture yet.) The setting pages
// are shown by the page deck's model, each beside the narrow layout: the
// offset, the thread tension, the cutting space length and the darning
// length, the cutting space width, the balance, the needle and stitch plate
// page's three cards, the presser foot, the stitch width in the narrow and
// the wide class, the stitch length, the feed dog, the presser-foot pressure
// and the density and elongation. The information page is shown by the main
// page deck's model: its grid without length control, in combination mode,
// and its length-control grid with the manual function off and on. A user's
// way to the thread tension is touched: the info tab, the tension shortcut,
// a quarter turn of knob 1 and the return, with the tension the machine
// answers on both screens. The main page's
// keypad (a number typed), its memory menus of both modes and its list of
// stored patterns are reached by touches on the tabs and the menu, and so
// are the pages those menus and the combination controls open, with a
// combination stored on the way. Over the pages, the tutorial's text, its
// hourglass and the busy card.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "machine/miei/msg_mie_encoder_value_changed.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/variant.h"
#include "reference_screen.h"
#include "sewing_screen_run.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/sewing/uicsew/sew_control.h"
#include "ui/sewing/uicsew/sew_control_models.h"

namespace sewing_window_screens_test {
namespace {

using State = UICSew::CUICSewControl::EState;

// The first kit child of the thing that is a card deck.
UIF::CUIFCardDeck* deckIn(peg::PegThing* thing) {
  for (peg::PegThing* c = thing != nullptr ? thing->first() : nullptr; c != nullptr; c = c->next()) {
    if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(c)) return deck;
  }
  return nullptr;
}
UIF::CUIFWidget* firstCard(UIF::CUIFCardDeck* deck) {
  return deck != nullptr && deck->getCardCount() > 0 ? deck->getCard(0)->getWidget() : nullptr;
}
// The page deck under the root deck's and the tutorial deck's first cards.
UIF::CUIFCardDeck* pageDeck(peg::PegThing* root) { return deckIn(firstCard(deckIn(firstCard(deckIn(root))))); }

class SewingWindowScreens : public apptest::CSewingScreenRun {
 protected:
  // Up to the sewing screen with the generated window on it.
  void startAtTheGeneratedWindow() {
    runEntry();
    ASSERT_TRUE(capture_->has("******** Entering Sewing *********"));
    UICMirel1::CUISubAppSewing* app = sewingApp();
    ASSERT_NE(app, nullptr);
    ASSERT_NE(app->getWindow(), nullptr);
    letPeriodsPass(2);
    onWindowThread([&] { ASSERT_NE(app->getWindow()->getRootWidget(), nullptr); });
  }
  // The parameter as its owner publishes it, handled where the screen
  // takes it.
  void publish(PARI::CParameter* parameter) {
    onWindowThread([&] {
      PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
      (void)sender.send(PARI::TParameterConstPtr(parameter));
    });
    oxf::VirtualClock::drain();
    oxf::VirtualClock::advance(100);
  }
  template <class T>
  void publish(std::int32_t id, T value) {
    publish(new PARI::CParameter(id, new PARI::CVariant(value)));
  }
  void publishRange(std::int32_t id, float low, float high, float value = 0.0f) {
    publish(new PARI::CParameter(id, new PARI::CVariant(value), new PARI::CVariant(low), new PARI::CVariant(high)));
  }
  // The pattern's values beside those the layouts differ in: the needle
  // stops down, the feed dog is up, one repeat, no reverse asked for, the
  // needle at the middle, the recommended foot "1A", a length of 10 mm.
  void publishPatternValues() {
    publishRange(PARI::SEW_MACHINE_RANGE_X, -6.0f, 6.0f);
    publish(PARI::SEW_NEEDLE_STOP_POSITION_IS_UP, false);
    publish(PARI::VYX_FEED_DOG_IS_UP, true);
    publish(PARI::SEW_PATTERN_REPEAT_REMAINDER, 1);
    publish(PARI::SEW_COMBINATION_REPEAT_REMAINDER, 1);
    publish(PARI::SEW_SEGMENT_CHANGE, 1);
    publish(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, false);
    publish(PARI::SEW_COMBINATION_TEMPORARY_BREAK_AT_END, false);
    publishRange(PARI::SEW_OFFSET_X, -2.0f, 2.0f);
    publish(PARI::VYX_PRESSER_FOOT_RECOMMENDATION, std::string("1A"));
    publish(PARI::SEW_PATTERN_OVERALL_LENGTH, 10.0f);
    publish(PARI::SEW_SHOW_LENGTH_TYPE, 0);
  }
  // Up to the generated window with the pattern's values of a single
  // pattern without length control, manual function or tapering.
  void startWithASinglePattern() {
    startAtTheGeneratedWindow();
    publishPatternValues();
    publish(new PARI::CParameter(PARI::SEW_LENGTH_CONTROL_MODE));
    publish(PARI::SEW_MANUAL_IS_ACTIVE, false);
    publish(PARI::SEW_TAPERING_IS_ACTIVE, false);
    publish(PARI::SEW_MODE_IS_COMBINATION, false);
  }
  // The page deck (window thread).
  UIF::CUIFCardDeck* pages() { return pageDeck(sewingApp()->getWindow()->getRootWidget()); }
  // The sewing page shown again, as paging away and back does: every widget
  // of it takes the state of its model anew.
  void showTheSewingPageAgain() {
    onWindowThread([&] {
      ASSERT_NE(pages(), nullptr);
      pages()->getValueModel()->setValue(1.0f);
      pages()->getValueModel()->setValue(0.0f);
    });
    oxf::VirtualClock::advance(100);
  }
};

// What the pattern says, and the reference of the screen then.
struct SLayoutShown {
  const char* reference;
  bool combination;
  float footRange;
  // -1: the pattern has no length control.
  int lengthControlMode;
  bool manual;
};

TEST_F(SewingWindowScreens, EachLayoutOfTheLeftPanelLooksAsReviewed) {
  constexpr std::array<SLayoutShown, 4> layouts{{
      {"sewing_window_narrow.png", false, 5.0f, -1, false},
      {"sewing_window_wide.png", false, 9.0f, -1, false},
      {"sewing_window_manual_segment.png", false, 9.0f, 3, true},
      {"sewing_window_length_control.png", false, 9.0f, 3, false},
  }};
  startAtTheGeneratedWindow();
  publishPatternValues();
  for (const SLayoutShown& layout : layouts) {
    SCOPED_TRACE(layout.reference);
    publishRange(PARI::VYX_PRESSER_FOOT_WIDTH_RANGE, 0.0f, layout.footRange);
    if (layout.lengthControlMode < 0) {
      publish(new PARI::CParameter(PARI::SEW_LENGTH_CONTROL_MODE));
    } else {
      publish(PARI::SEW_LENGTH_CONTROL_MODE, layout.lengthControlMode);
    }
    publish(PARI::SEW_MANUAL_IS_ACTIVE, layout.manual);
    publish(PARI::SEW_TAPERING_IS_ACTIVE, false);
    publish(PARI::SEW_MODE_IS_COMBINATION, layout.combination);
    showTheSewingPageAgain();
    // The previews come to rest on the controller's snapshots.
    letPeriodsPass(3);
    apptest::expectScreenEquals(shownScreen(), layout.reference);
  }
}

// A view of the main sewing page: combination mode or not, the screen points
// touched from the practical patterns, and the reference of the screen then.
struct SMainViewShown {
  const char* reference;
  bool combination;
  std::vector<peg::PegPoint> touches;
};

TEST_F(SewingWindowScreens, TheMainPagesKeypadAndMemoryLookAsReviewed) {
  constexpr peg::PegPoint kByNumberTab{453, 248};
  constexpr peg::PegPoint kPersonalTab{453, 203};
  constexpr peg::PegPoint kPracticalTab{453, 23};
  constexpr peg::PegPoint kLoadPattern{365, 37};
  const std::vector<SMainViewShown> views{
      {"sewing_page_keypad.png", false, {kByNumberTab, {278, 77}, {334, 77}}},
      {"sewing_page_memory_single.png", false, {kPersonalTab}},
      {"sewing_page_memory_combination.png", true, {kPersonalTab}},
      {"sewing_page_memory_list.png", false, {kPersonalTab, kLoadPattern}},
  };
  startAtTheGeneratedWindow();
  publishPatternValues();
  for (const SMainViewShown& view : views) {
    SCOPED_TRACE(view.reference);
    touch(kPracticalTab);
    publish(PARI::SEW_MODE_IS_COMBINATION, view.combination);
    for (const peg::PegPoint& at : view.touches) touch(at);
    letPeriodsPass(3);
    apptest::expectScreenEquals(shownScreen(), view.reference);
    // Out of the keypad again (a second touch on its tab).
    if (view.touches.front().y == kByNumberTab.y) touch(kByNumberTab);
  }
}

// A setting page, the card of its own deck (the needle and stitch plate
// page's; -1 none, -2 none and the pattern a darning stitch), the presser
// foot's width range, and the reference of the screen.
struct SPageShown {
  const char* reference;
  int page;
  int innerCard;
  float footRange;
};

TEST_F(SewingWindowScreens, EachSettingPageLooksAsReviewed) {
  constexpr std::array<SPageShown, 16> shown{{
      {"sewing_window_offset.png", 4, -1, 5.0f},
      {"sewing_window_thread_tension.png", 5, -1, 5.0f},
      {"sewing_window_cutting_space_length.png", 8, -1, 5.0f},
      {"sewing_window_darning_length.png", 8, -2, 5.0f},
      {"sewing_window_cutting_space_width.png", 9, -1, 5.0f},
      {"sewing_window_balance.png", 12, -1, 5.0f},
      {"sewing_window_needle_overview.png", 6, 0, 5.0f},
      {"sewing_window_needle_list.png", 6, 1, 5.0f},
      {"sewing_window_stitch_plate_list.png", 6, 2, 5.0f},
      {"sewing_window_presser_foot.png", 7, -1, 5.0f},
      {"sewing_window_stitch_width_narrow.png", 10, -1, 5.0f},
      {"sewing_window_stitch_width_wide.png", 10, -1, 9.0f},
      {"sewing_window_stitch_length.png", 11, -1, 5.0f},
      {"sewing_window_feed_dog.png", 14, -1, 5.0f},
      {"sewing_window_presser_foot_pressure.png", 15, -1, 5.0f},
      {"sewing_window_density_elongation.png", 19, -1, 5.0f},
  }};
  startWithASinglePattern();
  // The width and length off their defaults, the needle and stitch plate
  // lists (the fitted ones the factory's, whose settings the machine
  // loads), the foot's alternatives, the pressure, density and elongation.
  const auto offDefault = [](std::int32_t id, PARI::CVariant* value, PARI::CVariant* fallback, PARI::CVariant* low,
                             PARI::CVariant* high) {
    auto* parameter = new PARI::CParameter(id, fallback, low, high);
    parameter->setTemp(value);
    return parameter;
  };
  const auto floats = [&](std::int32_t id, float value, float fallback, float low, float high) {
    return offDefault(id, new PARI::CVariant(value), new PARI::CVariant(fallback), new PARI::CVariant(low),
                      new PARI::CVariant(high));
  };
  publish(floats(PARI::SEW_SCALE_X, 0.25f, 0.5f, 0.0f, 1.0f));
  publish(floats(PARI::SEW_SCALE_Y, 0.6f, 0.5f, 0.0f, 1.0f));
  publish(new PARI::CParameter(PARI::VYX_NEEDLE_AVAILABLE_NAMES,
                               new PARI::CVariant(std::vector<std::string>{"70", "80", "STANDARD", "100", "110",
                                                                           "120", "130", "140", "150", "160"})));
  publish(PARI::VYX_NEEDLE_NAME, std::string("STANDARD"));
  publish(new PARI::CParameter(PARI::VYX_STITCH_PLATE_AVAILABLE_NAMES,
                               new PARI::CVariant(std::vector<std::string>{"straight", "STANDARD", "quilt"})));
  publish(PARI::VYX_STITCH_PLATE_NAME, std::string("STANDARD"));
  publish(PARI::VYX_PRESSER_FOOT_ALTERNATIVES, std::string("1A, 2A, 3, 20C"));
  publish(PARI::VYX_FEATURE_STRING_VALUE, std::string("2A"));
  publish(offDefault(PARI::VYX_PRESSER_FOOT_PRESSURE, new PARI::CVariant(60), new PARI::CVariant(50),
                     new PARI::CVariant(0), new PARI::CVariant(100)));
  publish(floats(PARI::SEW_STITCH_DENSITY, 0.45f, 0.4f, 0.2f, 1.0f));
  publish(floats(PARI::SEW_ELONGATION_SIZE_FACTOR, 1.25f, 1.0f, 1.0f, 3.0f));
  // The offset, the tension with an offset, the cutting space's length and
  // width and the balance off their defaults.
  publish(floats(PARI::SEW_OFFSET_X, 0.4f, 0.0f, -2.0f, 2.0f));
  publish(floats(PARI::SEW_THREAD_TENSION, 0.45f, 0.4f, 0.0f, 0.9f));
  publish(floats(PARI::SEW_THREAD_TENSION_OFFSET, -0.05f, 0.0f, -0.5f, 0.5f));
  publish(floats(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, 7.25f, 7.0f, 2.0f, 42.0f));
  publish(floats(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, 2.3f, 2.0f, 0.0f, 5.0f));
  publish(floats(PARI::SEW_BALANCE_Y, 0.05f, 0.0f, -1.0f, 1.0f));
  for (const SPageShown& page : shown) {
    SCOPED_TRACE(page.reference);
    publishRange(PARI::VYX_PRESSER_FOOT_WIDTH_RANGE, 0.0f, page.footRange);
    // A darning stitch has a darning length (inner card -2), another none.
    publish(page.innerCard == -2 ? floats(PARI::SEW_PATTERN_DARNING_LENGTH, 12.5f, 10.0f, 2.0f, 42.0f)
                                 : new PARI::CParameter(PARI::SEW_PATTERN_DARNING_LENGTH));
    publish(floats(PARI::SEW_SCALE_X, 0.25f, 0.5f, 0.0f, 1.0f));
    onWindowThread([&] {
      ASSERT_NE(pages(), nullptr);
      pages()->getValueModel()->setValue(static_cast<float>(page.page));
      if (page.innerCard < 0) return;
      // The page's own deck, after its left panel and return panel.
      peg::PegThing* card = pages()->getCard(static_cast<std::size_t>(page.page))->getWidget();
      UIF::CUIFCardDeck* inner = nullptr;
      for (peg::PegThing* c = card->first(); c != nullptr; c = c->next()) {
        if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(c)) inner = deck;
      }
      ASSERT_NE(inner, nullptr);
      inner->getValueModel()->setValue(static_cast<float>(page.innerCard));
    });
    letPeriodsPass(3);
    apptest::expectScreenEquals(shownScreen(), page.reference);
  }
}

// A view of the information page: the pattern's length-control mode (-1:
// none), the manual function, combination mode, and the reference.
struct SInformationShown {
  const char* reference;
  int lengthControlMode;
  bool manual;
  bool combination;
};

TEST_F(SewingWindowScreens, TheInformationPageLooksAsReviewed) {
  constexpr std::array<SInformationShown, 4> views{{
      {"sewing_window_information.png", -1, false, false},
      {"sewing_window_information_combination.png", -1, false, true},
      {"sewing_window_information_length_control.png", 1, false, false},
      {"sewing_window_information_manual.png", 1, true, false},
  }};
  startAtTheGeneratedWindow();
  publishPatternValues();
  publishRange(PARI::VYX_PRESSER_FOOT_WIDTH_RANGE, 0.0f, 9.0f);
  publish(PARI::SEW_TAPERING_IS_ACTIVE, false);
  // The functions the page shows, a size of three and the balance.
  for (const std::int32_t id : {PARI::SEW_PATTERN_MIRROR_HORIZONTAL, PARI::SEW_PATTERN_MIRROR_VERTICAL,
                                PARI::SEW_INSERT_SECURING_STITCHES, PARI::SEW_STITCH_COUNTER_IS_ACTIVE,
                                PARI::SEW_PERMANENT_REVERSE_ITERATION, PARI::SEW_LMS_IS_ACTIVE}) {
    publish(id, false);
  }
  publish(PARI::SEW_PATTERN_MIRROR_HORIZONTAL, true);
  for (const std::int32_t id : {PARI::SEW_PATTERN_REPEAT_COUNT, PARI::SEW_SKIP_STITCHES_COUNT,
                                PARI::SEW_COMBINATION_REPEAT_COUNT}) {
    auto* count = new PARI::CParameter(id, new PARI::CVariant(1), new PARI::CVariant(1), new PARI::CVariant(9));
    publish(count);
  }
  publish(new PARI::CParameter(PARI::SEW_PATTERN_SIBLING_INDEX, new PARI::CVariant(1), new PARI::CVariant(0),
                               new PARI::CVariant(2)));
  publishRange(PARI::SEW_THREAD_TENSION, 0.0f, 0.9f, 0.45f);
  publishRange(PARI::SEW_BALANCE_Y, -1.0f, 1.0f, 0.0f);
  publishRange(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, 0.0f, 5.0f, 2.0f);
  publishRange(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, 2.0f, 42.0f, 7.0f);
  publish(new PARI::CParameter(PARI::VYX_PRESSER_FOOT_PRESSURE, new PARI::CVariant(50), new PARI::CVariant(0),
                               new PARI::CVariant(100)));
  for (const SInformationShown& view : views) {
    SCOPED_TRACE(view.reference);
    if (view.lengthControlMode < 0) {
      publish(new PARI::CParameter(PARI::SEW_LENGTH_CONTROL_MODE));
    } else {
      publish(PARI::SEW_LENGTH_CONTROL_MODE, view.lengthControlMode);
    }
    publish(PARI::SEW_MANUAL_IS_ACTIVE, view.manual);
    publish(PARI::SEW_MODE_IS_COMBINATION, view.combination);
    onWindowThread([&] {
      ASSERT_NE(pages(), nullptr);
      pages()->getValueModel()->setValue(0.0f);
      UIF::CUIFCardDeck* views = deckIn(firstCard(pages()));
      ASSERT_NE(views, nullptr);
      views->getValueModel()->setValue(0.0f);
      views->getValueModel()->setValue(1.0f);
    });
    letPeriodsPass(3);
    apptest::expectScreenEquals(shownScreen(), view.reference);
  }
}

// The change requests of one parameter, kept on the thread that made it.
class CTensionRequests final : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
 public:
  CTensionRequests() { setParamFilter(PARI::SEW_THREAD_TENSION, true); }
  void onMessage(PARI::CMsgPARChangeParameter& message) override {
    values.push_back(message.getParameter()->getValue(PARI::TEMP, true)->getFloat());
  }
  std::vector<float> values;
};

// As a new user would: the info tab, the thread tension shortcut, a quarter
// turn of knob 1 (the machine answers the tension asked for), the return,
// each on the screen.
TEST_F(SewingWindowScreens, TheTensionChangedByKnobOnItsPageShowsOnTheInformationPage) {
  startWithASinglePattern();
  publishRange(PARI::VYX_PRESSER_FOOT_WIDTH_RANGE, 0.0f, 5.0f);
  const auto tension = [](float value) {
    auto* made = new PARI::CParameter(PARI::SEW_THREAD_TENSION, new PARI::CVariant(0.4f), new PARI::CVariant(0.0f),
                                      new PARI::CVariant(0.9f));
    made->setTempFloat(value);
    return made;
  };
  // The sewing controller holds the tension the screen shows: the knob's
  // turn is a step, which its owner adds to the value it holds.
  onWindowThread([] {
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender requester;
    (void)requester.sendFloat(PARI::SEW_THREAD_TENSION, 0.45f);
  });
  oxf::VirtualClock::drain();
  publish(tension(0.45f));
  const auto decks = [&] {
    std::pair<int, float> shown{-1, -1.0f};
    onWindowThread([&] {
      shown = {static_cast<int>(pages()->getValueModel()->getValue()),
               deckIn(firstCard(pages()))->getValueModel()->getValue()};
    });
    return shown;
  };
  touch({205, 135});
  EXPECT_EQ(decks(), (std::pair<int, float>{0, 1.0f}));
  touch({435, 51});
  EXPECT_EQ(decks(), (std::pair<int, float>{5, 1.0f}));
  std::unique_ptr<CTensionRequests> requests;
  std::unique_ptr<MIEI::CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedSender> knob;
  onWindowThread([&] {
    requests = std::make_unique<CTensionRequests>();
    knob = std::make_unique<MIEI::CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedSender>();
    // A quarter of the 32 ticks of a turn: 0.2 of the tension's 0.8 a turn.
    (void)knob->send(1, 8, 32);
  });
  oxf::VirtualClock::drain();
  oxf::VirtualClock::advance(100);
  onWindowThread([&] {
    ASSERT_EQ(requests->values.size(), 1u);
    EXPECT_NEAR(requests->values[0], 0.65f, 1e-5f);
    requests.reset();
    knob.reset();
  });
  publish(tension(0.65f));
  letPeriodsPass(3);
  apptest::expectScreenEquals(shownScreen(), "sewing_window_tension_by_knob.png");
  touch({203, 135});
  EXPECT_EQ(decks(), (std::pair<int, float>{0, 1.0f}));
  letPeriodsPass(3);
  apptest::expectScreenEquals(shownScreen(), "sewing_window_tension_on_information.png");
}

// The pages of the memory menus and the combination, on the way a sewer
// takes them from the sewing screen, each against its reference: in
// single-pattern mode the pattern save and delete lists; in combination
// mode, with two patterns added, the utility page (the information page's
// add shortcut), the edit page (the left panel's pattern-end control), the
// combination save page with its strip ready, storing (the save state the
// sewing control sets while it writes, shown as such) and stored, after
// which the strip returns to the main page by itself one tick later, and
// the load and delete lists that then list the stored combination.
TEST_F(SewingWindowScreens, TheMemoryAndCombinationPagesLookAsReviewedOnASewersWay) {
  constexpr peg::PegPoint kPersonalTab{453, 203};
  constexpr peg::PegPoint kClose{451, 241};
  constexpr peg::PegPoint kInformation{205, 135};
  constexpr peg::PegPoint kSaveControl{200, 34};
  startAtTheSewingScreen();
  UICSew::CUICSewControl* const sew = control();
  const auto page = [&] {
    float shown = -1.0f;
    onWindowThread([&] { shown = pages()->getValueModel()->getValue(); });
    return static_cast<int>(shown);
  };
  const auto opens = [&](const std::vector<peg::PegPoint>& touches, int expected, const char* reference) {
    SCOPED_TRACE(reference);
    for (const peg::PegPoint& at : touches) touch(at);
    letPeriodsPass(2);
    EXPECT_EQ(page(), expected);
    apptest::expectScreenEquals(shownScreen(), reference);
  };
  opens({kPersonalTab, {365, 103}}, 17, "sewing_window_pattern_save.png");
  touch(kClose);
  opens({{365, 169}}, 18, "sewing_window_pattern_delete.png");
  touch(kClose);
  touch(kModeSwitch);
  letPeriodsPass(2);
  ASSERT_EQ(sew->getState(), State::eSelectOrRemovePattern);
  // Two patterns from the practical tab.
  touch({453, 23});
  for (const int key : {1, 2}) {
    touch(keyCentre(key));
    letPeriodsPass(2);
  }
  opens({kInformation, {323, 51}}, 13, "sewing_window_combination_utility.png");
  touch(kInformation);
  touch({203, 135});
  opens({{30, 204}}, 1, "sewing_window_combination_edit.png");
  touch(kInformation);
  opens({kPersonalTab, {365, 169}}, 16, "sewing_window_combination_save.png");
  ASSERT_EQ(sew->getState(), State::eSaveCombi);
  // The strip in the states the sewing control sets while it writes and
  // once it has written (there the control that returns is held for the
  // picture: it would click itself at the next tick).
  const auto showSaveState = [&](float state, const char* reference) {
    SCOPED_TRACE(reference);
    onWindowThread([&] {
      sew->getModelSaveProgress()->setValue(state);
      peg::PegThing* card = pages()->getCard(16)->getWidget();
      peg::PegThing* strip = nullptr;
      for (peg::PegThing* c = card->first(); c != nullptr; c = c->next()) {
        if (dynamic_cast<UIF::CUIFCardDeck*>(c) != nullptr) strip = c;
      }
      ASSERT_NE(strip, nullptr);
      auto* stored = dynamic_cast<UIF::CUIFWidget*>(
          static_cast<UIF::CUIFCardDeck*>(strip)->getCard(2)->getWidget()->first());
      ASSERT_NE(stored, nullptr);
      stored->stopTimedAction();
    });
    letPeriodsPass(1);
    EXPECT_EQ(page(), 16);
    apptest::expectScreenEquals(shownScreen(), reference);
  };
  showSaveState(1.0f, "sewing_window_combination_save_storing.png");
  showSaveState(2.0f, "sewing_window_combination_save_stored.png");
  onWindowThread([&] { sew->getModelSaveProgress()->setValue(0.0f); });
  // The save itself: stored, and the main page again without a touch.
  touch(kSaveControl);
  EXPECT_FLOAT_EQ(sew->getModelSaveProgress()->getValue(), 2.0f);
  letPeriodsPass(1);
  EXPECT_EQ(page(), 0);
  EXPECT_EQ(sew->getState(), State::eSelectOrRemovePattern);
  opens({{365, 103}}, 2, "sewing_window_combination_load.png");
  EXPECT_EQ(sew->getCombinationsCatalog()->getMax(), 0.0f) << "one stored combination";
  touch(kClose);
  opens({{365, 235}}, 3, "sewing_window_combination_delete.png");
  touch(kClose);
  EXPECT_EQ(page(), 0);
}

// The cards over the pages: the tutorial's text ("sewing.htm" of the test
// data set, at its top) and its hourglass, shown for a tick before the
// text, held here for the picture; the busy card while the setup runs over
// the sewing mode; and the page left under them after both.
TEST_F(SewingWindowScreens, TheTutorialItsHourglassAndTheBusyCardLookAsReviewed) {
  startWithASinglePattern();
  publishRange(PARI::VYX_PRESSER_FOOT_WIDTH_RANGE, 0.0f, 5.0f);
  UICSew::CUICSewControl* const sew = control();
  ASSERT_NE(sew, nullptr);
  onWindowThread([&] {
    pages()->getValueModel()->setValue(10.0f);
    sew->getModelTutorialIsActive()->setValue(1.0f);
  });
  letPeriodsPass(3);
  apptest::expectScreenEquals(shownScreen(), "sewing_window_tutorial.png");
  onWindowThread([&] {
    // The tutorial deck's card 1 holds the content deck: hourglass, text.
    UIF::CUIFCardDeck* tutorial = deckIn(firstCard(deckIn(sewingApp()->getWindow()->getRootWidget())));
    ASSERT_NE(tutorial, nullptr);
    UIF::CUIFCardDeck* content = deckIn(tutorial->getCard(1)->getWidget());
    ASSERT_NE(content, nullptr);
    content->getValueModel()->setValue(0.0f);
  });
  letPeriodsPass(1);
  apptest::expectScreenEquals(shownScreen(), "sewing_window_tutorial_hourglass.png");
  onWindowThread([&] { sew->getModelTutorialIsActive()->setValue(0.0f); });
  onWindowThread([&] { sewingApp()->getModelScreenHidden()->setValue(1.0f); });
  letPeriodsPass(2);
  apptest::expectScreenEquals(shownScreen(), "sewing_window_busy.png");
  onWindowThread([&] { sewingApp()->getModelScreenHidden()->setValue(0.0f); });
  letPeriodsPass(3);
  float page = -1.0f;
  bool screens = false;
  onWindowThread([&] {
    page = pages()->getValueModel()->getValue();
    UIF::CUIFCardDeck* root = deckIn(sewingApp()->getWindow()->getRootWidget());
    screens = root->getCurrentCard() == root->getCard(0);
  });
  EXPECT_EQ(page, 10.0f) << "the page left under both";
  EXPECT_TRUE(screens) << "the busy card gone";
}

}  // namespace
}  // namespace sewing_window_screens_test
