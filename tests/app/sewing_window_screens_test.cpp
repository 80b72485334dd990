// The generated sewing window in the running program: the start-up into
// Sewing on the installed factory data with the generated window in place
// of the stand-in, the screen on the headless display compared with its
// reviewed references on the UI's test data set (every picture a plain
// field of its name's colour). Each layout of the left information panel
// is shown by the pattern's parameters, published as their owners publish
// them: the narrow and the wide single-pattern layouts, the manual-segment
// and the length-control layouts. (The combination layout's strip is drawn
// where the preview's scrolling stands when the snapshot comes, which the
// run does not fix, so it has no reference picture yet.)
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/variant.h"
#include "reference_screen.h"
#include "sewing_screen_run.h"
#include "support/environment_kept.h"
#include "ui/framework/uif/card_deck.h"

namespace {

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
  void SetUp() override {
    generated_.set(UICMirel1::CUISubAppSewing::kWindowVariable, UICMirel1::CUISubAppSewing::kGenerated);
    CSewingScreenRun::SetUp();
  }

  // Up to the sewing screen with the generated window on it.
  void startAtTheGeneratedWindow() {
    runEntry();
    ASSERT_TRUE(capture_->has("******** Entering Sewing *********"));
    UICMirel1::CUISubAppSewing* app = sewingApp();
    ASSERT_NE(app, nullptr);
    ASSERT_EQ(app->getWindow(), nullptr) << "the stand-in is shown";
    ASSERT_NE(app->getGeneratedWindow(), nullptr);
    letPeriodsPass(2);
    onWindowThread([&] { ASSERT_NE(app->getGeneratedWindow()->getRootWidget(), nullptr); });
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
  // The sewing page shown again, as paging away and back does: every widget
  // of it takes the state of its model anew.
  void showTheSewingPageAgain() {
    onWindowThread([&] {
      UIF::CUIFCardDeck* pages = pageDeck(sewingApp()->getGeneratedWindow()->getRootWidget());
      ASSERT_NE(pages, nullptr);
      pages->getValueModel()->setValue(1.0f);
      pages->getValueModel()->setValue(0.0f);
    });
    oxf::VirtualClock::advance(100);
  }

 private:
  vyxtest::CEnvironmentKept generated_;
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
  // The pattern's values beside those the layouts differ in: the needle
  // stops down, the feed dog is up, one repeat, no reverse asked for, the
  // needle at the middle, the recommended foot "1A", a length of 10 mm.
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

}  // namespace
