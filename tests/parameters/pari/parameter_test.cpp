// Parameter objects counting themselves by id, the bound of the count table,
// and the names of ids without a catalogue entry.
#include "parameters/pari/parameter.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

using PARI::CParameter;

TEST(ParameterInstanceCount, FollowsTheLiveObjectsOfEachId) {
  struct CCase {
    std::int32_t id;
    std::int32_t neighbour;  // an id that must not count them
  };
  constexpr std::array<CCase, 3> kCases{{{0, 1}, {59, 58}, {641, 640}}};
  for (const CCase& c : kCases) {
    {
      std::vector<std::unique_ptr<CParameter>> objects;
      for (int i = 0; i < 3; ++i) objects.push_back(std::make_unique<CParameter>(c.id));
      const CParameter copy(*objects.front());
      EXPECT_EQ(copy.getId(), c.id);
      EXPECT_EQ(CParameter::getInstanceCount(c.id), 4) << c.id;
      EXPECT_EQ(CParameter::getInstanceCount(c.neighbour), 0) << c.id;
      objects.pop_back();
      EXPECT_EQ(CParameter::getInstanceCount(c.id), 3) << c.id;
    }
    EXPECT_EQ(CParameter::getInstanceCount(c.id), 0) << c.id;
  }
}

TEST(ParameterInstanceCount, IdsOutsideTheTableCountNothing) {
  constexpr std::array<std::int32_t, 4> kIds{-1, 642, 65535, -2147483647 - 1};
  for (std::int32_t id : kIds) {
    const CParameter outside(id);
    EXPECT_EQ(outside.getId(), id);
    EXPECT_EQ(CParameter::getInstanceCount(id), 0) << id;
  }
  EXPECT_EQ(CParameter::getInstanceCount(641), 0);
  EXPECT_EQ(CParameter::getInstanceCount(0), 0);
}

TEST(ParameterNames, UnknownIdsAreUndefined) {
  constexpr std::array<std::int32_t, 5> kIds{0, 59, 641, -1, 642};
  for (std::int32_t id : kIds) EXPECT_STREQ(PARI::CParamInfo::getName(id), "UNDEF") << id;
}

}  // namespace
