#include "ui/sewing/uicsew/stitch_snapshot_combination.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/pdci/msg_pdc_pointing_state_changed.h"
#include "combination_preview_fixture.h"

namespace stitch_snapshot_combination_test {
namespace {

using sewsnaptest::CCount;
using sewsnaptest::combinationOf;
using sewsnaptest::line;
using sewsnaptest::SPattern;
using sewsnaptest::SSegment;
using UICSew::CUICSewStitchSnapshotCombination;
using UICSew::CUICSewStitchSnapshotPattern;

using Requests = std::vector<std::string>;

// Three patterns chained from (0, 0): A to (3000, 3000), the securing
// function S (type 31) one stitch up to (3000, 4000), B to (5000, 6000).
SPattern patternA() { return SPattern{0, 1, {line(0, 3, 1000, 1000)}}; }
SPattern special() {
  SPattern s{1, 1, {line(0, 1, 0, 1000)}};
  s.type = 31;
  return s;
}
SPattern patternB() { return SPattern{2, 1, {line(0, 2, 1000, 1000)}}; }

class StitchSnapshotCombination : public sewsnaptest::StitchSnapshotTest {
 protected:
  void sendThree() {
    send(combinationOf({patternA(), special(), patternB()}), true);
    owner_->takeRequests();
  }
  std::vector<std::int32_t> origins() {
    std::vector<std::int32_t> out;
    for (CUICSewStitchSnapshotPattern* p : combination_->getPatterns()) {
      std::int32_t x = 0, y = 0;
      p->getOrigin(x, y);
      out.push_back(x);
      out.push_back(y);
    }
    return out;
  }
  void press(std::int32_t action) {
    onUi([&] {
      PDCI::CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedSender sender;
      sender.send(action, 1, 0, 0);
    });
  }
};

TEST_F(StitchSnapshotCombination, ACompleteSnapshotReplacesThePreviewsAndAnotherUpdatesOnlyItsPatterns) {
  std::vector<MSBI::TSewCombinationPtr> told;
  struct CTold final : UICSew::CUICSewStitchSnapshot::ISewStitchSnapshotCB {
    explicit CTold(std::vector<MSBI::TSewCombinationPtr>& t) : told(t) {}
    void onSnapshot(const MSBI::TSewCombinationPtr& stitches) override { told.push_back(stitches); }
    std::vector<MSBI::TSewCombinationPtr>& told;
  } observer(told);
  combination_->registerCallback(&observer, true);

  send(combinationOf({patternA(), special(), patternB()}, 100, 0), true);
  ASSERT_EQ(combination_->getPatterns().size(), 3u);
  const std::vector<CUICSewStitchSnapshotPattern*> before = combination_->getPatterns();
  EXPECT_EQ(origins(), (std::vector<std::int32_t>{100, 0, 3100, 3000, 3100, 4000}));
  EXPECT_EQ(told.size(), 1u);

  // Pattern 1 grows by a second stitch: pattern 2 starts 1 mm further.
  SPattern longer = special();
  longer.segments[0] = line(0, 2, 0, 1000);
  send(combinationOf({longer}, 100, 0), false);
  EXPECT_EQ(combination_->getPatterns(), before) << "updated in place, the others kept";
  EXPECT_EQ(origins(), (std::vector<std::int32_t>{100, 0, 3100, 3000, 3100, 5000}));
  EXPECT_EQ(told.size(), 1u) << "observers hear of complete snapshots only";
  EXPECT_EQ(combination_->getMax(), 2.0f);

  send(combinationOf({patternB()}), true);
  ASSERT_EQ(combination_->getPatterns().size(), 1u);
  EXPECT_EQ(combination_->getPatterns()[0]->getPatternIndex(), 2);
  EXPECT_EQ(told.size(), 2u);
  combination_->registerCallback(&observer, false);
}

TEST_F(StitchSnapshotCombination, ATouchInsideAPatternsBoxSelectsItsListPositionAndAsksForIt) {
  struct Case {
    const char* what;
    std::uint32_t style;
    std::int32_t x, y;  // pixels, 10 micrometres each
    std::int32_t selected;
    Requests requests;
  };
  const std::array<Case, 5> kCases{{
      {"inside B", 0, 450, 550, 2, {"69=2"}},
      {"B's corner", 0, 500, 600, 2, {"69=2"}},
      {"outside every box", 0, 100, 900, -1, {}},
      {"the special pattern is skipped", 0, 300, 400, -1, {}},
      {"with the combination style it counts", 0x0004, 300, 400, 1, {"69=1"}},
  }};
  for (const Case& c : kCases) {
    sendThree();
    onUi([&] { combination_->setValue(-1.0f); });
    owner_->takeRequests();
    auto panel = viewPanel("touch", 1, 10, c.style);
    onUi([&] {
      CUICSewStitchSnapshotCombination::CActionSelectPattern* action = combination_->createSelectPatternAction();
      action->addRef();
      action->executeAt(panel.get(), c.x, c.y);
      action->release();
    });
    EXPECT_EQ(combination_->getSelected(), c.selected) << c.what;
    EXPECT_EQ(owner_->takeRequests(), c.requests) << c.what;
  }
}

TEST_F(StitchSnapshotCombination, ANarrowLineIsHitWithinTwoHundredMicrometresOfItsBox) {
  // A line 20 micrometres wide, from x 20 to 40.
  send(combinationOf({SPattern{0, 1, {SSegment{0, 1, {{20, 1000}, {20, 1000}}}}}}), true);
  struct Case {
    std::int32_t x;
    bool hit;
  };
  constexpr std::array<Case, 5> kCases{{{-180, true}, {-181, false}, {240, true}, {241, false}, {30, true}}};
  auto panel = viewPanel("narrow", 1, 1);
  for (const Case& c : kCases) {
    onUi([&] { combination_->setValue(-1.0f); });
    owner_->takeRequests();
    onUi([&] { combination_->selectPatternAt(panel.get(), c.x, 1500); });
    EXPECT_EQ(combination_->getSelected(), c.hit ? 0 : -1) << c.x;
  }
}

TEST_F(StitchSnapshotCombination, DraggingTenPixelsAsksForThePublishedOffsetPlusTheMicrometresMoved) {
  sendThree();
  PARI::detail::rememberLastParameterValue(PARI::TParameterConstPtr(
      new PARI::CParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_X, new PARI::CVariant(std::int32_t{1000}))));
  auto panel = viewPanel("drag", 100, 5500);
  onUi([&] { combination_->selectPatternAt(panel.get(), 200, 100); });
  owner_->takeRequests();
  CUICSewStitchSnapshotCombination::CActionMovePattern* action = combination_->createMovePatternAction();
  action->addRef();

  press(PDCI::CMsgPDCPointingStateChanged::eReleased);
  onUi([&] { action->executeAt(panel.get(), 210, 100); });
  EXPECT_EQ(owner_->takeRequests(), Requests{}) << "only while the screen is pressed";

  press(PDCI::CMsgPDCPointingStateChanged::ePressed);
  onUi([&] { action->executeAt(panel.get(), 210, 100); });
  EXPECT_EQ(owner_->takeRequests(), Requests{"382=1550"});
  // From the new point on; no published y offset counts as 0.
  onUi([&] { action->executeAt(panel.get(), 210, 102); });
  EXPECT_EQ(owner_->takeRequests(), Requests{"383=110"});
  press(PDCI::CMsgPDCPointingStateChanged::eReleased);
  action->release();
  EXPECT_EQ(combination_->getPatterns().size(), 3u) << "the preview waits for new stitches";
}

TEST_F(StitchSnapshotCombination, RemovingAPatternMovesTheSelectionAndTellsTheSewingController) {
  struct Case {
    const char* what;
    std::int32_t selected;
    std::int32_t index;
    std::size_t left;
    std::int32_t selectedAfter;
    std::vector<std::int32_t> sent;
  };
  const std::array<Case, 5> kCases{{
      {"the selected last of three", 2, 2, 2, 1, {2}},
      {"one before the selection", 2, 0, 2, 1, {0}},
      {"one after the selection", 0, 1, 2, 0, {1}},
      {"all", 1, -1, 0, 0, {-1}},
      {"beyond the last", 1, 3, 3, 1, {}},
  }};
  for (const Case& c : kCases) {
    sendThree();
    onUi([&] { combination_->setValue(static_cast<float>(c.selected)); });
    removals_.take();
    onUi([&] { combination_->removePattern(c.index); });
    EXPECT_EQ(combination_->getPatterns().size(), c.left) << c.what;
    EXPECT_EQ(combination_->getSelected(), c.selectedAfter) << c.what;
    EXPECT_EQ(removals_.take(), c.sent) << c.what;
  }
  // The last one left goes as all of them.
  send(combinationOf({patternA()}), true);
  onUi([&] { combination_->removePattern(0); });
  EXPECT_TRUE(combination_->getPatterns().empty());
  EXPECT_EQ(removals_.take(), std::vector<std::int32_t>{0});
}

TEST_F(StitchSnapshotCombination, TheNeedleRangeWidthIsTheNarrowerOfMachineAndFootInThreeSteps) {
  struct Case {
    double footRange;
    std::int32_t width;
  };
  constexpr std::array<Case, 4> kCases{{{5.0, 5500}, {9.0, 9000}, {7.0, 9000}, {12.0, 9000}}};
  PARI::detail::rememberLastParameterValue(PARI::TParameterConstPtr(new PARI::CParameter(
      PARI::SEW_MACHINE_RANGE_X, new PARI::CVariant(0.0f), new PARI::CVariant(-4.5f), new PARI::CVariant(4.5f))));
  for (const Case& c : kCases) {
    UICSew::setNeedleRangeWidth(11000);
    // The foot range arrives as the sewing controller publishes it.
    owner_->publish(PARI::VYX_PRESSER_FOOT_WIDTH_RANGE, std::vector<double>{-c.footRange / 2, c.footRange / 2});
    EXPECT_EQ(UICSew::getNeedleRangeWidth(), c.width) << c.footRange;
  }
  PARI::detail::forgetLastParameterValues();
  onUi([&] { combination_->updateNeedleRangeWidth(); });
  EXPECT_EQ(UICSew::getNeedleRangeWidth(), 5500) << "nothing published";
}

TEST_F(StitchSnapshotCombination, AllSelectedReadsMinusOneAndIsTheSameFlagInTheModel) {
  sendThree();
  CUICSewStitchSnapshotCombination::CModelPatternPosition* position = combination_->getPatternPositionModel();
  CUICSewStitchSnapshotCombination::CModelAllPatternsSelected* all = combination_->getAllPatternsSelectedModel();
  EXPECT_EQ(position->getMin(), -1.0f);
  EXPECT_EQ(position->getMax(), 2.0f);

  onUi([&] { position->setValue(-1.0f); });
  EXPECT_EQ(combination_->getSelected(), 0);
  EXPECT_TRUE(combination_->isAllSelected());
  EXPECT_EQ(all->getValue(), 1.0f);
  EXPECT_EQ(position->getValue(), -1.0f);

  onUi([&] { position->setValue(2.0f); });
  EXPECT_FALSE(combination_->isAllSelected());
  EXPECT_EQ(all->getValue(), 0.0f);
  EXPECT_EQ(position->getValue(), 2.0f);

  onUi([&] { all->setValue(1.0f); });
  EXPECT_TRUE(combination_->isAllSelected()) << "the model's change reaches the member";
  owner_->publish(PARI::SEW_MODE_IS_COMBINATION, false);
  EXPECT_EQ(all->getValue(), 0.0f);
  EXPECT_FALSE(combination_->isAllSelected());
}

TEST_F(StitchSnapshotCombination, PublishedElementIndexesMoveTheSelectionWithoutAnyRequest) {
  sendThree();
  CCount selectedPattern;
  combination_->getSelectedPatternModel()->addCallback(&selectedPattern);
  owner_->publish(PARI::SEW_ELEMENT_PATTERN_INDEX, std::int32_t{2});
  EXPECT_EQ(combination_->getSelected(), 2);
  owner_->publish(PARI::SEW_ELEMENT_SEGMENT_INDEX, std::int32_t{1});
  owner_->publish(PARI::SEW_SEGMENT_CURRENT_REPETITION, std::int32_t{3});
  owner_->publish(PARI::SEW_ELEMENT_POINTER_INDEX, std::vector<std::int32_t>{2, 1, 4});
  EXPECT_EQ(combination_->getSegment(), 1);
  EXPECT_EQ(combination_->getRepetition(), 3);
  EXPECT_EQ(combination_->getOccurrence(), 4);
  EXPECT_EQ(selectedPattern.count, 4);
  owner_->publish(PARI::SEW_ELEMENT_PATTERN_INDEX, std::int32_t{2});
  EXPECT_EQ(selectedPattern.count, 4) << "the same value changes nothing";
  EXPECT_EQ(owner_->takeRequests(), Requests{});
  combination_->getSelectedPatternModel()->removeCallback(&selectedPattern);
}

TEST_F(StitchSnapshotCombination, TheRealPositionSkipsSpecialPatterns) {
  sendThree();
  CUICSewStitchSnapshotCombination::CModelRealPatternPosition* real = combination_->getRealPatternPositionModel();
  EXPECT_EQ(real->getMax(), 1.0f);
  onUi([&] { real->setValue(1.0f); });
  EXPECT_EQ(combination_->getSelected(), 2);
  EXPECT_EQ(real->getValue(), 1.0f);
  onUi([&] { real->setValue(7.0f); });
  EXPECT_EQ(combination_->getSelected(), 2) << "too large: the last position";
  onUi([&] { real->setValue(0.0f); });
  EXPECT_EQ(combination_->getSelected(), 0);
}

TEST_F(StitchSnapshotCombination, ThePressedPointersMovementScrollsAndTheKeepActionReachesEveryPattern) {
  sendThree();
  auto panel = viewPanel("strip", 1, 10);
  CUICSewStitchSnapshotCombination::CActionMoveCombi* scroll = combination_->createMoveCombiAction();
  scroll->addRef();
  onUi([&] {
    scroll->execute(panel.get(), UIF::CUIFActionPos{3, 7, 0, 0, true});
    scroll->execute(panel.get(), UIF::CUIFActionPos{3, 9, 0, 0, false});
  });
  EXPECT_EQ(combination_->getScroll(), 7);
  scroll->release();

  CUICSewStitchSnapshotPattern* b = combination_->getPatternSnapshot(2);
  send(combinationOf({patternB()}), false);
  ASSERT_NE(b->getRecentSegments()[0].get(), b->getSegments()[0].get());
  CUICSewStitchSnapshotCombination::CActionKeepRecentBalancedSegments* keep =
      combination_->createKeepRecentBalancedSegmentsAction(true);
  keep->addRef();
  onUi([&] { keep->execute(0.0f); });
  keep->release();
  EXPECT_EQ(b->getRecentSegments()[0].get(), b->getSegments()[0].get());
}

TEST_F(StitchSnapshotCombination, TheSelectedPatternModelStandsForTheSelectedPreview) {
  CUICSewStitchSnapshotCombination::CModelSelectedPattern* model = combination_->getSelectedPatternModel();
  EXPECT_EQ(model->getMax(), -1.0f) << "no pattern";
  EXPECT_EQ(model->getValue(), -1.0f);
  EXPECT_EQ(model->getBitmapProvider(), nullptr);
  EXPECT_EQ(model->getModelForValue(0.0f), nullptr);

  send(combinationOf({patternA(), SPattern{1, 1, {line(0, 1, 0, 100), line(1, 1, 0, 100), line(2, 1, 0, 100)}}}),
       true);
  onUi([&] { combination_->setValue(1.0f); });
  owner_->takeRequests();
  CUICSewStitchSnapshotPattern* second = combination_->getPatternSnapshot(1);
  EXPECT_EQ(model->getMax(), 2.0f) << "the segments of pattern 1";
  EXPECT_EQ(model->getBitmapProvider(), second->getBitmapProvider());
  owner_->publish(PARI::SEW_ELEMENT_SEGMENT_INDEX, std::int32_t{2});
  EXPECT_EQ(model->getValue(), 2.0f);
  onUi([&] { model->setValue(1.0f); });
  EXPECT_EQ(owner_->takeRequests(), Requests{"70=1"});
  EXPECT_EQ(combination_->getModelForValue(1.0f), second);
  EXPECT_EQ(combination_->getModelForValue(5.0f), nullptr);
}

TEST_F(StitchSnapshotCombination, TheExtentTextSpansTheCombinationFromItsStartPoint) {
  // A from (0, 0) to (3000, 3000), then B to (5000, 5000): 5 x 5 mm.
  send(combinationOf({patternA(), patternB()}), true);
  EXPECT_STREQ(combination_->getTextProvider()->getText(), "5x5");
}

TEST_F(StitchSnapshotCombination, DeactivatingLetsThePreviewsGo) {
  sendThree();
  CCount changes;
  combination_->UIF::CUIFValueModel::addCallback(&changes);
  combination_->deinitialize(phases_.token());
  oxf::VirtualClock::drain();
  EXPECT_TRUE(combination_->getPatterns().empty());
  EXPECT_EQ(combination_->getSelected(), 0) << "cleared as written: pattern 0";
  EXPECT_GE(changes.count, 1);
  // No snapshot reaches it while it is not active.
  send(combinationOf({patternA()}), true);
  EXPECT_TRUE(combination_->getPatterns().empty());
  combination_->UIF::CUIFValueModel::removeCallback(&changes);
  combination_->initialize(phases_.token());
  oxf::VirtualClock::drain();
  send(combinationOf({patternA()}), true);
  EXPECT_EQ(combination_->getPatterns().size(), 1u);
}

}  // namespace
}  // namespace stitch_snapshot_combination_test
