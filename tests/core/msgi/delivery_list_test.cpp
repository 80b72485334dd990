// The recipients' list: order by rank with either rule for equal ranks, the
// walk rule while recipients join and leave during a delivery, and lookups
// by identity.
#include "core/msgi/delivery_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace delivery_list_test {
namespace {

using MSGI::EEqualRank;
using MSGI::TDeliveryList;

struct CItem {
  int id;
  int rank;
};
struct CIdOf {
  int operator()(const CItem& item) const noexcept { return item.id; }
};
using CList = TDeliveryList<CItem, CIdOf>;

std::vector<int> walk(CList& list) {
  std::vector<int> seen;
  list.forEach([&](const CItem& item) { seen.push_back(item.id); });
  return seen;
}

TEST(DeliveryList, OrdersByRankWithEitherRuleForEqualRanks) {
  struct Case {
    EEqualRank equal;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {EEqualRank::eBehindEqual, {4, 1, 3, 5, 2}},
      {EEqualRank::eBeforeEqual, {4, 5, 3, 1, 2}},
  };
  for (const Case& c : cases) {
    CList list;
    for (const CItem item : {CItem{1, 5}, CItem{2, 9}, CItem{3, 5}, CItem{4, -1}, CItem{5, 5}}) {
      EXPECT_TRUE(list.insert(item, item.rank, c.equal));
    }
    EXPECT_EQ(walk(list), c.expected);
    EXPECT_EQ(list.size(), 5u);
  }
}

TEST(DeliveryList, AnIdentityIsInTheListOnceAndIsFoundAndRemovedByIt) {
  CList list;
  EXPECT_TRUE(list.insert({7, 1}, 1, EEqualRank::eBehindEqual));
  EXPECT_FALSE(list.insert({7, 0}, 0, EEqualRank::eBehindEqual));
  ASSERT_NE(list.find(7), nullptr);
  EXPECT_EQ(list.find(7)->rank, 1);  // the first insertion stays
  EXPECT_EQ(list.find(8), nullptr);
  EXPECT_TRUE(list.remove(7));
  EXPECT_FALSE(list.remove(7));
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(walk(list).empty());
}

TEST(DeliveryList, ChangesDuringAWalkTakeEffectFromTheNextWalk) {
  CList list;
  for (int id = 1; id <= 4; ++id) list.insert({id, id}, id, EEqualRank::eBehindEqual);
  std::vector<int> seen;
  list.forEach([&](const CItem& item) {
    seen.push_back(item.id);
    if (item.id == 2) {
      list.remove(3);                                        // not visited any more
      list.remove(2);                                        // itself
      list.insert({2, 0}, 0, EEqualRank::eBehindEqual);      // back, first: next walk
      list.insert({5, 9}, 9, EEqualRank::eBehindEqual);      // new, last: next walk
      list.insert({6, 3}, 3, EEqualRank::eBehindEqual);      // new, ahead: next walk
    }
  });
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(walk(list), (std::vector<int>{2, 1, 6, 4, 5}));
  EXPECT_EQ(list.size(), 5u);
}

TEST(DeliveryList, ANestedWalkFollowsTheRuleFromItsOwnStart) {
  CList list;
  for (int id = 1; id <= 3; ++id) list.insert({id, id}, id, EEqualRank::eBehindEqual);
  std::vector<std::string> seen;
  bool nested = false;
  list.forEach([&](const CItem& outer) {
    seen.push_back("o" + std::to_string(outer.id));
    if (outer.id == 1 && !nested) {
      nested = true;
      list.insert({4, 0}, 0, EEqualRank::eBehindEqual);  // seen by the nested walk only
      list.forEach([&](const CItem& inner) {
        seen.push_back("i" + std::to_string(inner.id));
        if (inner.id == 2) list.remove(3);  // gone for both walks
      });
    }
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"o1", "i4", "i1", "i2", "o2"}));
  EXPECT_EQ(walk(list), (std::vector<int>{4, 1, 2}));
}

}  // namespace
}  // namespace delivery_list_test
