// The sewn-stitch containers: defaults, adding and clearing, stretching,
// bounding box and extent, and the snapshot message's own copy.
#include "core/msbi/sew_stitches.h"

#include <gtest/gtest.h>

#include "core/msbi/sew_msg_types.h"
#include "support/system_runtime.h"

namespace {

class SewStitches : public vyxtest::SystemRuntime {};

// Ys of the first pattern's first segment, in order.
std::vector<std::int32_t> ys(const MSBI::CSewCombinationStitches& c) {
  std::vector<std::int32_t> out;
  MSBI::TSewPatternPtr pattern;
  auto pi = c.getFirstPattern();
  if (!c.nextPattern(pi, pattern)) return out;
  MSBI::TSewSegmentPtr segment;
  auto si = pattern->getFirstSegment();
  if (!pattern->nextSegment(si, segment)) return out;
  auto it = segment->getFirstStitch();
  while (const MSBI::CSewStitch* s = segment->nextStitch(it)) out.push_back(s->relativeY);
  return out;
}

TEST_F(SewStitches, NewCombinationHasItsDefaults) {
  MSBI::TSewCombinationPtr c(new MSBI::CSewCombinationStitches);
  std::int32_t x = -1, y = -1;
  c->getOrigin(x, y);
  EXPECT_EQ(c->getPatternCount(), 0);
  EXPECT_EQ(c->getStretchFactor(), 1.0);
  EXPECT_TRUE(c->isStretchable());
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(c->getName(), "(undefined)");
}

TEST_F(SewStitches, PatternsKeepTheirOrderAndClearReleasesThem) {
  MSBI::TSewCombinationPtr c(new MSBI::CSewCombinationStitches);
  c->addPattern(7, 0).addSegment(1, 3).addStitch(1, 2, 0, 0, false, true);
  c->addPattern(9, 0);
  EXPECT_EQ(c->getPatternCount(), 2);
  MSBI::TSewPatternPtr p;
  auto it = c->getFirstPattern();
  ASSERT_TRUE(c->nextPattern(it, p));
  EXPECT_EQ(p->getPatternNumber(), 7);
  MSBI::TSewPatternPtr kept = p;
  ASSERT_TRUE(c->nextPattern(it, p));
  EXPECT_EQ(p->getPatternNumber(), 9);
  EXPECT_FALSE(c->nextPattern(it, p));
  EXPECT_EQ(c->getStitchCountAt(0, 0), 1);
  EXPECT_EQ(c->getRepetitionsAt(0, 0), 3);
  EXPECT_EQ(c->getRepetitionsAt(1, 0), 0);
  c->clear();
  EXPECT_EQ(c->getPatternCount(), 0);
  EXPECT_EQ(kept->getSegmentCount(), 1);  // still alive through our own reference
}

TEST_F(SewStitches, StretchScalesYMovesOnceAndCutsTowardZero) {
  MSBI::TSewCombinationPtr c(new MSBI::CSewCombinationStitches);
  auto& segment = c->addPattern(1, 0).addSegment(1, 1);
  segment.addStitch(4, 10, 0, 0, false, false);
  segment.addStitch(4, -7, 0, 0, false, false);
  EXPECT_TRUE(c->stretchPattern(0, 1.2));
  EXPECT_EQ(ys(*c), (std::vector<std::int32_t>{12, -8}));
  EXPECT_DOUBLE_EQ(c->getStretchFactor(), 1.2);
  EXPECT_TRUE(c->stretchPattern(0, 1.2));
  EXPECT_EQ(ys(*c), (std::vector<std::int32_t>{12, -8}));
  c->setStretchFactor(0.0);
  EXPECT_TRUE(c->stretchPattern(0, 2.0));
  EXPECT_EQ(ys(*c), (std::vector<std::int32_t>{12, -8}));
  EXPECT_EQ(c->getStretchFactor(), 0.0);
  EXPECT_FALSE(c->stretchPattern(3, 2.0));
}

TEST_F(SewStitches, BoundingBoxFollowsTheMovesFromTheOrigin) {
  MSBI::TSewCombinationPtr c(new MSBI::CSewCombinationStitches);
  auto& segment = c->addPattern(1, 0).addSegment(1, 1);
  segment.addStitch(5, 0, 0, 0, false, false);
  segment.addStitch(0, 5, 0, 0, false, false);
  segment.addStitch(-10, 0, 0, 0, false, false);
  std::int32_t minX, minY, maxX, maxY;
  c->getBoundingBox(minX, minY, maxX, maxY);
  EXPECT_EQ(minX, -5);
  EXPECT_EQ(minY, 0);
  EXPECT_EQ(maxX, 5);
  EXPECT_EQ(maxY, 5);
}

TEST_F(SewStitches, ExtentRepeatsSegmentsAndLeavesOutTheLastStitch) {
  MSBI::TSewPatternPtr p(new MSBI::CSewPatternStitches(1, 0));
  auto& segment = p->addSegment(1, 2);
  segment.addStitch(3, 0, 0, 0, false, false);
  segment.addStitch(1, 1, 0, 0, false, false);
  std::int32_t width = -1, height = -1;
  p->getExtent(width, height);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 0);
  MSBI::TSewPatternPtr empty(new MSBI::CSewPatternStitches(2, 0));
  empty->getExtent(width, height);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
}

TEST_F(SewStitches, SnapshotKeepsItsPatternsWhenTheSenderClears) {
  MSBI::TSewCombinationPtr c(new MSBI::CSewCombinationStitches);
  c->setName("mine");
  c->addPattern(1, 0);
  c->addPattern(2, 0);
  c->setOrigin(4, 5);
  MSBI::CMsgSewStitchSnapShot snapshot(*c, true);
  c->clear();
  MSBI::TSewCombinationPtr copy = snapshot.getCombination();
  EXPECT_EQ(copy->getPatternCount(), 2);
  EXPECT_EQ(copy->getName(), "(undefined)");
  std::int32_t x, y;
  copy->getOrigin(x, y);
  EXPECT_EQ(x, 4);
  EXPECT_EQ(y, 5);
  EXPECT_TRUE(snapshot.isComplete());
}

}  // namespace
