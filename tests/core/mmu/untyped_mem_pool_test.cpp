/*
 * Tests the pool of fixed capacity, whose free blocks wait in a ring and are reused in the order
 * they came back. The tests follow blocks through allocate and free, translate addresses to
 * indexes and back, and watch the free count and its lowest value. Low and empty reports are
 * gathered by a recorder; the tests without one show what happens when nobody receives them.
 * Further tests cover the capacity limits, the low mark and use by several threads.
 */
#include "core/mmu/untyped_mem_pool.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

#include "core/mmu/pool_reports.h"
#include "support/assertion_catcher.h"

namespace untyped_mem_pool_test {
namespace {

using vyxtest::CPoolReport;

constexpr const char* kPoolSource = "mmu/defaultconfig/cuntypedmempool";

class CFixedPoolTest : public ::testing::Test {
 protected:
  // Declared before the pool, so the recorder is installed first and removed last, and no report
  // of the pool can miss it.
  vyxtest::CPoolReportRecorder reports_;
  MMU::CUntypedMemPool pool_{8, 24, "evTest"};
};

TEST_F(CFixedPoolTest, FreshPoolIsAllFree) {
  const MMU::CPoolStatistics stats = pool_.getStatistics();
  EXPECT_EQ(stats.capacity, 8);
  EXPECT_EQ(stats.freeCount, 8);
  EXPECT_EQ(stats.lowestFreeCount, 8);
  EXPECT_EQ(pool_.getUsedCount(), 0);
}

TEST_F(CFixedPoolTest, HandsOutBlocksInIndexOrderZeroFilled) {
  for (std::uint16_t i = 0; i < 8; ++i) {
    void* block = pool_.allocate();
    EXPECT_EQ(pool_.indexOf(block), i);
    EXPECT_EQ(pool_.getElement(i), block);
    const auto* bytes = static_cast<const unsigned char*>(block);
    // Covers the full 24 bytes of each fresh block, not just its start.
    for (int b = 0; b < 24; ++b) ASSERT_EQ(bytes[b], 0) << i;
  }
  EXPECT_EQ(pool_.getUsedCount(), 8);
}

TEST_F(CFixedPoolTest, ReportsLowWhenCrossingTheMarkAndEmptyOnce) {
  std::vector<void*> blocks;
  for (int i = 0; i < 5; ++i) blocks.push_back(pool_.allocate());
  EXPECT_TRUE(reports_.low.empty());
  blocks.push_back(pool_.allocate());  // sixth: 2 left, the mark of capacity 8
  EXPECT_EQ(reports_.low, (std::vector<CPoolReport>{{"evTest", 2}}));
  blocks.push_back(pool_.allocate());
  blocks.push_back(pool_.allocate());
  EXPECT_EQ(reports_.low.size(), 1u);  // still below: no new report
  EXPECT_TRUE(reports_.empty.empty());

  // With all 8 blocks out, the request is still served, but from outside the pool. That is why the
  // block has no index, and why free has to tell it apart by its address.
  void* fallback = pool_.allocate();  // ninth
  EXPECT_EQ(reports_.empty, (std::vector<CPoolReport>{{"evTest", 0}}));
  EXPECT_EQ(pool_.indexOf(fallback), MMU::CUntypedMemPool::kNoIndex);
  pool_.free(fallback);
  EXPECT_EQ(pool_.getStatistics().freeCount, 0);  // the fallback block never enters the ring

  // The pool is still empty, so this is a second fallback block, yet no second report follows.
  void* again = pool_.allocate();
  pool_.free(again);
  EXPECT_EQ(reports_.empty.size(), 1u);  // one empty report per pool life
  for (void* block : blocks) pool_.free(block);
  EXPECT_EQ(reports_.low.size(), 1u);  // frees alone never report
}

TEST_F(CFixedPoolTest, ReportsAgainWhenAnAllocationLeavesItAboveTheMark) {
  std::vector<void*> blocks;
  for (int i = 0; i < 6; ++i) blocks.push_back(pool_.allocate());  // 2 free: low
  pool_.free(blocks.back());
  blocks.pop_back();
  pool_.free(blocks.back());
  blocks.pop_back();  // 4 free
  blocks.push_back(pool_.allocate());  // 3 free: above the mark again
  // The second entry announces the recovery. It carries 3, not 4, because the two frees were
  // silent and the next allocation noticed the change.
  EXPECT_EQ(reports_.low, (std::vector<CPoolReport>{{"evTest", 2}, {"evTest", 3}}));
  blocks.push_back(pool_.allocate());  // 2 free: below again
  EXPECT_EQ(reports_.low.back(), (CPoolReport{"evTest", 2}));
  EXPECT_EQ(pool_.getStatistics().lowestFreeCount, 2);
  for (void* block : blocks) pool_.free(block);
}

TEST_F(CFixedPoolTest, ReusesFreedBlocksFirstInFirstOut) {
  void* b0 = pool_.allocate();
  void* b1 = pool_.allocate();
  pool_.free(b1);
  pool_.free(b0);
  std::vector<std::uint16_t> order;
  for (int i = 0; i < 8; ++i) order.push_back(pool_.indexOf(pool_.allocate()));
  // The freed blocks join the end of the ring, behind 2 to 7 which were never handed out, and in
  // the order of their release: 1 before 0.
  EXPECT_EQ(order, (std::vector<std::uint16_t>{2, 3, 4, 5, 6, 7, 1, 0}));
}

TEST_F(CFixedPoolTest, FreeingABlockTwiceOverflowsTheRing) {
  void* block = pool_.allocate();
  pool_.free(block);
  // After the first free all 8 entries are back in the ring, so there is no room for another one.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { pool_.free(block); }), kPoolSource);
}

TEST_F(CFixedPoolTest, FreeingNullChangesNothing) {
  pool_.free(nullptr);
  EXPECT_EQ(pool_.getStatistics().freeCount, 8);
}

TEST_F(CFixedPoolTest, IndexOfKnowsOnlyTheBlockArea) {
  auto* first = static_cast<unsigned char*>(pool_.getElement(0));
  struct Case {
    std::ptrdiff_t offset;
    std::uint16_t index;
  };
  // An address inside a block counts as that block: offset 53 is 2 * 24 + 5 and gives 2. One byte
  // before the area, and offset 192 just behind it, give no index.
  constexpr std::array<Case, 6> cases{{
      {0, 0}, {24 * 3, 3}, {24 * 2 + 5, 2}, {24 * 7, 7}, {-1, 0xFFFF}, {24 * 8, 0xFFFF}}};
  for (const Case& c : cases) {
    // Computed on integers because forming a pointer outside the block area is undefined. The cast
    // turns -1 into a huge value that wraps round to one byte below the start.
    const auto address = reinterpret_cast<std::uintptr_t>(first) + static_cast<std::uintptr_t>(c.offset);
    EXPECT_EQ(pool_.indexOf(reinterpret_cast<const void*>(address)), c.index) << c.offset;
  }
  EXPECT_EQ(pool_.indexOf(nullptr), MMU::CUntypedMemPool::kNoIndex);
}

// Every byte of a block names that block (the last one by its start), for
// element sizes of every kind:
// one byte, odd, a power of two and either side of it, the sizes of real
// event and message classes, and large ones.
TEST(FixedPool, EveryByteOfEveryBlockNamesItsBlock) {
  constexpr std::array<std::uint32_t, 17> sizes{1, 2, 3, 7, 24, 63, 64, 65, 100, 120, 192, 1000, 4095, 4096, 4097,
                                                65535, 1u << 20};
  for (const std::uint32_t size : sizes) {
    // Three blocks are enough for the large sizes: at 1 MiB each, 40 of them would need 40 MiB.
    const std::uint16_t capacity = size >= 4096 ? 3 : 40;
    MMU::CUntypedMemPool pool(capacity, size, "evSizes");
    const auto start = reinterpret_cast<std::uintptr_t>(pool.getElement(0));
    for (std::uint16_t i = 0; i < capacity; ++i) {
      const std::uintptr_t first = start + static_cast<std::uintptr_t>(i) * size;
      // The pool knows the last block by its start only.
      const bool last = i + 1 == capacity;
      // Start, middle and last byte of the block. For size 24 these are offsets 0, 12 and 23; for
      // size 1 all three are the same byte.
      const std::uintptr_t inner[] = {first, last ? first : first + size / 2, last ? first : first + size - 1};
      for (const std::uintptr_t address : inner) {
        ASSERT_EQ(pool.indexOf(reinterpret_cast<const void*>(address)), i) << size << " +" << address - first;
      }
    }
    // Past the last block's start nothing belongs to the pool.
    const std::uintptr_t past = start + static_cast<std::uintptr_t>(capacity - 1) * size + 1;
    // For 40 blocks of 24 bytes this is offset 39 * 24 + 1 = 937, one byte into the last block.
    EXPECT_EQ(pool.indexOf(reinterpret_cast<const void*>(past)), MMU::CUntypedMemPool::kNoIndex) << size;
  }
}

// The free count as the ring's two indexes go round it, each way of the
// write index standing before or behind the read index.
TEST_F(CFixedPoolTest, TheFreeCountFollowsTheRingAroundItsEnd) {
  std::vector<void*> held;
  for (int round = 0; round < 30; ++round) {
    // Takes 1 to 8 blocks in turn. Over 30 rounds that sends 129 blocks through a ring of 8, so
    // the indexes pass its end many times and from different positions.
    const int take = 1 + round % 8;
    for (int i = 0; i < take; ++i) held.push_back(pool_.allocate());
    ASSERT_EQ(pool_.getFreeCount(), 8 - take) << round;
    ASSERT_EQ(pool_.getUsedCount(), take) << round;
    for (void* block : held) pool_.free(block);
    held.clear();
    ASSERT_EQ(pool_.getFreeCount(), 8) << round;
  }
  // Every eighth round takes all 8 blocks, and the lowest count is kept although the blocks came
  // back.
  EXPECT_EQ(pool_.getStatistics().lowestFreeCount, 0);
}

TEST_F(CFixedPoolTest, ElementOfAnIndexBeyondTheCapacityIsAnAssertion) {
  // kNoIndex is the one index beyond the capacity that is answered with null; 8, the first index
  // past the last block, is refused.
  EXPECT_EQ(pool_.getElement(MMU::CUntypedMemPool::kNoIndex), nullptr);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { pool_.getElement(8); }), kPoolSource);
}

TEST(FixedPool, EmptyWithoutAReceiverIsAnAssertion) {
  MMU::CUntypedMemPool pool(1, 8, "evLonely");
  void* only = pool.allocate();
  // No recorder lives here, so the empty report finds no receiver, and the assertion comes from
  // the reporting class rather than from the pool.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { pool.allocate(); }), "mmu/defaultconfig/cbadalloc");
  pool.free(only);
}

TEST(FixedPool, LowWithoutAReceiverIsSilent) {
  MMU::CUntypedMemPool pool(4, 8, "evQuiet");
  // The low mark of capacity 4 is 1, so the third allocation reaches it. Unlike an empty pool,
  // this passes without an assertion.
  std::vector<void*> blocks{pool.allocate(), pool.allocate(), pool.allocate()};
  EXPECT_EQ(pool.getFreeCount(), 1);
  for (void* block : blocks) pool.free(block);
}

TEST(FixedPool, LowWaterMarksOfTheCapacitiesInUse) {
  // The mark is a fifth of the capacity, rounded up: 100 gives 20, 32 gives 6.4 and so 7, and 4
  // still gets 1 rather than 0.
  constexpr std::array<std::array<int, 2>, 16> marks{{{4, 1}, {8, 2}, {12, 3}, {16, 4}, {30, 6},
                                                       {32, 7}, {64, 13}, {100, 20}, {128, 26},
                                                       {256, 52}, {500, 100}, {1000, 200},
                                                       {5000, 1000}, {25000, 5000}, {40000, 8000},
                                                       {50000, 10000}}};
  for (const auto& [capacity, mark] : marks) {
    MMU::CUntypedMemPool pool(static_cast<std::uint16_t>(capacity), 1, "evMark");
    EXPECT_EQ(pool.getLowWaterMark(), mark) << capacity;
  }
}

TEST(FixedPool, CapacityLimitAndElementSizeAreChecked) {
  // 65533 is the largest capacity accepted, so the limit is tested from both sides, here and with
  // the largest pool below.
  EXPECT_EQ(vyxtest::assertionSourceOf([] { MMU::CUntypedMemPool pool(65534, 1, "evHuge"); }),
            kPoolSource);
  EXPECT_EQ(vyxtest::assertionSourceOf([] { MMU::CUntypedMemPool pool(4, 0, "evNothing"); }),
            kPoolSource);
  MMU::CUntypedMemPool largest(65533, 1, "evLargest");
  EXPECT_EQ(largest.getFreeCount(), 65533);
}

TEST(FixedPool, ConcurrentUseLosesNoBlock) {
  // Without a receiver an empty pool would assert inside a thread; with the recorder it becomes a
  // report that the end of the test can check.
  vyxtest::CPoolReportRecorder reports;
  MMU::CUntypedMemPool pool(64, 16, "evShared");
  std::atomic<int> shared{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&pool, &shared, t] {
      // Four threads with 8 blocks each hold at most 32 of the 64, so the pool can never run empty
      // and the lowest free count cannot fall under 32.
      std::array<void*, 8> held{};
      for (int round = 0; round < 2000; ++round) {
        for (void*& block : held) {
          block = pool.allocate();
          *static_cast<int*>(block) = t;
        }
        // The thread's number is read back only after all 8 blocks are taken and marked. A block
        // also given to another thread could by then carry that thread's number and be counted.
        for (void* block : held) {
          if (*static_cast<int*>(block) != t) shared.fetch_add(1);
          pool.free(block);
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // No block was handed to two threads at once.
  EXPECT_EQ(shared.load(), 0);
  const MMU::CPoolStatistics stats = pool.getStatistics();
  EXPECT_EQ(stats.freeCount, 64);
  EXPECT_GE(stats.lowestFreeCount, 32);
  EXPECT_TRUE(reports.empty.empty());
}

}  // namespace
}  // namespace untyped_mem_pool_test
