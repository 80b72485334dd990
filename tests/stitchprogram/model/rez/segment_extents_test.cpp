// The segment's geometry: statistics computed once, the extrema over related
// segments, the design range, width, height, scaled extent, the first and
// last values, the extent operands and the fill gap.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "segment_test_support.h"
#include "stitchprogram/processor/rez/operations.h"
#include "stitchprogram/processor/rez/reference_operations.h"
#include "stitchprogram/processor/rez/rez_test_support.h"
#include "support/assertion_catcher.h"
#include "support/trace_capture.h"

namespace segment_extents_test {
namespace {

using REZ::CSegment;
using REZ::TElementPtr;
using REZ::TOperandPtr;
using reztest::newRealSegment;
using reztest::segmentOf;

// Checks how a segment turns the steps of its actions into geometry: calculateExtents sums the
// steps up and stores the statistics, processExtentOperands combines bounds, scalers and
// references into operands, and the fill gap methods adjust the last step before a target length.
// Scalers and references are handed in as constant operands and parameters as control links, so an
// input can be absent, present or changed in the middle of a test. Tests that read bounds or
// scaled lengths call calculateExtents first.
TOperandPtr constant(double value) { return TOperandPtr(new REZ::CConstantOperation(value)); }

// The link reads the parameter itself and not a copy of its value: a test that keeps the parameter
// can change it later with setTempFloat or setTempBool, and the segment sees the new value.
TOperandPtr linkTo(const PARI::TParameterPtr& parameter) {
  return TOperandPtr(new REZ::CControlLink(parameter));
}

// A bare tree of combination and pattern, to which a test adds its segments. The registrations are
// declared first, so they exist before root and pattern are built and are destroyed after them.
class SegmentExtents : public testing::Test {
 protected:
  SegmentExtents() { root->addChild(pattern); }
  TElementPtr add(const TElementPtr& segment) {
    pattern->addChild(segment);
    return segment;
  }

  reztest::CSegmentRegistrations registrations;
  const TElementPtr root = reztest::newCombination();
  const TElementPtr pattern = reztest::newPattern();
};

// ---- statistics ----

TEST_F(SegmentExtents, AreComputedOnceFromTheRunningSumsOfTheSteps) {
  const TElementPtr segment =
      add(newRealSegment({{1.0F, 0.5F, 0.25F}, {-3.0F, 2.0F, -0.5F}, {2.0F, 1.0F}}));
  segment->setProperty(reztest::longParameter(PARI::SEW_MAX_SPEED, 600));
  segment->getChild(1)->setProperty(reztest::boolParameter(PARI::SEW_ACTION_SKIP, true));
  EXPECT_EQ(segment->getMaxSpeed(), REZ::AAdvancedElement::kNoSpeedLimit);
  // A negative largest X step marks the statistics as not computed. calculateExtents goes by it to
  // run once, and setting it back to -1 further down makes it run again.
  EXPECT_LT(segment->getMaxStepX(), 0.0) << "not computed yet";
  ASSERT_TRUE(segment->calculateExtents());

  EXPECT_EQ(segment->getMinX(), -2.0) << "running X 1, -2, 0";
  EXPECT_EQ(segment->getMaxX(), 1.0);
  EXPECT_EQ(segment->getMaxStepX(), 3.0) << "steps 0, 3 and |2 + 1|";
  EXPECT_EQ(segment->getStartPoint(), REZ::CFloatPoint(1.0F, 0.5F));
  EXPECT_EQ(segment->getEndPoint(), REZ::CFloatPoint(0.0F, 3.5F));
  // The Y steps are 0.5, 2 and 1. The first sets minimum and maximum to 0.5, the second overwrites
  // both with 2, the third lowers the minimum to 1, so the 0.5 leaves no trace. The step change
  // likewise skips the 1.5 between the first two.
  EXPECT_EQ(segment->getMinStepY(), 1.0) << "the first two set both, the third only lowers";
  EXPECT_EQ(segment->getMaxStepY(), 2.0);
  EXPECT_EQ(segment->getMaxStepChangeY(), 1.0) << "|1 - 2| from the third on";
  EXPECT_EQ(segment->getMinFeedX(), -0.5);
  EXPECT_EQ(segment->getMaxFeedX(), 0.25);
  EXPECT_EQ(segment->getFeedXRange(), 0.75);
  EXPECT_TRUE(segment->containsSkip());
  EXPECT_EQ(segment->getMaxSpeed(), 600);
  const REZ::CFloatRect bounds = segment->getDesignBounds();
  EXPECT_EQ(bounds.getLeft(), -2.0F);
  EXPECT_EQ(bounds.getRight(), 1.0F);
  EXPECT_EQ(bounds.getBottom(), 0.5F) << "the first point replaces the cleared rectangle";
  EXPECT_EQ(bounds.getTop(), 3.5F);

  // Changing a step does not discard the stored statistics. After the reset the running X is 10,
  // 7, 9, so the maximum becomes 10.
  segment->getChild(0)->setX(10.0F);
  EXPECT_TRUE(segment->calculateExtents());
  EXPECT_EQ(segment->getMaxX(), 1.0) << "computed once";
  segment->setMaxStepX(-1.0F);
  EXPECT_TRUE(segment->calculateExtents());
  EXPECT_EQ(segment->getMaxX(), 10.0) << "again after the largest step was reset";
}

TEST_F(SegmentExtents, OfOneActionStartAndEndAtIt) {
  const TElementPtr segment = add(newRealSegment({{4.0F, -1.5F}}));
  ASSERT_TRUE(segment->calculateExtents());
  EXPECT_EQ(segment->getStartPoint(), segment->getEndPoint());
  EXPECT_EQ(segment->getMaxStepX(), 0.0);
  EXPECT_EQ(segment->getMinStepY(), -1.5);
  EXPECT_EQ(segment->getMaxStepY(), -1.5);
  EXPECT_EQ(segment->getMaxStepChangeY(), 0.0);
  EXPECT_FALSE(segment->containsSkip());
}

// ---- extrema ----

struct SExtremaCase {
  const char* what;
  bool inX;
  std::int32_t index;
  bool wholePattern;
  // Order of the four results: the negative step nearest to zero, the positive step nearest to
  // zero, the most negative step, the largest positive step. The Y steps 3, -0.25, 5 and -6 give
  // -0.25, 3, -6, 5.
  std::array<double, 4> expected;
};

TEST_F(SegmentExtents, ExtremaCoverTheRelatedSegmentsOfThePattern) {
  // The first segment carries a scale of its own, the second is suppressed
  // in Y, the third has steps too small to count.
  const TElementPtr scaled = add(newRealSegment({{-2.0F, 3.0F}, {0.5F, -0.25F}}));
  scaled->setProperty(reztest::floatParameter(PARI::SEW_SEGMENT_SCALE_X, 1.0F, 0.1F, 4.0F));
  scaled->setProperty(reztest::floatParameter(PARI::SEW_SEGMENT_SCALE_Y, 1.0F, 0.1F, 4.0F));
  const TElementPtr suppressed = add(newRealSegment({{-0.3F, 5.0F}, {4.0F, -6.0F}}));
  suppressed->setProperty(reztest::boolParameter(PARI::SEW_SEGMENT_SUPPRESS_LOCAL_SCALE_Y, true));
  const TElementPtr tiny = add(newRealSegment({{0.0005F, -0.0005F}, {0.0005F, 0.0F}}));
  const auto cases = std::to_array<SExtremaCase>({
      {"every segment in X", true, -1, false, {-0.3, 0.5, -2.0, 4.0}},
      {"every segment in Y", false, -1, false, {-0.25, 3.0, -6.0, 5.0}},
      {"the scaled one at its index and the others in X", true, 0, false, {-0.3, 0.5, -2.0, 4.0}},
      {"a scaled one elsewhere is left out in X", true, 1, false, {-0.3, 4.0, -0.3, 4.0}},
      {"the suppressed one never takes part in Y", false, 0, false, {-0.25, 3.0, -0.25, 3.0}},
      {"the whole pattern counts in Y", false, 1, true, {-0.25, 3.0, -6.0, 5.0}},
  });
  for (const SExtremaCase& c : cases) {
    // The cases share one pattern, so the flag is taken away before each of them and cannot carry
    // over from one that set it.
    pattern->removeProperty(PARI::SEW_PATTERN_EXTREMA_Y);
    if (c.wholePattern) {
      pattern->setProperty(reztest::boolParameter(PARI::SEW_PATTERN_EXTREMA_Y, true));
    }
    std::array<double, 4> found{};
    if (c.inX) {
      // The search is asked of the third segment, whose own steps do not count, so the values come
      // from its siblings.
      tiny->findCoordinateExtremaX(found[0], found[1], found[2], found[3], 99, c.index);
    } else {
      tiny->findCoordinateExtremaY(found[0], found[1], found[2], found[3], 99, c.index);
    }
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(found[i], c.expected[i], 1e-6) << c.what;
  }
  const TElementPtr alone = reztest::newPattern();
  const TElementPtr small = newRealSegment({{0.0005F, 0.0F}});
  alone->addChild(small);
  std::array<double, 4> found{};
  small->findCoordinateExtremaX(found[0], found[1], found[2], found[3], 0, -1);
  // These are the start values: the near limits begin far out and the far limits close in, so that
  // a step that counts can replace them. A caller gets them unchanged when there is no such step.
  EXPECT_EQ(found, (std::array<double, 4>{-100.0, 100.0, -0.1, 0.1})) << "nothing counts";
}

TEST_F(SegmentExtents, AReferencedScaleRelatesASegmentToTheSegmentItRefersTo) {
  const TElementPtr first = add(newRealSegment({{3.0F, 1.0F}, {1.0F, 1.0F}}));
  first->setProperty(reztest::floatParameter(PARI::SEW_SEGMENT_SCALE_X, 1.0F, 0.1F, 4.0F));
  const TElementPtr second = add(newRealSegment({{-5.0F, 1.0F}, {1.0F, 1.0F}}));
  // The pointer leads from the combination to pattern 0, segment 0. The second segment thus
  // borrows the first one's X scale and belongs to index 0, though its own position is 1. Index 0
  // joins the steps 3, 1, -5 and 1; index 1 finds no segment.
  ASSERT_TRUE(second->setRefProperty(
      PARI::SEW_SEGMENT_SCALE_X,
      TOperandPtr(new REZ::CPropertyOperation(reztest::pointerTo(root.get(), 0, 0),
                                              PARI::SEW_SEGMENT_SCALE_X))));
  std::array<double, 4> found{};
  first->findCoordinateExtremaX(found[0], found[1], found[2], found[3], 0, 0);
  EXPECT_EQ(found, (std::array<double, 4>{-5.0, 1.0, -5.0, 3.0})) << "both are of scale 0";
  first->findCoordinateExtremaX(found[0], found[1], found[2], found[3], 0, 1);
  EXPECT_EQ(found, (std::array<double, 4>{-100.0, 100.0, -0.1, 0.1}));
}

// ---- ranges, width, height ----

TEST_F(SegmentExtents, TheDesignRangeIsTheOwnWithAnXReferenceElseThePatterns) {
  const TElementPtr segment = add(newRealSegment({{1.0F, 1.0F}, {2.0F, 1.0F}}));
  ASSERT_TRUE(segment->calculateExtents());
  const reztest::CRezTraceLevel info(TCSI::eTraceInfo);
  vyxtest::CTraceCapture trace;
  // Preset to -1 so that a written 0 can be told from an untouched variable. Nothing computes the
  // pattern's extents in this test, so its rectangle yields 0 to 0.
  double min = -1.0;
  double max = -1.0;
  segment->getDesignRange(min, max);
  EXPECT_EQ(min, 0.0) << "the pattern's rectangle";
  EXPECT_EQ(max, 0.0);
  EXPECT_EQ(trace.count("REZ/Info/Processing> CSegment::getDesignRange()"), 2u);
  segmentOf(segment).setRefExtX(constant(4.0));
  trace.lines.clear();
  segment->getDesignRange(min, max);
  EXPECT_EQ(min, 1.0);
  EXPECT_EQ(max, 3.0);
  EXPECT_TRUE(trace.lines.empty());
}

TEST_F(SegmentExtents, WidthsAndHeightsComeFromTheirOperands) {
  CSegment& segment = segmentOf(add(newRealSegment({{1.0F, 2.0F}, {3.0F, 4.0F}})));
  ASSERT_TRUE(segment.calculateExtents());
  double width = -1.0;
  EXPECT_FALSE(segment.getCurrentWidth(width)) << "no X scaler";
  EXPECT_FALSE(segment.getWidth(width)) << "no width operand";
  double height = -1.0;
  EXPECT_FALSE(segment.getHeight(height));
  // A failed getter leaves the caller's variable alone, so the return value has to be looked at
  // before the number is used.
  EXPECT_EQ(width, -1.0);
  EXPECT_EQ(height, -1.0);

  segment.setScalerX(constant(2.0));
  segment.setScalerY(constant(0.5));
  EXPECT_TRUE(segment.getCurrentWidth(width));
  EXPECT_EQ(width, 6.0) << "bounds 1 .. 4 scaled by 2";
  ASSERT_TRUE(segment.processExtentOperands());
  EXPECT_TRUE(segment.getWidth(width));
  EXPECT_EQ(width, 6.0);
  EXPECT_TRUE(segment.getHeight(height));
  EXPECT_EQ(height, 2.0) << "bounds 2 .. 6 scaled by 0.5";
  double pass = 0.0;
  EXPECT_TRUE(segment.getPassLengthOperand()->getValue(&pass));
  EXPECT_EQ(pass, 3.0);

  const PARI::TParameterPtr measured =
      reztest::floatParameter(PARI::SEW_LMS_CURRENT_LENGTH, 0.0F, 0.0F, 100.0F);
  segment.addControlInputLink(PARI::SEW_LMS_CURRENT_LENGTH, linkTo(measured));
  // Adding the link changes the source even before it holds a value: the Y steps 2 + 4 = 6 times
  // 0.5 make 3, where the bounds gave 4 * 0.5 = 2.
  EXPECT_TRUE(segment.getHeight(height));
  EXPECT_EQ(height, 3.0) << "no measured value yet: the steps' Y scaled";
  measured->setTempFloat(12.5F);
  EXPECT_TRUE(segment.getHeight(height));
  EXPECT_EQ(height, 12.5);

  segment.setRefExtY(constant(7.0));
  EXPECT_TRUE(segment.getHeight(height));
  EXPECT_EQ(height, 7.0) << "a Y reference decides";
  // The Y reference was used by getHeight at once and goes before the measured value. For the X
  // reference the operands are processed again before the width is read.
  segment.setRefExtX(constant(9.0));
  ASSERT_TRUE(segment.processExtentOperands());
  EXPECT_TRUE(segment.getWidth(width));
  EXPECT_EQ(width, 9.0) << "the X reference is the width";
}

TEST_F(SegmentExtents, InCombinationModeNoExtentOperandIsBuiltAndWithoutAYScalerItFails) {
  CSegment& segment = segmentOf(add(newRealSegment({{1.0F, 2.0F}, {3.0F, 4.0F}})));
  root->addControlInputLink(PARI::SEW_MODE_IS_COMBINATION,
                            linkTo(reztest::boolParameter(PARI::SEW_MODE_IS_COMBINATION, true)));
  // In combination mode the call returns true without building a width operand, so success does
  // not mean that one exists. Once the link is gone, the missing Y scaler makes it fail with error
  // 52.
  EXPECT_TRUE(segment.processExtentOperands());
  EXPECT_TRUE(segment.getWidthOperand().isNull());
  root->removeControlInputLink(PARI::SEW_MODE_IS_COMBINATION);
  EXPECT_FALSE(segment.processExtentOperands());
  ASSERT_EQ(registrations.errors.reports.size(), 1U);
  EXPECT_EQ(registrations.errors.reports[0].rfind("error 52 ", 0), 0U)
      << registrations.errors.reports[0];
}

TEST_F(SegmentExtents, TheScaledExtentTakesTheParentsScalerAndSnapsToTheStep) {
  CSegment& segment = segmentOf(add(newRealSegment({{0.0F, 1.0F}, {0.0F, 12.3456F}})));
  ASSERT_TRUE(segment.calculateExtents());
  double length = 0.0;
  // A length is written although the call returns false: the Y span from 1 to 13.3456 is 12.3456,
  // and the 0.01 step takes it to 12.35. The return value tells whether a scaler was found.
  EXPECT_FALSE(segment.getScaledExtendY(length, 0.01)) << "no scaler anywhere";
  EXPECT_NEAR(length, 12.35, 1e-9);
  reztest::container(pattern).setScalerY(constant(2.0));
  EXPECT_TRUE(segment.getScaledExtendY(length));
  EXPECT_NEAR(length, 24.6912, 1e-5) << "the pattern's scaler";
  segment.setScalerY(constant(0.5));
  // The segment's own scaler wins over the pattern's: 12.3456 * 0.5 = 6.1728. A step of 0 switches
  // the snapping off.
  EXPECT_TRUE(segment.getScaledExtendY(length, 0.0));
  EXPECT_NEAR(length, 6.1728, 1e-5) << "its own first, no step";
}

TEST_F(SegmentExtents, FirstAndLastValuesAreZeroWithoutTheirAction) {
  const TElementPtr segment = add(newRealSegment({{1.0F, 2.0F}, {3.0F, 4.0F}, {5.0F, 6.0F}}));
  EXPECT_EQ(segment->getFirstAbsoluteX(), 1.0);
  // The first action's Y is passed over, which is why a segment of one action yields 0 further
  // down. The values are the actions' own and not running sums: the last X is 5, not 9.
  EXPECT_EQ(segment->getFirstAbsoluteY(), 4.0) << "the second action's Y";
  EXPECT_EQ(segment->getLastAbsoluteX(), 5.0);
  EXPECT_EQ(segment->getLastAbsoluteY(), 6.0);
  const TElementPtr one = newRealSegment({{1.0F, 2.0F}});
  EXPECT_EQ(one->getFirstAbsoluteY(), 0.0);
  const TElementPtr none = newRealSegment();
  EXPECT_EQ(none->getFirstAbsoluteX(), 0.0);
  EXPECT_EQ(none->getLastAbsoluteX(), 0.0);
  EXPECT_EQ(none->getLastAbsoluteY(), 0.0);
}

TEST_F(SegmentExtents, AnXResolutionMakesTheSymmetryAdjustmentWarnAndLeaveX) {
  const TElementPtr segment = add(newRealSegment({{1.0F, 2.0F}, {3.0F, 4.0F}}));
  vyxtest::CTraceCapture trace;
  double x = 2.5;
  segment->getXAdjustedAccordingPatternSpaceSymmetry(x);
  EXPECT_TRUE(trace.lines.empty());
  root->addControlInputLink(PARI::SEW_X_AXIS_RESOLUTION,
                            linkTo(reztest::floatParameter(PARI::SEW_X_AXIS_RESOLUTION, 0.1F,
                                                           0.0F, 1.0F)));
  // The resolution sits on the combination, two levels above the segment, and is still found from
  // there.
  segment->getXAdjustedAccordingPatternSpaceSymmetry(x);
  EXPECT_EQ(x, 2.5);
  EXPECT_EQ(trace.count("REZ/Warning/Default> "
                        "CSegment::getXAdjustedAccordingPatternSpaceSymmetry()  yields wrong"),
            1u);
}

// ---- fill gap ----

struct SFillCase {
  const char* what;
  double step;
  double target;
  double measured;
  double correction;
  float passY;
  bool filled;
  double expectedStep;
  std::int32_t count;
};

TEST_F(SegmentExtents, TheFillGapStretchesTheLastStepsUpToTheTarget) {
  // With 10 as the target, 9.95 leaves a rest of 0.05, and a fill step of 0.2 on top makes 0.25.
  // At 10.1 the target is passed, so the 0.2 stands alone, with the sign of the pass. In the last
  // case the rest of 5 is far more than one step of 0.5, so the step stays.
  const auto cases = std::to_array<SFillCase>({
      {"the rest and a fill step", 2.5, 10.0, 9.95, 0.0, 1.0F, true, 0.25, 1},
      {"past the target: a fill step", 2.5, 10.0, 10.1, 0.0, 1.0F, true, 0.2, 1},
      {"a backward pass fills backwards", 2.5, 10.0, 10.1, 0.0, -1.0F, true, -0.2, 1},
      {"the correction counts as measured", 2.5, 10.0, 9.0, 0.95, 1.0F, true, 0.25, 1},
      {"far from the target: nothing", 0.5, 10.0, 5.0, 0.0, 1.0F, false, 0.5, -1},
  });
  for (const SFillCase& c : cases) {
    const TElementPtr held = newRealSegment({{0.0F, 0.0F}, {0.0F, c.passY}});
    CSegment& segment = segmentOf(held);
    ASSERT_TRUE(segment.calculateExtents());
    segment.setScalerY(constant(1.0));
    if (c.correction != 0.0) {
      segment.addControlInputLink(
          PARI::SEW_LMS_CORRECTION,
          linkTo(reztest::floatParameter(PARI::SEW_LMS_CORRECTION, static_cast<float>(c.correction),
                                         -10.0F, 10.0F)));
    }
    double step = c.step;
    double target = c.target;
    double measured = c.measured;
    EXPECT_EQ(segment.computeFillGapY(step, false, target, measured), c.filled) << c.what;
    // Stored values are floats: a hundred-thousandth apart at most.
    EXPECT_NEAR(step, c.expectedStep, 2e-5) << c.what;
    EXPECT_EQ(segment.getFillGapCount(), c.count) << c.what;
    // The call before may have overwritten the step, so it is restored before the one with the
    // flag set.
    step = c.step;
    EXPECT_FALSE(segment.computeFillGapY(step, true, target, measured)) << c.what;
    EXPECT_EQ(step, c.step) << "with the flag nothing changes";
  }
}

TEST_F(SegmentExtents, TheFillStepStaysWithinTheDynamicFeedRange) {
  const TElementPtr held = newRealSegment({{0.0F, 0.0F}, {0.0F, 1.0F}});
  CSegment& segment = segmentOf(held);
  ASSERT_TRUE(segment.calculateExtents());
  segment.addControlInputLink(
      PARI::SEW_DYNAMIC_FEED_RANGE,
      linkTo(reztest::floatParameter(PARI::SEW_DYNAMIC_FEED_RANGE, 1.0F, 0.5F, 3.0F)));
  double target = 10.0;
  double measured = 10.1;
  double step = 2.5;
  EXPECT_TRUE(segment.computeFillGapY(step, false, target, measured));
  EXPECT_EQ(step, 0.5) << "raised to the minimum";
  measured = 0.0;
  step = 4.0;
  // A return of false does not mean that the step is unchanged: 4 is cut to the feed maximum of 3
  // with no gap filled. In the call above, the fill step of 0.2 was raised to the minimum of 0.5.
  EXPECT_FALSE(segment.computeFillGapY(step, false, target, measured));
  EXPECT_EQ(step, 3.0) << "limited also when nothing is filled";
}

TEST_F(SegmentExtents, TheLengthFillGapNeedsMeasuringAndATarget) {
  const TElementPtr element = add(newRealSegment({{0.0F, 0.0F}, {0.0F, 1.0F}}));
  CSegment& segment = segmentOf(element);
  ASSERT_TRUE(segment.calculateExtents());
  double step = 2.5;
  // The conditions are met one at a time, and each refusal names what still stands in the way: no
  // measured length, measuring not active on the combination, no Y reference as target, the flag
  // set. With all of them met, 0.05 + 0.2 = 0.25 is the new step.
  EXPECT_FALSE(segment.needsFillGapY(step, false)) << "nothing measured";
  element->setProperty(reztest::floatParameter(PARI::SEW_LMS_CURRENT_LENGTH, 0.0F, 0.0F, 100.0F));
  element->getProperty(PARI::SEW_LMS_CURRENT_LENGTH)->setTempFloat(9.95F);
  EXPECT_FALSE(segment.needsFillGapY(step, false)) << "measuring is not active";
  root->setProperty(reztest::boolParameter(PARI::SEW_LMS_IS_ACTIVE, true));
  EXPECT_FALSE(segment.needsFillGapY(step, false)) << "no target";
  segment.setRefExtY(constant(10.0));
  EXPECT_FALSE(segment.needsFillGapY(step, true)) << "the flag";
  EXPECT_TRUE(segment.needsFillGapY(step, false));
  EXPECT_NEAR(step, 0.25, 2e-5);
  segment.setLmsRepeatOperand(constant(0.5));
  step = 2.5;
  EXPECT_FALSE(segment.needsFillGapY(step, false)) << "a correction above 0.1";
  EXPECT_EQ(step, 2.5);
}

TEST_F(SegmentExtents, TheCounterFillGapRunsToTheCountersAmount) {
  const TElementPtr element = add(newRealSegment({{0.0F, 0.0F}, {0.0F, 1.0F}}));
  CSegment& segment = segmentOf(element);
  // One parameter serves as the pattern's property and as the source of its link, so setTempBool
  // below is seen through both. The property alone does not start the counter; the link has to
  // exist and hold true.
  const PARI::TParameterPtr active = reztest::boolParameter(PARI::SEW_MM_COUNTER_IS_ACTIVE, false);
  pattern->setProperty(active);
  segment.addControlInputLink(
      PARI::SEW_MM_COUNTER_AMOUNT,
      linkTo(reztest::floatParameter(PARI::SEW_MM_COUNTER_AMOUNT, 20.0F, 0.0F, 100.0F)));
  segment.addControlInputLink(
      PARI::SEW_SEGMENT_ACCUMULATED_LENGTH,
      linkTo(reztest::floatParameter(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH, 19.0F, 0.0F, 100.0F)));
  double step = 2.5;
  EXPECT_FALSE(segment.needsFillGapY(step, false)) << "the counter has no link";
  pattern->addControlInputLink(PARI::SEW_MM_COUNTER_IS_ACTIVE, linkTo(active));
  EXPECT_FALSE(segment.needsFillGapY(step, false)) << "the counter is not running";
  active->setTempBool(true);
  EXPECT_TRUE(segment.needsFillGapY(step, true)) << "the flag is not asked";
  // 19 of 20 leaves a rest of 1, less than the step of 2.5, and the new step is 0.01 above that
  // rest. A step of 0.5 does not reach the amount yet, so it is left as it is.
  EXPECT_NEAR(step, 1.01, 1e-6);
  step = 0.5;
  EXPECT_FALSE(segment.needsFillGapY(step, false));
  EXPECT_EQ(step, 0.5);
}

}  // namespace
}  // namespace segment_extents_test
