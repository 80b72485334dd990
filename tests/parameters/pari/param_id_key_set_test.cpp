// The id key set: members by bit, the set algebra on copies and in place,
// the walk in ascending order, and ids it has no place for.
#include "parameters/pari/param_id_key_set.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "parameters/pari/parameter_set.h"
#include "support/trace_capture.h"

namespace param_id_key_set_test {
namespace {

using PARI::CParamIdKeySet;

// Builds the set through fromIdList on a fresh object, so the tests can write their operands as
// plain lists in any order.
CParamIdKeySet setOf(const std::vector<std::int32_t>& ids) {
  CParamIdKeySet set;
  set.fromIdList(ids);
  return set;
}

std::vector<std::int32_t> idsOf(const CParamIdKeySet& set) {
  // The -5 is a marker. toIdList has to replace the content of the list it is given; if it
  // appended, -5 would lead the result and the comparisons on idsOf would fail.
  std::vector<std::int32_t> ids{-5};
  set.toIdList(ids);
  return ids;
}

TEST(ParamIdKeySet, ANewSetIsEmptyAndItsWalkEndsAtOnce) {
  const CParamIdKeySet set;
  EXPECT_TRUE(set.isEmpty());
  CParamIdKeySet::Iterator at = set.begin();
  EXPECT_FALSE(set.findNext(at));
  // A failed findNext leaves the iterator's id at -1, which is no member of the set.
  EXPECT_EQ(at.id, -1);
  EXPECT_TRUE(idsOf(set).empty()) << "the list's old content is gone";
}

TEST(ParamIdKeySet, WalksEveryIdOnceInAscendingOrderAcrossBytesAndWords) {
  // The ids are unsorted and 31 comes twice, so ten entries give nine members. The pairs 7 and 8,
  // 31 and 32, 255 and 256 lie on both sides of a byte or word border, and 671 is the highest id
  // with a place.
  const std::vector<std::int32_t> ids{671, 0, 32, 31, 7, 8, 640, 255, 256, 31};
  const CParamIdKeySet set = setOf(ids);
  EXPECT_EQ(idsOf(set), (std::vector<std::int32_t>{0, 7, 8, 31, 32, 255, 256, 640, 671}));
  CParamIdKeySet::Iterator at = set.begin();
  ASSERT_TRUE(set.findNext(at));
  EXPECT_EQ(at.id, 0);
  // findNext finds the next member but does not use it up; dereference hands out the id and lets
  // the walk move on. A loop that called findNext without dereference would stay on 0 for ever.
  EXPECT_TRUE(set.findNext(at)) << "without dereference the walk stays on the id";
  EXPECT_EQ(set.dereference(at), 0);
  ASSERT_TRUE(set.findNext(at));
  EXPECT_EQ(set.dereference(at), 7);
  for (std::int32_t id : ids) EXPECT_TRUE(set.contains(id)) << id;
  EXPECT_FALSE(set.contains(1));
  EXPECT_FALSE(set.contains(639));
}

TEST(ParamIdKeySet, AlgebraOnCopiesLeavesTheOperands) {
  const CParamIdKeySet a = setOf({1, 2, 3, 100});
  const CParamIdKeySet b = setOf({2, 3, 4, 600});
  EXPECT_EQ(idsOf(a - b), (std::vector<std::int32_t>{1, 100}));
  EXPECT_EQ(idsOf(a & b), (std::vector<std::int32_t>{2, 3}));
  EXPECT_EQ(idsOf(a | b), (std::vector<std::int32_t>{1, 2, 3, 4, 100, 600}));
  EXPECT_EQ(idsOf(a), (std::vector<std::int32_t>{1, 2, 3, 100}));
  EXPECT_EQ(idsOf(b), (std::vector<std::int32_t>{2, 3, 4, 600}));
  CParamIdKeySet c = a;
  // The steps build on each other: the union gives 1, 2, 3, 4, 100, 600, taking 3 away leaves 1,
  // 2, 4, 100, 600, and the cut with 1, 3, 4, 5 leaves 1 and 4.
  c |= b;
  c -= setOf({3});
  c &= setOf({1, 3, 4, 5});
  EXPECT_EQ(idsOf(c), (std::vector<std::int32_t>{1, 4}));
  EXPECT_TRUE(c == setOf({4, 1}));
  EXPECT_FALSE(c == a);
}

TEST(ParamIdKeySet, ListsAndParameterSetsFillItAfresh) {
  CParamIdKeySet set = setOf({9});
  // The 9 from before must be gone and the double 5 must count once, so filling replaces the
  // members instead of adding to them.
  set.fromIdList2(std::deque<std::uint16_t>{5, 5, 6});
  EXPECT_EQ(idsOf(set), (std::vector<std::int32_t>{5, 6}));
  PARI::CReadParamSet parameters;
  parameters.add(PARI::TParameterPtr(new PARI::CParameter(59)));
  parameters.add(PARI::TParameterPtr(new PARI::CParameter(3)));
  set.fromParameterSet(parameters);
  EXPECT_EQ(idsOf(set), (std::vector<std::int32_t>{3, 59}));
  set.erase(3);
  // 4 is not a member, and erasing it leaves 59 in place without complaint.
  set.erase(4);
  EXPECT_EQ(idsOf(set), (std::vector<std::int32_t>{59}));
  set.clear();
  EXPECT_TRUE(set.isEmpty());
}

TEST(ParamIdKeySet, AnIdWithoutAPlaceChangesNothingAndIsTraced) {
  CParamIdKeySet set = setOf({0, 671});
  vyxtest::CTraceCapture lines;
  // One id below the range, the first one past its end and one far beyond it. The members 0 and
  // 671 are the two ends, where a wrongly placed bit would show.
  for (std::int32_t id : {-1, 672, 100000}) {
    set.insert(id);
    set.erase(id);
    EXPECT_FALSE(set.contains(id)) << id;
  }
  EXPECT_EQ(idsOf(set), (std::vector<std::int32_t>{0, 671}));
  // Three calls are made with 672 but two lines are expected, so one of them answers without a
  // trace.
  EXPECT_EQ(lines.count("PARI/Error/Default> CParamIdKeySet: no place for the parameter id 672"), 2u);
}

}  // namespace
}  // namespace param_id_key_set_test
