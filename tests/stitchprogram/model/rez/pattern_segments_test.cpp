// Segments under the real pattern: what a segment takes from its pattern
// (width, zoom, mirror, Y scaler, tapering slant, the sibling tapering
// update) when the pattern computes it itself.
#include <gtest/gtest.h>

#include <vector>

#include "parameters/pari/param_ids.h"
#include "pattern_test_support.h"

namespace pattern_segments_test {
namespace {

using REZ::TElementPtr;
using REZ::TOperandPtr;
using reztest::boolParameter;
using reztest::floatParameter;
using reztest::longParameter;
using reztest::segmentOf;
using reztest::valueOf;

// Builds a pattern with real segments outside combination mode, validates the pattern first and
// its segments after it, and reads from the segments what the pattern has computed. That order
// matters for width factor, zoom and tapering slant, which are read once isValid(true) has run on
// the pattern. The mirror is checked without any validation, and the Y scaler test makes a tree of
// its own in combination mode.
class PatternSegments : public testing::Test {
 protected:
  reztest::CPatternTree tree{false};
};

TEST_F(PatternSegments, TheSegmentsWidthFactorUsesTheWidthThePatternComputed) {
  const TElementPtr segment = tree.add({{-2.0F, 1.0F}, {4.0F, 1.0F}});
  ASSERT_TRUE(tree.pattern->isValid(true));
  ASSERT_FLOAT_EQ(tree.pattern->getDesignBounds().getWidth(), 4.0F);
  ASSERT_TRUE(segment->isValid(true));
  // The running X goes -2, 2, so the pattern is 4 wide; the tree's machine range of -10 to 10
  // gives 20, and 20 / 4 = 5.
  EXPECT_EQ(segmentOf(segment).getScaleFactorX(), 5.0) << "20 machine per 4 pattern";
}

TEST_F(PatternSegments, TheSegmentsXScalerTakesThePatternsZoom) {
  const TElementPtr segment = tree.add({{-2.0F, 1.0F}, {4.0F, 1.0F}});
  tree.pattern->setProperty(longParameter(PARI::SEW_PATTERN_SIBLING_INDEX, 1, 0, 1));
  ASSERT_TRUE(tree.pattern->isValid(true));
  ASSERT_TRUE(segment->isValid(true));
  ASSERT_TRUE(segment->isConsistent()) << "where a single pattern's segment builds it";
  const double scale = valueOf(segment->getStateOutputLink(PARI::SEW_SEGMENT_SCALE_X));
  // The expected value is built from the segment's own scale output, so the test pins the factor
  // 0.67 and not the scale itself.
  EXPECT_NEAR(valueOf(segment->getScalerX()), 0.67 * scale, 1e-6);
}

TEST_F(PatternSegments, TheSegmentIsMirroredWithItsPattern) {
  const TElementPtr segment = tree.add({{-2.0F, 1.0F}, {4.0F, 1.0F}});
  EXPECT_FALSE(segment->isMirroredVertically(true));
  tree.pattern->setProperty(boolParameter(PARI::SEW_PATTERN_MIRROR_VERTICAL, true));
  // With true the segment asks its pattern as well; with false the pattern's mirror is left out.
  EXPECT_TRUE(segment->isMirroredVertically(true));
  EXPECT_FALSE(segment->isMirroredVertically(false));
}

TEST_F(PatternSegments, TheSegmentsLengthIsScaledByThePatternsYScaler) {
  reztest::CPatternTree own(true);
  const TElementPtr segment = own.add({{0.0F, 0.0F}, {0.0F, 5.0F}});
  ASSERT_TRUE(own.pattern->isValid(true));
  // The temporary scale is written after validation. The segment spans 5 in Y, so the length is 5
  // * 2 = 10, which already lies on the 0.01 step.
  own.pattern->getProperty(PARI::SEW_PATTERN_SCALE_Y)->setTempFloat(2.0F);
  double length = 0.0;
  ASSERT_TRUE(segment->getScaledExtendY(length, 0.01));
  EXPECT_DOUBLE_EQ(length, 10.0);
}

TEST_F(PatternSegments, TheThirdSegmentOfATaperingPatternSlantsBack) {
  std::vector<TElementPtr> segments;
  for (int i = 0; i < 3; ++i) segments.push_back(tree.add({{0.0F, 1.0F}, {1.0F, 1.0F}}));
  tree.pattern->setProperty(boolParameter(PARI::SEW_TAPERING_IS_ACTIVE, true));
  ASSERT_TRUE(tree.pattern->isValid(true));
  for (const TElementPtr& segment : segments) ASSERT_TRUE(segment->isValid(true));
  EXPECT_EQ(valueOf(segments[0]->getControlInputLink(PARI::SEW_SEGMENT_TAPERING_ANGLE)), 45.0);
  EXPECT_EQ(valueOf(segments[2]->getControlInputLink(PARI::SEW_SEGMENT_TAPERING_ANGLE)), -45.0);
  // The pattern hands its angle to the ends, the third one negated.
  ASSERT_TRUE(tree.pattern->isValid(true));
  tree.pattern->getControlInputLink(PARI::SEW_PATTERN_TAPERING_ANGLE)
      ->getParameter()
      ->setTempFloat(30.0F);
  // The test calls the handler itself once the parameter holds 30; the segments then show 30 and
  // -30 without being validated again.
  tree.pattern->onControlLinkChanged(PARI::SEW_PATTERN_TAPERING_ANGLE);
  EXPECT_EQ(valueOf(segments[0]->getControlInputLink(PARI::SEW_SEGMENT_TAPERING_ANGLE)), 30.0);
  EXPECT_EQ(valueOf(segments[2]->getControlInputLink(PARI::SEW_SEGMENT_TAPERING_ANGLE)), -30.0);
}

}  // namespace
}  // namespace pattern_segments_test
