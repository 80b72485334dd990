/*
 * Checks a set of ranges that is given and read back as a flat list of bounds, two per range, and
 * kept as edges that open or close a range. Merging keeps what both sets cover, while normalizing
 * with a threshold of 1 keeps what at least one range covers. Lookups take a tolerance, and both
 * bounds belong to their range.
 */
#include "serialization/bti/range_vector.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "support/assertion_catcher.h"

namespace range_vector_test {
namespace {

using CRanges = BTI::CRangeVector<double>;

CRanges ranges(const std::vector<double>& bounds) {
  CRanges r;
  r.assignBoundaries(bounds);
  return r;
}

std::vector<double> boundsOf(const CRanges& r) {
  std::vector<double> bounds{-999};  // cleared by getBoundaries
  r.getBoundaries(&bounds);
  return bounds;
}

TEST(RangeVector, BoundariesPairUpInTheGivenOrder) {
  const CRanges r = ranges({0, 10, 20, 30});
  EXPECT_EQ(boundsOf(r), (std::vector<double>{0, 10, 20, 30}));
  // A step of 1 opens a range and -1 closes it, so the steps alternate for ranges listed one after
  // another.
  EXPECT_EQ(r.getEdges()[0].step, 1);
  EXPECT_EQ(r.getEdges()[1].step, -1);
  EXPECT_EQ(r.getEdges()[2].step, 1);
  EXPECT_EQ(boundsOf(CRanges()), (std::vector<double>{}));
  EXPECT_TRUE(CRanges().isEmpty());
}

TEST(RangeVector, MergeKeepsWhatBothCover) {
  struct Case {
    std::vector<double> a;
    std::vector<double> b;
    std::vector<double> merged;
  };
  const std::array<Case, 7> cases{{
      {{0, 10}, {5, 20}, {5, 10}},
      {{0, 10}, {10, 20}, {10, 10}},  // touching: the single point 10
      {{0, 10}, {20, 30}, {}},
      {{0, 100}, {10, 20, 30, 40}, {10, 20, 30, 40}},
      {{10, 20, 30, 40}, {15, 35}, {15, 20, 30, 35}},
      {{0, 10}, {}, {}},
      {{-5, 5}, {-5, 5}, {-5, 5}},
  }};
  for (const Case& c : cases) {
    CRanges r = ranges(c.a);
    // `merge` changes its object and `intersect` returns a new one, so both start from the same
    // ranges and must agree.
    const CRanges before = r;
    const CRanges intersection = before.intersect(ranges(c.b));
    r.merge(ranges(c.b));
    EXPECT_EQ(boundsOf(r), c.merged) << c.a.size() << " " << c.b.size();
    EXPECT_EQ(boundsOf(intersection), c.merged);
    EXPECT_EQ(boundsOf(before), c.a);  // intersect leaves its source alone
  }
}

TEST(RangeVector, NormalizeWithThresholdOneUnitesOverlaps) {
  CRanges r = ranges({20, 30, 0, 10, 5, 25});
  // The ranges 20-30, 0-10 and 5-25 arrive unsorted. From 0 to 30 at least one of them covers each
  // point, so a single range remains.
  r.normalize(1);
  EXPECT_EQ(boundsOf(r), (std::vector<double>{0, 30}));
}

TEST(RangeVector, ContainsWithTolerance) {
  struct Case {
    double value;
    double tolerance;
    bool inside;
  };
  constexpr std::array<Case, 9> cases{{{10, 0, true},
                                       {10.5, 1, true},
                                       {11, 0, false},
                                       {0, 0, true},
                                       {5, 0, true},
                                       {-0.5, 1, true},
                                       {-0.5, 0.5, false},
                                       {15, 0, false},
                                       {25, 0, true}}};
  // The values 10.5 and -0.5 lie 0.5 outside a range. A tolerance of 1 admits them, but one of 0.5
  // does not admit -0.5, so a distance equal to the tolerance is not enough. With a tolerance of 0
  // the bounds themselves are still inside.
  const CRanges r = ranges({0, 10, 20, 30});
  for (const Case& c : cases) {
    EXPECT_EQ(r.contains(c.value, c.tolerance), c.inside) << c.value << " ~" << c.tolerance;
  }
  EXPECT_FALSE(CRanges().contains(0, 0));
}

TEST(RangeVector, SinglePointRangeContainsItsPoint) {
  CRanges r = ranges({0, 10});
  // The two ranges share only the point 10, which leaves a range of zero width that a lookup must
  // still find.
  r.merge(ranges({10, 20}));
  EXPECT_TRUE(r.contains(10, 0));
  EXPECT_FALSE(r.contains(10.001, 0));
}

TEST(RangeVector, AssignCopiesTheEdges) {
  CRanges target = ranges({1, 2});
  target.assign(ranges({5, 6, 7, 8}));
  EXPECT_EQ(boundsOf(target), (std::vector<double>{5, 6, 7, 8}));
}

TEST(RangeVector, BoundariesIntoNothingIsAnAssertion) {
  EXPECT_EQ(vyxtest::assertionSourceOf([] { ranges({0, 1}).getBoundaries(nullptr); }),
            "bti/defaultconfig/crangevector");
}

TEST(RangeVector, PositionsThatAreNotNumbersDoNotBreakTheOrder) {
  // Every ordered comparison with NaN is false, which breaks the strict ordering a sort relies on.
  // The pairs here are (NaN, 10) and (0, 5): the second must survive normalizing, and 7 must not
  // count as covered through the first.
  CRanges r = ranges({std::nan(""), 10, 0, 5});
  r.normalize(1);
  EXPECT_TRUE(r.contains(3, 0));
  EXPECT_FALSE(r.contains(7, 0));
}

}  // namespace
}  // namespace range_vector_test
