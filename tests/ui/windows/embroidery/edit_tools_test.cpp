// The tool deck of the design edit card: the reset buttons and "Center" of
// the move panel, "+90" of the rotate panel and only there, the knob tool
// and the knobs' mappings each panel sets while it shows, the refused size,
// the delete button, and the screens of the five cards.
#include "ui/windows/embroidery/edit_tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/windows/embroidery/edit_page.h"
#include "ui/framework/uif/list.h"
#include "ui/windows/embroidery/edit_page_fixture.h"

namespace edit_tools_test {
namespace {

using ebywindowtest::CKnobRecorder;
using ebywindowtest::cardOf;
using Log = std::vector<std::string>;

// The kinds the tests read and set.
constexpr std::int32_t kAcross = 0;
constexpr std::int32_t kAlong = 2;
constexpr std::int32_t kAngle = 5;
constexpr std::int32_t kSize = 8;
constexpr std::int32_t kScaleBy = 9;
// The tool deck's left edge on the screen.
constexpr int kDeckX = 316;

class EbyEditTools : public ebywindowtest::EbyEditPage {
 protected:
  void SetUp() override {
    EbyEditPage::SetUp();
    load("EBY_PC_CARD/D01.EXP");
    showEditPage();
    onWindow([&] { editDeck()->getValueModel()->setValue(1.0f); });
    settle();
  }
  UIF::CUIFCardDeck* toolDeck() { return childAs<UIF::CUIFCardDeck>(editCard(), 1); }
  void showTools(float card) {
    onWindow([&] { toolDeck()->getValueModel()->setValue(card); });
    settle();
  }
  // Applies a transformation kind to the selected design as a knob does.
  void transform(std::int32_t kind, float amount) {
    onWindow([&] {
      MMU::CRcPtr<UICI::IUIAction> action(win_->createActionTransformDesign(kind));
      action->execute(amount);
    });
    settle();
  }
  float knobTool() { return valueOf(win_->getIncrementKnobActions()); }
  void touchTool(int x, int y) { touch(kDeckX + x, y); }
};

TEST_F(EbyEditTools, CenterCentresTheDesignAndEachResetOneDirectionOnly) {
  touchTool(57 + 25, 5 + 25);
  ASSERT_EQ(shownOf([&] { return toolDeck(); }), 1) << "the move button opens the move panel";
  struct SStep {
    const char* what;
    int x;
    int y;
    double across;
    double along;
  };
  for (const SStep& step : std::vector<SStep>{{"the horizontal reset", 72 + 35, 48 + 25, 0, 200},
                                              {"the vertical reset", 72 + 35, 151 + 25, 300, 0},
                                              {"Center", 83 + 25, 212 + 25, 0, 0}}) {
    SCOPED_TRACE(step.what);
    transform(kAcross, 300.0f);
    transform(kAlong, 200.0f);
    ASSERT_DOUBLE_EQ(kindValue(kAcross), 300);
    touchTool(step.x, step.y);
    EXPECT_DOUBLE_EQ(kindValue(kAcross), step.across);
    EXPECT_DOUBLE_EQ(kindValue(kAlong), step.along);
  }
}

TEST_F(EbyEditTools, PlusNinetyTurnsToTheNextRightAngleOnlyWhileTheRotatePanelShows) {
  touchTool(57 + 25, 111 + 25);
  ASSERT_EQ(shownOf([&] { return toolDeck(); }), 3) << "the rotate button opens the rotate panel";
  struct SCase {
    float from;
    double to;
  };
  for (const SCase& c : std::vector<SCase>{{30, 90}, {90, 180}, {350, 0}}) {
    SCOPED_TRACE(c.from);
    transform(kAngle, c.from);
    touchTool(82 + 25, 126 + 25);
    EXPECT_DOUBLE_EQ(kindValue(kAngle), c.to);
  }
  // Away from the panel the tool's value is only stored.
  touchTool(25, 104 + 39);
  ASSERT_EQ(shownOf([&] { return toolDeck(); }), 0);
  transform(kAngle, 30.0f);
  onWindow([&] { win_->getIncrementKnobActions()->setValue(2.0f); });
  settle();
  onWindow([&] { win_->getIncrementKnobActions()->setValue(2.0f); });
  settle();
  EXPECT_DOUBLE_EQ(kindValue(kAngle), 90) << "set twice, the value repeats its action";
  onWindow([&] { win_->getIncrementKnobActions()->setValue(-1.0f); });
  settle();
  transform(kAngle, 30.0f);
  onWindow([&] { win_->getIncrementKnobActions()->setValue(2.0f); });
  settle();
  EXPECT_DOUBLE_EQ(kindValue(kAngle), 30) << "set once, it turns nothing";
}

TEST_F(EbyEditTools, EachPanelSetsTheKnobToolAndMapsTheKnobsWithItsFactorsWhileItShows) {
  struct SCase {
    float card;
    float tool;
    // The pushes on showing (in any order) and their factors by knob; the
    // knob turned, the kind it changes, the amount run and the change.
    Log pushed;
    std::vector<float> factors;
    std::int32_t knob;
    std::int32_t kind;
    float turn;
    double change;
  };
  // A size change runs with 100 added to it.
  const std::vector<SCase> cases{{0, -1, {"1+", "2+"}, {100, 100}, 2, kAlong, 30, 30},
                                 {1, 0, {"1+", "2+"}, {100, 100}, 1, kAcross, 40, 40},
                                 {2, 1, {"1+"}, {20}, 1, kSize, 110, 10},
                                 {3, 2, {"1+"}, {60}, 1, kAngle, 15, 15},
                                 {4, 4, {"1+", "2+"}, {100, 100}, 0, -1, 0, 0}};
  const auto sorted = [](Log log) {
    std::sort(log.begin(), log.end());
    return log;
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.card);
    // From another card, whose two knob mappings go first.
    showTools(c.card == 0 ? 1.0f : 0.0f);
    (void)knobLog();
    knobs_.pushed.clear();
    showTools(c.card);
    Log expected{"1-", "2-"};
    expected.insert(expected.end(), c.pushed.begin(), c.pushed.end());
    EXPECT_EQ(sorted(knobLog()), sorted(expected));
    EXPECT_EQ(knobTool(), c.tool);
    ASSERT_EQ(knobs_.pushed.size(), c.factors.size());
    for (const CKnobRecorder::SPush& push : knobs_.pushed) {
      EXPECT_EQ(push.factor, c.factors.at(static_cast<std::size_t>(push.knob - 1))) << push.knob;
      if (push.knob != c.knob) continue;
      const double before = kindValue(c.kind);
      onWindow([&] { push.action->execute(c.turn); });
      settle();
      EXPECT_DOUBLE_EQ(kindValue(c.kind) - before, c.change);
    }
  }
  showTools(0.0f);
  EXPECT_EQ(knobTool(), -1.0f) << "hiding a panel sets no tool";
}

TEST_F(EbyEditTools, ASizeOfOnePercentOrLessIsRefused) {
  transform(kSize, 2.0f);
  ASSERT_DOUBLE_EQ(kindValue(kSize), 2);
  // A change runs with 100 added to it.
  for (const float change : {99.0f, 98.5f}) {
    transform(kScaleBy, change);
    EXPECT_DOUBLE_EQ(kindValue(kSize), 2) << change;
  }
  transform(kSize, 1.0f);
  EXPECT_DOUBLE_EQ(kindValue(kSize), 2);
}

TEST_F(EbyEditTools, DeleteIsDisabledWhileItCannotElseItDeletesAndReturnsToTheOverview) {
  load("EBY_PC_CARD/D02.EXP");
  const auto canDelete = [&] {
    bool on = false;
    onWindow([&] { on = child(cardOf(toolDeck(), 0), 5)->isEnabled(); });
    return on;
  };
  UIF::CUIFValueModel* stack = nullptr;
  onWindow([&] { stack = childAs<UIF::CUIFList>(overview(), 4)->getValueModel(); });
  onWindow([&] { stack->setValue(-1.0f); });
  settle();
  ASSERT_EQ(designs().selected, -1);
  EXPECT_FALSE(canDelete());
  touchTool(110 + 25, 111 + 25);
  EXPECT_EQ(designs().designs.size(), 2u);
  EXPECT_EQ(shownOf([&] { return editDeck(); }), 1);
  onWindow([&] { stack->setValue(1.0f); });
  settle();
  EXPECT_TRUE(canDelete());
  touchTool(110 + 25, 111 + 25);
  EXPECT_EQ(designs().designs.size(), 1u);
  EXPECT_EQ(shownOf([&] { return editDeck(); }), 0);
}

class EbyEditToolScreens : public EbyEditTools, public ::testing::WithParamInterface<int> {};

TEST_P(EbyEditToolScreens, LookAsReviewed) {
  showTools(static_cast<float>(GetParam()));
  EXPECT_TRUE(screenMatches("emb_p06_tool" + std::to_string(GetParam()) + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Cards, EbyEditToolScreens, ::testing::Values(0, 1, 2, 3, 4));

}  // namespace
}  // namespace edit_tools_test
