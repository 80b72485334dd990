// The sewing window's setting pages that put both knobs on their setting
// (thread tension, cutting space length and darning length, cutting space
// width, balance) and the offset page: the knob bindings on top of the left
// panel's and what a turn of them is worth, none for a setting without a
// value, the cutting space length's knobs 5 ticks after the page shows and
// a darning stitch's knobs 5 ticks after it turns up, the texts of the
// values, the tension's picture by its distance from the default, the
// balance's preview, the offset's callout at its minimum and a drag along
// the offset's strip and past its ends.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "platform/peg/peg_message.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/util/uicutil/manual_increment_encoder.h"
#include "ui/windows/sewing/sewing_window_fixture.h"

namespace knob_pages_test {
namespace {

using sewingtest::CUIFCardDeck;
using sewingtest::CUIFWidget;
using sewingtest::SewingPages;
using sewingtest::backgroundOf;
using sewingtest::cardOf;
using sewingtest::childrenOf;
using sewingtest::shownCard;

using mirel1test::SKnobBinding;

class KnobPages : public SewingPages {
 protected:
  // The text the widget's model shows (window thread).
  static std::string textOf(CUIFWidget* widget) {
    if (widget == nullptr || widget->getModel() == nullptr) return "<none>";
    UIF::IUIFTextProvider* text = widget->getModel()->getTextProvider();
    return text != nullptr && text->getText() != nullptr ? text->getText() : "";
  }
  // The left panel's bindings: knob 1 on the stitch width, knob 2 on the
  // stitch length (window thread).
  std::vector<SKnobBinding> leftPanels(std::int32_t knob) {
    return {knob == 1 ? SKnobBinding{window_->getParameter(PARI::SEW_SCALE_X), 380.0f, 0.0f}
                      : SKnobBinding{window_->getParameter(PARI::SEW_SCALE_Y), 460.0f, 0.0f}};
  }
};

// What a full turn of a binding changes, as the knobs' encoder reckons it.
float perTurn(const SKnobBinding& binding) {
  UICUtil::CUIManualIncrementEncoder::CActionIncrementValue turn(binding.model, binding.angle, binding.step);
  return turn.getValuePerRotation();
}

TEST_F(KnobPages, WhileThePageShowsBothKnobsChangeItsSettingOnTopOfTheLeftPanelsAndLeavingGivesThemBack) {
  struct SCase {
    const char* what;
    std::int32_t card;
    std::int32_t id;
    // The ticks after which the page maps the knobs.
    int ticks;
    float turn;
  };
  constexpr std::array<SCase, 5> cases{{
      {"thread tension", 5, PARI::SEW_THREAD_TENSION, 0, 0.8f},
      {"cutting space length", 8, PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, 5, 16.0f},
      {"darning length", 8, PARI::SEW_PATTERN_DARNING_LENGTH, 5, 16.0f},
      {"cutting space width", 9, PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, 0, 3.2f},
      {"balance", 12, PARI::SEW_BALANCE_Y, 0, 0.32f},
  }};
  publishNarrowSinglePattern();
  publishFloat(PARI::SEW_SCALE_X, 0.5f, 0.4f, 0.0f, 1.0f);
  publishFloat(PARI::SEW_SCALE_Y, 0.5f, 0.4f, 0.0f, 1.0f);
  publishFloat(PARI::SEW_THREAD_TENSION, 0.4f, 0.4f, 0.0f, 0.9f);
  publishFloat(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, 7.0f, 7.0f, 2.0f, 42.0f);
  publishFloat(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, 2.0f, 2.0f, 0.0f, 5.0f);
  publishFloat(PARI::SEW_BALANCE_Y, 0.0f, 0.0f, -1.0f, 1.0f);
  build();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The darning length makes the pattern a darning stitch.
    if (c.id == PARI::SEW_PATTERN_DARNING_LENGTH) publishFloat(c.id, 10.0f, 10.0f, 2.0f, 42.0f);
    ui_->run([&] {
      show(c.card);
      tick(c.ticks);
      for (const std::int32_t knob : {1, 2}) {
        std::vector<SKnobBinding> expected = leftPanels(knob);
        expected.push_back({window_->getParameter(c.id), 0.0f, knobs_.stacks[knob].back().step});
        EXPECT_EQ(knobs_.stacks[knob], expected) << c.what << " knob " << knob;
        EXPECT_FLOAT_EQ(perTurn(knobs_.stacks[knob].back()), c.turn) << c.what;
      }
      show(0);
      EXPECT_EQ(knobs_.stacks[1], leftPanels(1)) << c.what;
      EXPECT_EQ(knobs_.stacks[2], leftPanels(2)) << c.what;
    });
  }
}

// A setting without a value shows no knob picture: it pushes nothing, and
// the knobs keep the left panel's bindings.
TEST_F(KnobPages, ASettingWithoutAValuePushesNoKnobAndLeavesTheStacksBalanced) {
  publishNarrowSinglePattern();
  publishFloat(PARI::SEW_SCALE_X, 0.5f, 0.4f, 0.0f, 1.0f);
  publishFloat(PARI::SEW_SCALE_Y, 0.5f, 0.4f, 0.0f, 1.0f);
  build();
  for (const std::int32_t card : {5, 9, 5}) {
    SCOPED_TRACE(card);
    ui_->run([&] {
      knobs_.log.clear();
      show(card);
      EXPECT_EQ(knobs_.stacks[1], leftPanels(1)) << card;
      EXPECT_EQ(knobs_.stacks[2], leftPanels(2)) << card;
      show(0);
      // The main view's and the page's left panels only: two pushes and two
      // pops each.
      EXPECT_EQ(knobs_.log.size(), 8u) << card;
    });
  }
}

// The cutting space length's knobs come 5 ticks after the page shows; a
// page left before that pushes and pops none, and each showing starts the
// wait again.
TEST_F(KnobPages, TheCuttingSpaceLengthsKnobsFollowFiveTicksAfterThePageShows) {
  publishNarrowSinglePattern();
  publishFloat(PARI::SEW_SCALE_X, 0.5f, 0.4f, 0.0f, 1.0f);
  publishFloat(PARI::SEW_SCALE_Y, 0.5f, 0.4f, 0.0f, 1.0f);
  publishFloat(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, 7.0f, 7.0f, 2.0f, 42.0f);
  build();
  ui_->run([&] {
    for (int visit = 0; visit < 2; ++visit) {
      knobs_.log.clear();
      show(8);
      tick(4);
      EXPECT_EQ(knobs_.stacks[1].size(), 1u) << visit;
      tick(1);
      EXPECT_EQ(knobs_.stacks[1].size(), 2u) << visit;
      EXPECT_EQ(knobs_.stacks[2].size(), 2u) << visit;
      show(0);
      EXPECT_EQ(knobs_.stacks[1], leftPanels(1));
    }
    knobs_.log.clear();
    show(8);
    tick(3);
    show(0);
    tick(5);
    // The left panels' pushes and pops only.
    EXPECT_EQ(knobs_.log.size(), 8u);
    EXPECT_EQ(knobs_.stacks[1], leftPanels(1));
    EXPECT_EQ(knobs_.stacks[2], leftPanels(2));
  });
}

// A pattern that turns into a darning stitch while the page shows gives the
// cutting space length's knobs back at once and maps the darning length's 5
// ticks later.
TEST_F(KnobPages, ADarningStitchSwapsTheKnobsToTheDarningLengthFiveTicksLater) {
  publishNarrowSinglePattern();
  publishFloat(PARI::SEW_SCALE_X, 0.5f, 0.4f, 0.0f, 1.0f);
  publishFloat(PARI::SEW_SCALE_Y, 0.5f, 0.4f, 0.0f, 1.0f);
  publishFloat(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, 7.0f, 7.0f, 2.0f, 42.0f);
  build();
  const auto top = [&](std::int32_t knob) { return knobs_.stacks[knob].back().model; };
  ui_->run([&] {
    show(8);
    tick(5);
    EXPECT_EQ(top(1), window_->getParameter(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH));
  });
  publishFloat(PARI::SEW_PATTERN_DARNING_LENGTH, 10.0f, 10.0f, 2.0f, 42.0f);
  ui_->run([&] {
    EXPECT_EQ(knobs_.stacks[1], leftPanels(1));
    EXPECT_EQ(knobs_.stacks[2], leftPanels(2));
    tick(5);
    EXPECT_EQ(top(1), window_->getParameter(PARI::SEW_PATTERN_DARNING_LENGTH));
    EXPECT_EQ(top(2), window_->getParameter(PARI::SEW_PATTERN_DARNING_LENGTH));
    show(0);
    EXPECT_EQ(knobs_.stacks[1], leftPanels(1));
  });
}

TEST_F(KnobPages, TheValuesShowAsTheirAdaptersPrintThem) {
  struct SCase {
    const char* what;
    std::int32_t card;
    std::vector<std::size_t> path;
    std::int32_t id;
    float value;
    float low;
    float high;
    const char* text;
  };
  const std::array<SCase, 8> cases{{
      {"tension 0.425", 5, {1, 3, 1}, PARI::SEW_THREAD_TENSION, 0.425f, 0.0f, 0.9f, "4.25"},
      {"tension 0.45", 5, {1, 3, 1}, PARI::SEW_THREAD_TENSION, 0.45f, 0.0f, 0.9f, "4.5"},
      {"tension 0.4", 5, {1, 3, 1}, PARI::SEW_THREAD_TENSION, 0.4f, 0.0f, 0.9f, "4.0"},
      {"tension offset -0.05", 5, {0, 0}, PARI::SEW_THREAD_TENSION_OFFSET, -0.05f, -0.5f, 0.5f, "-0.5"},
      {"balance 0.05", 12, {0}, PARI::SEW_BALANCE_Y, 0.05f, -1.0f, 1.0f, "5"},
      {"balance -0.125", 12, {0}, PARI::SEW_BALANCE_Y, -0.125f, -1.0f, 1.0f, "-13"},
      {"cutting space length 7.25", 8, {0, 1}, PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, 7.25f, 2.0f, 42.0f, "7.5"},
      {"less 2 mm", 8, {0, 0}, PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, 7.25f, 2.0f, 42.0f, "5.5"},
  }};
  publishNarrowSinglePattern();
  publishFloat(PARI::SEW_THREAD_TENSION, 0.4f, 0.4f, 0.0f, 0.9f);
  build();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    publishFloat(c.id, c.value, 0.0f, c.low, c.high);
    ui_->run([&] {
      show(c.card);
      peg::PegThing* thing = cardOf(pageDeck(), static_cast<std::size_t>(c.card));
      for (const std::size_t i : c.path) {
        auto* deck = dynamic_cast<CUIFCardDeck*>(thing);
        // Through a deck: the card it shows.
        thing = deck != nullptr ? (deck->getCurrentCard() != nullptr ? deck->getCurrentCard()->getWidget() : nullptr)
                                : childrenOf(thing).at(i);
        if (deck != nullptr && thing != nullptr) thing = childrenOf(thing).at(i);
        ASSERT_NE(thing, nullptr) << c.what;
      }
      EXPECT_EQ(textOf(dynamic_cast<CUIFWidget*>(thing)), c.text) << c.what;
    });
  }
}

// The picture of the tension: one of eight by its distance from the
// default, the highest only at the maximum.
TEST_F(KnobPages, TheTensionPictureIsTheTensionsDistanceFromItsDefault) {
  struct SCase {
    float value;
    int card;
    const char* picture;
  };
  // Default 0.4, limits 0 and 0.9: halfway up 0.65, halfway down 0.2.
  constexpr std::array<SCase, 6> cases{{{0.4f, 3, "THREAD_TENSION_CARD5"},
                                        {0.9f, 7, "THREAD_TENSION_CARD1"},
                                        {0.89f, 6, "THREAD_TENSION_CARD2"},
                                        {0.65f, 5, "THREAD_TENSION_CARD3"},
                                        {0.2f, 1, "THREAD_TENSION_CARD7"},
                                        {0.0f, 0, "THREAD_TENSION_CARD8"}}};
  publishNarrowSinglePattern();
  build();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.value);
    publishFloat(PARI::SEW_THREAD_TENSION, c.value, 0.4f, 0.0f, 0.9f);
    ui_->run([&] {
      show(5);
      auto* pictures = dynamic_cast<CUIFCardDeck*>(at(5, {1, 1}));
      ASSERT_NE(pictures, nullptr);
      EXPECT_EQ(shownCard(pictures), c.card) << c.value;
      EXPECT_EQ(backgroundOf(cardOf(pictures, static_cast<std::size_t>(c.card)), 0), c.picture) << c.value;
    });
  }
}

// The tension offset's picture shows only while the offset is off its
// default.
TEST_F(KnobPages, TheTensionOffsetShowsOnlyOffItsDefault) {
  publishNarrowSinglePattern();
  build();
  for (const float offset : {0.0f, 0.1f, 0.0f}) {
    SCOPED_TRACE(offset);
    publishFloat(PARI::SEW_THREAD_TENSION_OFFSET, offset, 0.0f, -0.5f, 0.5f);
    ui_->run([&] {
      show(5);
      // Its empty card shows nothing.
      EXPECT_EQ(shownCard(dynamic_cast<CUIFCardDeck*>(at(5, {0}))), offset != 0.0f ? 1 : -1) << offset;
    });
  }
}

// The balance's preview: none for the selection type 5, the pattern for
// every other.
TEST_F(KnobPages, TheBalancePreviewIsEmptyOnlyForSelectionTypeFive) {
  publishNarrowSinglePattern();
  build();
  for (const float type : {0.0f, 5.0f, 3.0f}) {
    ui_->run([&] {
      window_->getModelPatternSelectionType()->setValue(type);
      show(12);
      auto* preview = dynamic_cast<CUIFCardDeck*>(at(12, {4}));
      ASSERT_NE(preview, nullptr);
      EXPECT_EQ(preview->getCurrentCard() != nullptr ? preview->getCurrentCard()->getWidget() : nullptr,
                type == 5.0f ? nullptr : cardOf(preview, 1))
          << type;
    });
  }
}

// At the offset's minimum the callout's middle stands over the bar's left
// end with the offset times five, and the left step is disabled.
TEST_F(KnobPages, AtTheOffsetsMinimumTheCalloutIsCentredOverTheBarsLeftEnd) {
  publishNarrowSinglePattern();
  publishFloat(PARI::SEW_OFFSET_X, -2.0f, 0.0f, -2.0f, 2.0f);
  build();
  ui_->run([&] {
    show(4);
    CUIFWidget* callout = at(4, {5});
    ASSERT_NE(callout, nullptr);
    EXPECT_NEAR((callout->real().left + callout->real().right) / 2.0, 268.0, 1.0);
    auto* shown = dynamic_cast<UIF::CUIFValueModel*>(at(4, {5, 0})->getModel());
    ASSERT_NE(shown, nullptr);
    EXPECT_FLOAT_EQ(shown->getValue(), -10.0f);
    EXPECT_FALSE(control(4, {0})->isEnabled());
  });
}

// The offset's strip: the last pixel is one pixel short of the maximum, a
// drag held past the strip's end reaches it.
TEST_F(KnobPages, ADragHeldPastTheOffsetStripsEndReachesTheMaximum) {
  publishNarrowSinglePattern();
  // A range whose steps of 0.2 take the strip's pixels (the adapter keeps
  // the offset on that grid).
  publishFloat(PARI::SEW_OFFSET_X, 0.0f, 0.0f, -33.0f, 33.0f);
  build();
  CUIFWidget* strip = nullptr;
  ui_->run([&] {
    show(4);
    strip = at(4, {6});
    ASSERT_NE(strip, nullptr);
  });
  if (strip == nullptr) return;
  const auto drag = [&](std::initializer_list<int> xs) {
    bool first = true;
    peg::PegPoint at{};
    for (const int x : xs) {
      peg::PegMessage m(first ? peg::eMsgLButtonDown : peg::eMsgPointerMove, strip);
      at = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(strip->real().top + 5)};
      m.point = at;
      m.data = 1;
      (void)strip->handleMessage(m);
      first = false;
    }
    peg::PegMessage up(peg::eMsgLButtonUp, strip);
    up.point = at;
    (void)strip->handleMessage(up);
  };
  // The strip's pixels 267 to 431: the last asked for, by the pointer's way.
  struct SCase {
    std::initializer_list<int> way;
    float last;
  };
  const std::array<SCase, 3> cases{{{{431}, 32.6f}, {{300, 431, 470}, 33.0f}, {{300, 200}, -33.0f}}};
  for (const SCase& c : cases) {
    const std::vector<float> sent = floatsOf(requestsOf(PARI::SEW_OFFSET_X, [&] { drag(c.way); }));
    ASSERT_FALSE(sent.empty()) << c.last;
    EXPECT_NEAR(sent.back(), c.last, 1e-4f);
  }
}

}  // namespace
}  // namespace knob_pages_test
