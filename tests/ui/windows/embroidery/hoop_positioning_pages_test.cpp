// The stitch-out page's hoop positioning and needle and stitch-plate cards
// over the embroidery sub-application with a design stitched out and the
// large hoop attached: the knobs on the design's position only while the
// knob buttons show, their reset, the messages of the hoop buttons and of
// the escape, the basting switch's cycle, the needle list's steps, and the
// screens against their reviewed pictures.
#include "ui/windows/embroidery/hoop_positioning_pages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "embroidery/ebyi/ebyi_statics.h"
#include "machine/ccvi/ccv_condition_msgs.h"
#include "parameters/pari/param_ids.h"
#include "ui/embroidery/uiceby/eby_combined_design.h"
#include "ui/framework/uif/list.h"
#include "ui/util/uicutil/param_owner.h"
#include "ui/windows/embroidery/stitch_out_fixture.h"

namespace hoop_positioning_pages_test {
namespace {

using ebywindowtest::cardOf;
using ebywindowtest::firstDeckIn;

// Every hoop move and condition message, as "move 0" or "violated 4".
class CHoopMessageLog final : public EBYI::CMsgEBYMoveToDefinedPosition::CMsgEBYMoveToDefinedPositionReceiver,
                              public CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedReceiver {
 public:
  void onMessage(EBYI::CMsgEBYMoveToDefinedPosition& message) override {
    seen.push_back("move " + std::to_string(message.getPositionId()));
  }
  void onCMsgCCVConditionItemViolated(CCVI::CMsgCCVConditionItemViolated& message) override {
    seen.push_back("violated " + message.ConditionItemName);
  }
  std::vector<std::string> seen;
};

// The rows of the hoop positioning card and of the needle card.
enum EHoopRow : std::size_t { eViewRow, eMoveDeckRow, eCentreRow, eEscapeRow, eEnduranceRow, eBastingRow };
enum ENeedleRow : std::size_t { eSecurityRow, eNeedleListRow, eListBackRow, eListOnRow };

class EbyHoopPositioning : public ebywindowtest::EbyStitchOut {
 protected:
  void beforeBuild() override {
    EBYI::registerMessages();
    CCVI::registerMessages();
    onWindow([&] {
      log_ = std::make_unique<CHoopMessageLog>();
      across_ = MMU::CRcPtr<UIF::CUIFValueModel>(app_->getCombinedDesign()->createModelTransformation(0, true));
      along_ = MMU::CRcPtr<UIF::CUIFValueModel>(app_->getCombinedDesign()->createModelTransformation(2, true));
    });
  }
  void beforeKnobsGo() override {
    across_ = {};
    along_ = {};
    log_.reset();
  }
  // One knob tick, as the encoder applies a settled movement.
  void turn(int knob, std::int32_t ticks) {
    onWindow([&] { knobs_->encoders[static_cast<std::size_t>(knob - 1)]->applyDelta(ticks); });
    settle();
  }
  // The selected design's position across and along the hoop.
  std::pair<float, float> position() {
    std::pair<float, float> at;
    onWindow([&] { at = {across_->getValue(), along_->getValue()}; });
    return at;
  }
  std::vector<std::string> messages() {
    std::vector<std::string> taken;
    onWindow([&] { taken.swap(log_->seen); });
    return taken;
  }
  UIF::CUIFCardDeck* moveDeck() { return dynamic_cast<UIF::CUIFCardDeck*>(rowOf(1, eMoveDeckRow)); }

  std::unique_ptr<CHoopMessageLog> log_;
  MMU::CRcPtr<UIF::CUIFValueModel> across_;
  MMU::CRcPtr<UIF::CUIFValueModel> along_;
};

using Messages = std::vector<std::string>;

// The needle names 70, 75, ... of so many needles.
std::vector<std::string> needles(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(std::to_string(70 + 5 * i));
  return names;
}

// The hoop button's picture, the knob buttons' deck's move button, the
// escape at the left.
constexpr int kHoopX = 37, kHoopY = 53;
constexpr int kMoveX = 370, kMoveY = 108;
constexpr int kEscapeX = 28, kEscapeY = 147;

TEST_F(EbyHoopPositioning, TheHoopButtonOpensTheCardAndTheKnobsMoveTheDesignOnlyWhileTheKnobButtonsShow) {
  touch(kHoopX, kHoopY);
  onWindow([&] {
    EXPECT_EQ(shownCard(pageDeck()), 1);
    EXPECT_EQ(shownCard(moveDeck()), 0);
    EXPECT_EQ(bindings(1), 1u);
    EXPECT_EQ(bindings(2), 1u);
  });
  touch(kMoveX, kMoveY);
  onWindow([&] {
    EXPECT_EQ(shownCard(moveDeck()), 1);
    EXPECT_EQ(bindings(1), 2u);
    EXPECT_EQ(bindings(2), 2u);
  });
  const auto [x0, y0] = position();
  turn(1, 3);
  EXPECT_EQ(position(), std::make_pair(x0 + 300.0f, y0)) << "knob 1 moves across, 100 per turn";
  turn(2, -2);
  EXPECT_EQ(position(), std::make_pair(x0 + 300.0f, y0 - 200.0f)) << "knob 2 moves along";
  touch(kMoveX, kMoveY);
  onWindow([&] {
    EXPECT_EQ(shownCard(moveDeck()), 0);
    EXPECT_EQ(bindings(1), 1u) << "closing the knob buttons";
    EXPECT_EQ(bindings(2), 1u);
  });
  turn(1, 3);
  EXPECT_EQ(position(), std::make_pair(x0 + 300.0f, y0 - 200.0f)) << "the knob does nothing now";
}

// Every way off the knob buttons gives both knobs back. The knob buttons'
// deck keeps its card: back on the hoop positioning they show again and
// map the knobs again, unless the move button closed them.
TEST_F(EbyHoopPositioning, EveryWayOffTheKnobButtonsGivesTheKnobsBack) {
  struct SWay {
    const char* what;
    std::function<void()> leave;
    std::function<void()> back;
    std::size_t bindingsBack;
  };
  const auto cover = [this](bool setup, float value) {
    onWindow([&] {
      UICUtil::CUIModelValue* model = setup ? win_->getModelSetupActive() : win_->getModelTutorialIsActive();
      model->setValue(value);
    });
    settle();
  };
  const std::vector<SWay> ways{
      {"the move button", [&] { touch(kMoveX, kMoveY); }, [] {}, 1},
      {"the escape", [&] { touch(kEscapeX, kEscapeY); }, [] {}, 2},
      {"another page", [&] { showPage(30.0f); }, [&] { showPage(7.0f); }, 2},
      {"the setup cover", [&] { cover(true, 1.0f); }, [&] { cover(true, 0.0f); }, 2},
      {"the tutorial", [&] { cover(false, 1.0f); }, [&] { cover(false, 0.0f); }, 2},
  };
  for (const SWay& way : ways) {
    // The stitch-out page shown afresh is on its first card.
    showPage(30.0f);
    showPage(7.0f);
    touch(kHoopX, kHoopY);
    bool closed = false;
    onWindow([&] { closed = shownCard(moveDeck()) == 0; });
    if (closed) touch(kMoveX, kMoveY);
    onWindow([&] {
      ASSERT_EQ(bindings(1), 2u) << way.what;
      ASSERT_EQ(bindings(2), 2u) << way.what;
    });
    way.leave();
    onWindow([&] {
      EXPECT_EQ(bindings(1), 1u) << way.what;
      EXPECT_EQ(bindings(2), 1u) << way.what;
    });
    way.back();
    onWindow([&] {
      EXPECT_EQ(bindings(1), 1u) << way.what << ": the stitch-out page shows its first card";
      closed = shownCard(pageDeck()) == 0;
    });
    if (closed) touch(kHoopX, kHoopY);
    onWindow([&] {
      EXPECT_EQ(bindings(1), way.bindingsBack) << way.what;
      EXPECT_EQ(bindings(2), way.bindingsBack) << way.what;
    });
  }
}

TEST_F(EbyHoopPositioning, TheHorizontalButtonPutsTheDesignBackAcrossAndKeepsItAlong) {
  touch(kHoopX, kHoopY);
  touch(kMoveX, kMoveY);
  onWindow([&] {
    across_->setValue(700.0f);
    along_->setValue(-400.0f);
  });
  settle();
  ASSERT_EQ(position(), std::make_pair(700.0f, -400.0f));
  touch(288, 73);
  EXPECT_EQ(position(), std::make_pair(0.0f, -400.0f));
  touch(288, 141);
  EXPECT_EQ(position(), std::make_pair(0.0f, 0.0f));
}

TEST_F(EbyHoopPositioning, TheHoopButtonsSendTheirPositionsAndTheEscapeAsksForTheStitchPosition) {
  touch(kHoopX, kHoopY);
  (void)messages();
  touch(428, 166);
  touch(428, 108);
  EXPECT_EQ(messages(), (Messages{"move 0", "move 1"}));
  touch(kEscapeX, kEscapeY);
  EXPECT_EQ(messages(), (Messages{"violated ValidEbyStitchPos"}));
  onWindow([&] { EXPECT_EQ(shownCard(pageDeck()), 0) << "back on the stitch-out page"; });
}

// The basting switch asks for the next setting (0, 1, 2 and back to 0) of
// the one the machine published; the hoop picture shows only for 2.
TEST_F(EbyHoopPositioning, TheBastingSwitchCyclesAndShowsTheHoopPictureForBastingAlongTheHoop) {
  uicutiltest::CParamOwner owner(*window_, {PARI::EBY_INSERT_BASTING_STITCHES});
  touch(kHoopX, kHoopY);
  for (const auto& [from, to] : std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 1}, {1, 2}, {2, 0}}) {
    SCOPED_TRACE(from);
    owner.publish(PARI::EBY_INSERT_BASTING_STITCHES, from);
    settle();
    onWindow([&] {
      auto* pictures = firstDeckIn(rowOf(1, eBastingRow));
      ASSERT_NE(pictures, nullptr);
      EXPECT_EQ(pickedCard(pictures), from);
      EXPECT_EQ(rowOf(1, eBastingRow)->getState(), from != 0 ? 2 : 0) << "selected while basting";
    });
    touch(370, 50);
    EXPECT_EQ(owner.takeRequests(), (Messages{std::to_string(PARI::EBY_INSERT_BASTING_STITCHES) + "=" +
                                              std::to_string(to)}));
  }
}

// Twelve needles: the list shows ten, the arrows move it by ten and back;
// ten or fewer show the arrows not at all.
TEST_F(EbyHoopPositioning, TheNeedleListMovesByTenRowsAndHidesItsArrowsForTenNeedles) {
  touch(25, 189);
  onWindow([&] { ASSERT_EQ(shownCard(pageDeck()), 2); });
  const auto firstShown = [this] {
    int first = -1;
    onWindow([&] { first = dynamic_cast<UIF::CUIFList*>(rowOf(2, eNeedleListRow))->getOffset(); });
    return first;
  };
  const auto arrowsShown = [this] {
    bool shown = false;
    onWindow([&] { shown = rowOf(2, eListOnRow) != nullptr && rowOf(2, eListOnRow)->isVisible(); });
    return shown;
  };
  publish(PARI::VYX_NEEDLE_AVAILABLE_NAMES, needles(12));
  EXPECT_TRUE(arrowsShown());
  EXPECT_EQ(firstShown(), 0);
  touch(435, 116);
  EXPECT_EQ(firstShown(), 10);
  touch(435, 50);
  EXPECT_EQ(firstShown(), 0);
  publish(PARI::VYX_NEEDLE_AVAILABLE_NAMES, needles(10));
  EXPECT_FALSE(arrowsShown());
}

// The hoop positioning with the knob buttons closed and open (the design
// moved off the centre), and the needle card with two needles and three
// stitch plates.
TEST_F(EbyHoopPositioning, TheScreensLookAsReviewed) {
  touch(kHoopX, kHoopY);
  EXPECT_TRUE(screenMatches("emb_p07_hoop0.png"));
  touch(kMoveX, kMoveY);
  onWindow([&] { across_->setValue(250.0f); });
  settle();
  EXPECT_TRUE(screenMatches("emb_p07_hoop1.png"));
  touch(kEscapeX, kEscapeY);
  publish(PARI::VYX_NEEDLE_AVAILABLE_NAMES, needles(2));
  publish(PARI::VYX_STITCH_PLATE_AVAILABLE_NAMES, std::vector<std::string>{"CUT", "STRAIGHT", "STEP_CUT"});
  touch(25, 189);
  EXPECT_TRUE(screenMatches("emb_p07_needle.png"));
}

}  // namespace
}  // namespace hoop_positioning_pages_test
