/*
 * Checks the collection that keeps separate pools for list, map and set nodes and picks one by the
 * size requested. The fixture creates the collection before a test and destroys it afterwards,
 * while a recorder catches the empty reports. Usage is read back from the statistics as capacity
 * less free count. The last test does without the fixture, to see what happens while no collection
 * exists.
 */
#include "core/mmu/container_pool_collection.h"

#include <gtest/gtest.h>

#include <array>

#include "core/mmu/pool_reports.h"
#include "support/assertion_catcher.h"

namespace container_pool_collection_test {
namespace {

constexpr const char* kSource = "mmu/defaultconfig/ccontainerpoolcollection";

class CContainerPoolsTest : public ::testing::Test {
 protected:
  void SetUp() override { MMU::CContainerPoolCollection::create(); }
  void TearDown() override { MMU::CContainerPoolCollection::destroy(); }

  // Used blocks of the list, map and set pools.
  static std::array<std::int32_t, 3> used() {
    std::array<std::int32_t, 3> counts{};
    const auto stats = MMU::CContainerPoolCollection::getStatistics();
    for (std::size_t i = 0; i < 3; ++i) counts[i] = stats[i].capacity - stats[i].freeCount;
    return counts;
  }
  // Built before SetUp and destroyed after TearDown, so its callbacks are in place for the whole
  // life of the collection.
  vyxtest::CPoolReportRecorder reports_;
};

TEST_F(CContainerPoolsTest, RequestSizeChoosesThePool) {
  struct Case {
    std::size_t size;
    std::array<std::int32_t, 3> usedListMapSet;
  };
  // Both ends of each size range: 1 to 12 goes to the list pool, 13 to 20 to the set pool, 21 to
  // 28 to the map pool. The counts stand in the order list, map, set, so 13 gives {0, 0, 1}.
  constexpr std::array<Case, 6> cases{{{1, {1, 0, 0}},
                                       {12, {1, 0, 0}},
                                       {13, {0, 0, 1}},
                                       {20, {0, 0, 1}},
                                       {21, {0, 1, 0}},
                                       {28, {0, 1, 0}}}};
  for (const Case& c : cases) {
    void* block = MMU::CContainerPoolCollection::allocate(c.size);
    EXPECT_EQ(used(), c.usedListMapSet) << c.size;
    MMU::CContainerPoolCollection::free(block, c.size);
    EXPECT_EQ(used(), (std::array<std::int32_t, 3>{})) << c.size;
  }
}

TEST_F(CContainerPoolsTest, OversizedRequestIsReportedAndGetsNoBlock) {
  // One byte above the largest size served. The refusal arrives through the empty callback, with
  // the message in place of a pool name.
  EXPECT_EQ(MMU::CContainerPoolCollection::allocate(29), nullptr);
  ASSERT_EQ(reports_.empty.size(), 1u);
  EXPECT_EQ(reports_.empty[0].pool, "CContainerPoolCollection::allocate - invalid size requested");
}

TEST_F(CContainerPoolsTest, PoolsHaveTheirNamesAndCapacities) {
  for (const MMU::CPoolStatistics& stats : MMU::CContainerPoolCollection::getStatistics()) {
    EXPECT_EQ(stats.capacity, 1000);
    EXPECT_EQ(stats.freeCount, 1000);
  }
  std::vector<void*> blocks;
  // The set pool serves the first 1000 requests; number 1001 finds it empty and causes the single
  // report.
  for (int i = 0; i < 1001; ++i) blocks.push_back(MMU::CContainerPoolCollection::allocate(20));
  ASSERT_EQ(reports_.empty.size(), 1u);
  EXPECT_EQ(reports_.empty[0].pool, "setNodePool");
  for (void* block : blocks) MMU::CContainerPoolCollection::free(block, 20);
}

TEST_F(CContainerPoolsTest, BlockFromElsewhereGoesToTheGlobalRelease) {
  // Size 12 selects the list pool, but the block is not one of its own, so its counts must stay as
  // they were.
  void* foreign = ::operator new(12);
  MMU::CContainerPoolCollection::free(foreign, 12);
  EXPECT_EQ(used(), (std::array<std::int32_t, 3>{}));
}

TEST_F(CContainerPoolsTest, CreatingTwiceIsAnAssertion) {
  EXPECT_EQ(vyxtest::assertionSourceOf([] { MMU::CContainerPoolCollection::create(); }), kSource);
  EXPECT_TRUE(MMU::CContainerPoolCollection::exists());
}

TEST(ContainerPools, UseOutsideTheirLifeIsAnAssertion) {
  EXPECT_FALSE(MMU::CContainerPoolCollection::exists());
  EXPECT_EQ(vyxtest::assertionSourceOf([] { MMU::CContainerPoolCollection::allocate(8); }), kSource);
  MMU::CContainerPoolCollection::destroy();  // nothing to destroy: nothing happens
}

}  // namespace
}  // namespace container_pool_collection_test
