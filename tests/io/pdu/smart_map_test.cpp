// The nearest-key map: which pair a key finds, for keys inside, between,
// below and above the stored ones, in any order of insertion.
#include "io/pdu/smart_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "serialization/seri/collections.h"
#include "support/stream_forms.h"

namespace smart_map_test {
namespace {

using PDU::CSmartMap;

TEST(SmartMap, AKeyFindsTheNearestPairAndTheLargerKeyOnATie) {
  struct SCase {
    double key;
    double found;
  };
  // 15 lies 5 away from both keys and goes to 20, while 14 is 4 from 10 and 6 from 20. Keys
  // outside the stored range, 5 and 99, get the end pair.
  constexpr std::array kCases{SCase{15, 20}, SCase{14, 10}, SCase{5, 10}, SCase{99, 20},
                              SCase{10, 10}, SCase{20, 20}, SCase{16, 20}};
  CSmartMap<double, int> map;
  map.insert(20, 2);
  map.insert(10, 1);
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.key);
    ASSERT_NE(map.find(c.key), nullptr);
    EXPECT_EQ(map.find(c.key)->first, c.found);
  }
}

TEST(SmartMap, ManyKeysAreSearchedAsNeighbours) {
  CSmartMap<std::int32_t, int> map;
  // Inserted out of order: 0, 10, 20, ... 90.
  for (int i : {50, 10, 90, 0, 30, 70, 20, 80, 40, 60}) map.insert(i, i / 10);
  // Inserting leaves the pairs unsorted; the first `find` sorts them, which is why the map reports
  // itself sorted after the loop.
  EXPECT_FALSE(map.isSorted());
  for (std::int32_t key = -20; key <= 110; ++key) {
    SCOPED_TRACE(key);
    // Clamping comes first because integer division cuts towards zero: -20 would otherwise give
    // -15 / 10 * 10 = -10, a key not in the map. Inside the range 44 gives 40 and 45 gives 50.
    const std::int32_t clamped = std::clamp(key, 0, 90);
    // The nearest multiple of ten, a tie going up.
    const std::int32_t expected = std::min(90, (clamped + 5) / 10 * 10);
    EXPECT_EQ(map.find(key)->first, expected);
  }
  EXPECT_TRUE(map.isSorted());
}

TEST(SmartMap, AnEmptyMapFindsNothingAndOnePairIsFoundForEveryKey) {
  CSmartMap<float, float> map;
  EXPECT_EQ(map.find(1.0f), nullptr);
  map.add(3.0f, 4.0f);
  // A single pair has no neighbour to be compared with, so it is the answer however far away the
  // key is.
  EXPECT_EQ(map.find(-100.0f)->second, 4.0f);
  EXPECT_EQ(map.find(100.0f)->second, 4.0f);
}

TEST(SmartMap, EqualKeysAreOrderedByValueAndAKeyThatIsNoNumberComesLast) {
  CSmartMap<double, int> map;
  // A NaN compares false with everything, so a plain less-than would give the sort no consistent
  // order. It is inserted first to show that it is moved to the end.
  map.insert(std::nan(""), 9);
  map.insert(1, 3);
  map.insert(1, 2);
  map.insert(0, 7);
  map.sort();
  std::vector<int> values;
  for (const auto& pair : map) values.push_back(pair.second);
  EXPECT_EQ(values, (std::vector<int>{7, 2, 3, 9}));
  // The NaN at the end does not disturb the search among the real keys.
  EXPECT_EQ(map.find(1)->first, 1.0);
}

TEST(SmartMap, TheWidestIntegerKeysDoNotOverflowTheDistance) {
  CSmartMap<std::int32_t, int> map;
  map.insert(std::numeric_limits<std::int32_t>::min(), 1);
  map.insert(std::numeric_limits<std::int32_t>::max(), 2);
  // From -1 the smallest key is 2147483647 away and the largest 2147483648, which no longer fits
  // 32 signed bits. From 0 the distances are the other way round, so the largest key wins.
  EXPECT_EQ(map.find(-1)->second, 1);
  EXPECT_EQ(map.find(0)->second, 2);
}

// A configuration with a map of float pairs, as the stitch execution holds
// one.
class CCurve final : public SERI::IComplexType {
 public:
  const char* getClassName() const override { return "CCurve"; }
  // The same description serves writing and reading; the local collection only refers to
  // `points_`, which holds the pairs.
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleMap<CSmartMap<float, float>> points("Points", &points_);
    context.addCollection(points);
  }
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t) override {}
  CSmartMap<float, float> points_;
};

TEST(SmartMap, HoldsTheFloatPairsOfASimpleMapAttribute) {
  CCurve written;
  written.points_.insert(2.5f, 10.0f);
  written.points_.insert(0.5f, 4.0f);
  const std::string text = vyxtest::writeInForm(vyxtest::EStreamForm::eByteStream, written);
  CCurve read;
  // A pair that is not in the written text: if reading merely added to the map, the size would be
  // 3.
  read.points_.insert(9.0f, 9.0f);
  ASSERT_EQ(vyxtest::readInForm(vyxtest::EStreamForm::eByteStream, text, read), SERI::eStateOk);
  EXPECT_EQ(read.points_.size(), 2u) << "the pair held before is dropped";
  // 2.0 is 0.5 from 2.5 and 1.5 from 0.5; 1.0 is 0.5 from 0.5 and 1.5 from 2.5.
  EXPECT_EQ(read.points_.find(2.0f)->second, 10.0f);
  EXPECT_EQ(read.points_.find(1.0f)->second, 4.0f);
}

}  // namespace
}  // namespace smart_map_test
