// The pattern's scaling and geometry: the X and Y ranges, the limit errors,
// the user scale carried into the pattern scale, the scaler trees, and the
// letter metrics.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "pattern_test_support.h"
#include "support/trace_capture.h"

namespace pattern_scaling_test {
namespace {

using REZ::CPattern;
using REZ::TElementPtr;
using REZ::TOperandPtr;
using reztest::boolParameter;
using reztest::floatParameter;
using reztest::longParameter;
using reztest::valueOf;

// The helpers read the limits of the parameter behind a link, not its value. The link must have a
// parameter with both limits, since nothing is checked on the way.
double minOf(const TOperandPtr& link) { return link->getParameter()->getMin()->getDouble(); }
double maxOf(const TOperandPtr& link) { return link->getParameter()->getMax()->getDouble(); }

class PatternScaling : public testing::Test {
 protected:
  // A pattern 4 wide (X -2 .. 2) and 2 long.
  PatternScaling() { tree.add({{-2.0F, 1.0F}, {4.0F, 1.0F}}); }
  // Looks the link up at the time of the call, so tests use it after the validation.
  TOperandPtr input(std::int32_t id) const { return tree.pattern->getControlInputLink(id); }
  TOperandPtr output(std::int32_t id) const { return tree.pattern->getStateOutputLink(id); }
  reztest::CPatternTree tree;
};

// Action coordinates are steps from the previous point. X runs -2, 2, 3, 4, so the bounds are -2
// to 4; the Y steps 1 + 1 + 3 + 3 give the height of 8.
TEST_F(PatternScaling, TheSummaryValuesSpanTheSegmentsAndTheOrigin) {
  tree.add({{1.0F, 3.0F}, {1.0F, 3.0F}});
  ASSERT_TRUE(tree.pattern->calculateExtents());
  const REZ::CFloatRect bounds = tree.pattern->getDesignBounds();
  EXPECT_FLOAT_EQ(bounds.getLeft(), -2.0F);
  EXPECT_FLOAT_EQ(bounds.getRight(), 4.0F) << "the second segment starts at the first's end";
  EXPECT_FLOAT_EQ(bounds.getHeight(), 8.0F);
  EXPECT_EQ(tree.pattern->getEndPoint().y, 8.0F);
  tree.pattern->getChild(0)->setMaxStepX(-1.0F);
  // No action here has a step of 9, the largest being 4, so finding 9 again proves that the stored
  // value was kept and not calculated anew.
  tree.pattern->setMaxStepX(9.0F);
  ASSERT_TRUE(tree.pattern->calculateExtents());
  EXPECT_EQ(tree.pattern->getMaxStepX(), 9.0) << "computed once, while the step is negative";
}

// The user scale is a share of the machine width and the pattern scale a multiple of the pattern
// width, joined by the factor: 0.5 x 5 = 2.5. The user maximum carries an extra thousandth, hence
// 0.501, while the pattern scale's maximum does not.
TEST_F(PatternScaling, TheXRangeFollowsTheMachineTheSewableRangeAndTheWidth) {
  ASSERT_TRUE(tree.pattern->isValid(true));
  EXPECT_DOUBLE_EQ(tree.p().getScaleFactorX(), 5.0) << "20 machine per 4 pattern";
  const TOperandPtr user = input(PARI::SEW_SCALE_X);
  EXPECT_DOUBLE_EQ(minOf(user), 0.0);
  EXPECT_NEAR(maxOf(user), 0.501, 1e-4) << "a float, read with five decimals";
  const TOperandPtr scale = output(PARI::SEW_PATTERN_SCALE_X);
  EXPECT_DOUBLE_EQ(minOf(scale), 0.0);
  EXPECT_FLOAT_EQ(static_cast<float>(maxOf(scale)), 2.5F);
  const auto* range = tree.notifier.last("setControlLinkRange", PARI::SEW_SCALE_X);
  ASSERT_NE(range, nullptr);
  EXPECT_NEAR(range->maximum, 0.501, 1e-4);
  EXPECT_TRUE(range->notifyObservers);
  EXPECT_FALSE(range->notifyLink);
}

// The sewable range is now 4 wide. That is 4 / 20 = 0.2 of the machine for the user scale, plus
// the thousandth, and 4 / 4 = 1 for the pattern scale.
TEST_F(PatternScaling, AChangedSewableRangeNarrowsTheWidthSetting) {
  ASSERT_TRUE(tree.pattern->isValid(true));
  const TOperandPtr sewable = tree.combination->getStateOutputLink(PARI::SEW_RANGE_SEWABLE);
  sewable->getParameter()->setMinOverride(new PARI::CVariant(-2.0F));
  sewable->getParameter()->setMaxOverride(new PARI::CVariant(2.0F));
  // Sent once both limits are in place, so the pattern works with the complete new range.
  sewable->notify();
  EXPECT_NEAR(maxOf(input(PARI::SEW_SCALE_X)), 0.201, 1e-4) << "4 of 20, and a thousandth";
  EXPECT_NEAR(maxOf(output(PARI::SEW_PATTERN_SCALE_X)), 1.0, 1e-4);
}

// The factor is 20 divided by the width that counts: 20 / 2 = 10 for the initial width and 20 / 8
// = 2.5 for the extrema. The drawn width of 4 would give 5, so no case can pass by falling back to
// it.
TEST_F(PatternScaling, TheInitialWidthAndTheExtremaTakeTheWidthsPlace) {
  struct SCase {
    const char* name;
    float initialWidth;
    float extremaX;
    double factor;
  };
  const SCase cases[] = {{"initial width", 2.0F, -1.0F, 10.0},
                         {"extrema", -1.0F, 8.0F, 2.5},
                         {"both: the extrema decide the factor", 2.0F, 8.0F, 2.5}};
  for (const SCase& c : cases) {
    reztest::CPatternTree own;
    own.add({{-2.0F, 1.0F}, {4.0F, 1.0F}});
    // A negative number in the table means that the property is not set at all, which differs from
    // setting it to some value.
    if (c.initialWidth > 0.0F) {
      own.pattern->setProperty(
          floatParameter(PARI::SEW_PATTERN_INITIAL_WIDTH, c.initialWidth, 0.0F, 100.0F));
    }
    if (c.extremaX > 0.0F) {
      own.pattern->setProperty(
          floatParameter(PARI::SEW_PATTERN_EXTREMA_X, c.extremaX, 0.0F, 100.0F));
    }
    ASSERT_TRUE(own.pattern->isValid(true)) << c.name;
    EXPECT_DOUBLE_EQ(own.p().getScaleFactorX(), c.factor) << c.name;
  }
}

// All actions lie at X 0, so there is no width to divide by and the factor falls back to 1.
TEST_F(PatternScaling, AFlatPatternHasTheFactorOne) {
  reztest::CPatternTree own;
  own.add({{0.0F, 1.0F}, {0.0F, 1.0F}});
  ASSERT_TRUE(own.pattern->isValid(true));
  EXPECT_EQ(own.p().getScaleFactorX(), 1.0);
}

// The pattern is 2 long, so the factor is 2 x 100 / 2 = 100. The user maximum again has a
// thousandth on top: 1.001.
TEST_F(PatternScaling, TheYRangeComesFromThePatternScaleLimits) {
  ASSERT_TRUE(tree.pattern->isValid(true));
  EXPECT_DOUBLE_EQ(tree.p().getScaleFactorY(), 100.0) << "h x 100 per h";
  const TOperandPtr user = input(PARI::SEW_SCALE_Y);
  EXPECT_DOUBLE_EQ(minOf(user), 0.0);
  EXPECT_FLOAT_EQ(static_cast<float>(maxOf(user)), 1.001F);
  EXPECT_NE(tree.notifier.last("setControlLinkRange", PARI::SEW_SCALE_Y), nullptr);
}

// In the first two rows the smallest step (50) is above the largest (0.01), so the step limits
// contradict each other. In the last two they agree (5e4 below 1e9), but the scale that the
// smallest step demands is beyond the overall maximum.
TEST_F(PatternScaling, ScaleLimitErrorsFailTheValidationWithTheirTexts) {
  struct SCase {
    std::int32_t minStep;
    std::int32_t maxStep;
    float smallestStep;
    float largestStep;
    const char* report;
  };
  const SCase cases[] = {
      {PARI::SEW_MIN_STEP_X, PARI::SEW_MAX_STEP_X, 50.0F, 0.01F,
       "error 15 ScaleMinActionsX > ScaleMaxActionsX"},
      {PARI::SEW_MIN_STEP_Y, PARI::SEW_MAX_STEP_Y, 50.0F, 0.01F,
       "error 16 ScaleMinActionsY > ScaleMaxActionsY"},
      {PARI::SEW_MIN_STEP_X, PARI::SEW_MAX_STEP_X, 5e4F, 1e9F, "error 20 ScaleMin > ScaleMax"},
      {PARI::SEW_MIN_STEP_Y, PARI::SEW_MAX_STEP_Y, 5e4F, 1e9F, "error 21 ScaleMin > ScaleMax"}};
  for (const SCase& c : cases) {
    reztest::CPatternTree own;
    own.add({{-2.0F, 1.0F}, {4.0F, 1.0F}});
    // The step limits are carried by the range of the parameter; its value is 0 in both inputs.
    own.input(floatParameter(c.minStep, 0.0F, -c.smallestStep, c.smallestStep));
    own.input(floatParameter(c.maxStep, 0.0F, -c.largestStep, c.largestStep));
    EXPECT_FALSE(own.pattern->isValid(true)) << c.report;
    ASSERT_FALSE(own.reports().empty());
    EXPECT_EQ(own.reports().back(), c.report) << "after the completed properties' warnings";
  }
}

// The pattern is 5 wide, so the factor is 20 / 5 = 4 and a user scale of 0.5 becomes 0.5 x 4 = 2.
// These numbers are exact in binary, which allows the comparison without a tolerance.
TEST_F(PatternScaling, TheUserScaleBecomesThePatternScale) {
  reztest::CPatternTree own;
  own.add({{-2.5F, 1.0F}, {5.0F, 1.0F}});
  own.pattern->setTitle("satin");
  ASSERT_TRUE(own.pattern->isValid(true));
  ASSERT_DOUBLE_EQ(own.p().getScaleFactorX(), 4.0);
  own.notifier.calls.clear();
  // Started after the validation, so the count of one below covers just this change of scale.
  vyxtest::CTraceCapture trace;
  own.pattern->getControlInputLink(PARI::SEW_SCALE_X)->getParameter()->setTempFloat(0.5F);
  own.pattern->onControlLinkChanged(PARI::SEW_SCALE_X);
  const auto* call = own.notifier.last("updateStateOutput", PARI::SEW_PATTERN_SCALE_X);
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->value, 2.0);
  EXPECT_FALSE(call->notifyObservers);
  EXPECT_TRUE(call->notifyLink);
  // The new scale must reach the property as well as the notifier.
  EXPECT_EQ(valueOf(TOperandPtr(
                new REZ::CControlLink(own.pattern->getProperty(PARI::SEW_PATTERN_SCALE_X)))),
            2.0);
  EXPECT_EQ(trace.count("CPattern::updatePatternScaleX()   Title = satin   CurrentScale = 2"), 1U);
}

// With the factor 4, a user scale of 0.25 gives 1.0, which the pattern scale has already. The
// handler must then send no call and leave no TEMP value behind.
TEST_F(PatternScaling, AUserScaleThatGivesTheSameValueChangesNothing) {
  reztest::CPatternTree own;
  own.add({{-2.5F, 1.0F}, {5.0F, 1.0F}});
  ASSERT_TRUE(own.pattern->isValid(true));
  const PARI::TParameterPtr scale = own.pattern->getProperty(PARI::SEW_PATTERN_SCALE_X);
  // Makes the last check meaningful: a TEMP value present from the start would say nothing about
  // the handler.
  ASSERT_FALSE(scale->hasLayerValue(PARI::TEMP));
  own.pattern->getControlInputLink(PARI::SEW_SCALE_X)->getParameter()->setTempFloat(0.25F);
  own.notifier.calls.clear();
  own.pattern->onControlLinkChanged(PARI::SEW_SCALE_X);
  EXPECT_TRUE(own.notifier.calls.empty()) << "1.0 is the default already";
  EXPECT_FALSE(scale->hasLayerValue(PARI::TEMP));
}

// Sibling index 1 brings in the zoom of 0.67. Each mirror flips the sign, so one gives a negative
// scaler and both together a positive one.
TEST_F(PatternScaling, TheXScalerFollowsZoomAndBothMirrors) {
  reztest::CPatternTree own;
  own.add({{-2.0F, 1.0F}, {4.0F, 1.0F}});
  own.pattern->setProperty(longParameter(PARI::SEW_PATTERN_SIBLING_INDEX, 1, 0, 1));
  own.pattern->setProperty(boolParameter(PARI::SEW_PATTERN_MIRROR_HORIZONTAL, false));
  const TOperandPtr combined =
      own.input(boolParameter(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, false));
  ASSERT_TRUE(own.pattern->isValid(true));
  const double scale = valueOf(own.pattern->getStateOutputLink(PARI::SEW_PATTERN_SCALE_X));
  // Fetched once and evaluated again after each change: the scaler is a live expression over its
  // inputs, not a number fixed when it was built.
  const TOperandPtr scaler = own.pattern->getScalerX();
  EXPECT_NEAR(valueOf(scaler), 0.67 * scale, 1e-6);
  own.pattern->getControlInputLink(PARI::SEW_PATTERN_MIRROR_HORIZONTAL)
      ->getParameter()
      ->setTempBool(true);
  EXPECT_NEAR(valueOf(scaler), -0.67 * scale, 1e-6);
  combined->getParameter()->setTempBool(true);
  EXPECT_NEAR(valueOf(scaler), 0.67 * scale, 1e-6);
}

TEST_F(PatternScaling, TheYScalerIsOneWithoutAPatternScale) {
  reztest::CPatternTree own(false);
  own.add({{-2.0F, 1.0F}, {4.0F, 1.0F}});
  ASSERT_TRUE(own.pattern->isValid(true));
  EXPECT_TRUE(own.pattern->getScalerY().isNull()) << "single mode without a design range";
  // Built by hand, since the validation left no Y scaler here; with no pattern scale to multiply
  // by, the result is the neutral 1.
  own.p().buildScalerY();
  EXPECT_EQ(valueOf(own.pattern->getScalerY()), 1.0);
}

// The ascender is measured along X: the bounds run from -2 to 2, which gives 4, while the pattern
// is just 2 long. The descender stays 0 until a baseline position is set, even with the shifted
// baseline switched on.
TEST_F(PatternScaling, TheLetterMetricsComeFromTheBoundsTheStartAndTheBaseline) {
  ASSERT_TRUE(tree.pattern->calculateExtents());
  EXPECT_FLOAT_EQ(static_cast<float>(tree.pattern->getAscender()), 4.0F);
  EXPECT_EQ(tree.pattern->getDescender(), 0.0);
  tree.pattern->setProperty(boolParameter(PARI::SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE, true));
  EXPECT_FLOAT_EQ(static_cast<float>(tree.pattern->getAscender()), 4.0F);
  EXPECT_FLOAT_EQ(static_cast<float>(tree.pattern->getDescender()), 0.0F)
      << "the start is the left edge";
  // An explicit baseline position takes the place of the start point, and 2.2 comes back as the
  // descender.
  tree.pattern->setProperty(floatParameter(PARI::SEW_BASELINE_POSITION, 2.2F, 0.0F, 10.0F));
  EXPECT_FLOAT_EQ(static_cast<float>(tree.pattern->getDescender()), 2.2F);
}

}  // namespace
}  // namespace pattern_scaling_test
