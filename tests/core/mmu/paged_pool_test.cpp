/*
 * Tests a pool that grows page by page and gives pages back. The number of blocks on a page
 * follows from the element size, and page indexes show where a block lies and how pages change
 * places as they become free. Batch calls are compared with single calls on a twin pool, step by
 * step. Since a pool must not be destroyed with blocks in use, the tests return what they took,
 * except the death test, which relies on that very check.
 */
#include "core/mmu/paged_pool.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "support/assertion_catcher.h"

namespace paged_pool_test {
namespace {

constexpr const char* kSource = "mmu/defaultconfig/cpagedpool";

TEST(PagedPool, BlocksPerPageFollowTheElementSize) {
  // Blocks per page are 4096 divided by the size, rounded down and capped at 255. Size 20 gives
  // 204 and size 88 gives 46, while 16 would give 256 and is held to 255. At 4097 not even one
  // block fits, hence 0.
  constexpr std::array<std::array<std::uint32_t, 2>, 13> cases{{{1, 255}, {4, 255}, {8, 255},
                                                                {9, 255}, {16, 255}, {20, 204},
                                                                {40, 102}, {88, 46}, {128, 32},
                                                                {256, 16}, {448, 9}, {4096, 1},
                                                                {4097, 0}}};
  for (const auto& [size, blocks] : cases) {
    EXPECT_EQ(MMU::CPagedPool::blocksPerPageFor(size), blocks) << size;
  }
  EXPECT_EQ(MMU::CPagedPool::blocksPerPageFor(0), 0);
}

TEST(PagedPool, RefusesElementSizesWithoutAPage) {
  EXPECT_EQ(vyxtest::assertionSourceOf([] { MMU::CPagedPool pool(0); }), kSource);
  EXPECT_EQ(vyxtest::assertionSourceOf([] { MMU::CPagedPool pool(4097); }), kSource);
}

class CPagedPoolTest : public ::testing::Test {
 protected:
  // Runs before pool_ is destroyed, which would assert with blocks still out. A test that frees
  // blocks itself must take them out of blocks_, or they would be freed a second time here.
  void TearDown() override {
    for (void* block : blocks_) pool_.free(block);
  }
  void allocateBlocks(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) blocks_.push_back(pool_.allocate());
  }
  // Blocks of 40 bytes give 102 to a page, the number the page counts in the tests below are built
  // on.
  MMU::CPagedPool pool_{40};
  std::vector<void*> blocks_;
};

TEST_F(CPagedPoolTest, GrowsByAPageWhenAllPagesAreFull) {
  EXPECT_EQ(pool_.getPageCount(), 0u);
  allocateBlocks(102);
  EXPECT_EQ(pool_.getPageCount(), 1u);
  // Block 103 no longer fits on the first page, so a second page is added and gets index 1.
  allocateBlocks(1);
  EXPECT_EQ(pool_.getPageCount(), 2u);
  EXPECT_EQ(pool_.getPageIndexOf(blocks_.back()), 1);
  EXPECT_EQ(pool_.getUsedCount(), 103u);
}

TEST_F(CPagedPoolTest, BlocksAreDistinctAndWhollyUsable) {
  allocateBlocks(300);
  std::set<void*> distinct(blocks_.begin(), blocks_.end());
  EXPECT_EQ(distinct.size(), 300u);
  for (std::size_t i = 0; i < blocks_.size(); ++i) std::memset(blocks_[i], static_cast<int>(i), 40);
  // Checked only after all blocks are filled, so a block overlapping a later one would show the
  // later value in its last byte. The values wrap: block 256 holds 0 again.
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    EXPECT_EQ(static_cast<unsigned char*>(blocks_[i])[39], static_cast<unsigned char>(i));
  }
}

TEST_F(CPagedPoolTest, AWhollyFreePageMovesToTheEnd) {
  allocateBlocks(103);
  std::vector<void*> firstPage(blocks_.begin(), blocks_.begin() + 102);
  void* onSecondPage = blocks_.back();
  // Leaves TearDown just the one block that is still in use, as the loop below frees the other
  // 102.
  blocks_.assign({onSecondPage});
  for (void* block : firstPage) pool_.free(block);
  EXPECT_EQ(pool_.getPageCount(), 2u);
  // The pages have changed places: the one in use moved up to 0 and the freed one went behind it.
  // Page indexes are therefore not stable across frees.
  EXPECT_EQ(pool_.getPageIndexOf(onSecondPage), 0);
  EXPECT_EQ(pool_.getPageIndexOf(firstPage.front()), 1);
  // The free page now serves the allocations.
  allocateBlocks(1);
  EXPECT_EQ(pool_.getPageIndexOf(blocks_.back()), 1);
}

TEST_F(CPagedPoolTest, AtMostOneWhollyFreePageRemains) {
  // Fills three pages exactly. Freeing in order of allocation empties them one after another, and
  // a single page is kept.
  allocateBlocks(3 * 102);
  EXPECT_EQ(pool_.getPageCount(), 3u);
  for (void* block : blocks_) pool_.free(block);
  blocks_.clear();
  EXPECT_EQ(pool_.getPageCount(), 1u);
  EXPECT_EQ(pool_.getUsedCount(), 0u);
  allocateBlocks(102);
  EXPECT_EQ(pool_.getPageCount(), 1u);  // the kept page serves again
}

TEST_F(CPagedPoolTest, FreeingInReverseOrderGivesPagesBack) {
  // The 205 blocks leave one lone block on the third page, and reverse order empties that page
  // first, the opposite of the test above.
  allocateBlocks(2 * 102 + 1);
  for (auto it = blocks_.rbegin(); it != blocks_.rend(); ++it) pool_.free(*it);
  blocks_.clear();
  EXPECT_EQ(pool_.getPageCount(), 1u);
}

// A batch takes and gives back the blocks that as many single calls would,
// page for page, and meets a foreign block as a single free does.
TEST(PagedPool, ABatchServesAndTakesBackAsSingleCallsDo) {
  MMU::CPagedPool singly{40};
  MMU::CPagedPool batched{40};
  // With 102 blocks to a page, 250 blocks fill two pages and put 46 on a third.
  std::vector<void*> one(250);
  std::vector<void*> many(250);
  for (void*& block : one) block = singly.allocate();
  batched.allocateMany(many.data(), many.size());
  EXPECT_EQ(std::set<void*>(many.begin(), many.end()).size(), many.size());
  EXPECT_EQ(batched.getPageCount(), singly.getPageCount());
  EXPECT_EQ(batched.getUsedCount(), 250u);
  for (std::size_t i = 0; i < many.size(); ++i) {
    EXPECT_EQ(batched.getPageIndexOf(many[i]), singly.getPageIndexOf(one[i])) << i;
  }
  // The first 200 back, a null among them ignored; the pages given back as
  // single frees give them back.
  for (std::size_t i = 0; i < 200; ++i) singly.free(one[i]);
  // These 200 are all 102 blocks of the first page and 98 of the second. That leaves 4 in use on
  // the second and 46 on the third, the 50 expected below.
  std::vector<void*> back(many.begin(), many.begin() + 200);
  back.insert(back.begin() + 100, nullptr);
  batched.freeMany(back.data(), back.size());
  EXPECT_EQ(batched.getPageCount(), singly.getPageCount());
  EXPECT_EQ(batched.getUsedCount(), 50u);
  // Freeing the first page has changed the order of pages, so the remaining blocks must have been
  // renumbered alike in both pools.
  for (std::size_t i = 200; i < many.size(); ++i) {
    EXPECT_EQ(batched.getPageIndexOf(many[i]), singly.getPageIndexOf(one[i])) << i;
  }
  std::array<unsigned char, 40> foreign{};
  void* const wrong[] = {foreign.data()};
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { batched.freeMany(wrong, 1); }), kSource);
  // Both pools must be empty before they go out of scope, as their destructors assert on blocks in
  // use.
  batched.freeMany(many.data() + 200, 50);
  for (std::size_t i = 200; i < one.size(); ++i) singly.free(one[i]);
  EXPECT_EQ(batched.getUsedCount(), 0u);
}

TEST_F(CPagedPoolTest, ForeignAndMisalignedBlocksAreAssertions) {
  allocateBlocks(2);
  std::array<unsigned char, 40> foreign{};
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { pool_.free(foreign.data()); }), kSource);
  // Four bytes in is still inside the 40-byte block and on a page of the pool, but not at the
  // start of a block.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { pool_.free(static_cast<char*>(blocks_[0]) + 4); }),
            kSource);
  pool_.free(nullptr);
  EXPECT_EQ(pool_.getUsedCount(), 2u);
}

TEST(PagedPool, FreeWithoutPagesIsAnAssertion) {
  MMU::CPagedPool pool(16);
  int something = 0;
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { pool.free(&something); }), kSource);
}

TEST(PagedPoolDeathTest, PagesInUseAtDestructionStopTheProgram) {
  // The threadsafe style runs the test anew in a fresh process instead of only forking, which
  // matters in a program whose other tests start threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        auto* pool = new MMU::CPagedPool(64);
        pool->allocate();
        delete pool;
      },
      "Assertion failed! \\(mmu/defaultconfig/cpagedpool:");
}

TEST(PagedPool, ConcurrentUseLosesNoBlock) {
  MMU::CPagedPool pool(24);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&pool] {
      std::vector<void*> held;
      for (int round = 0; round < 200; ++round) {
        // At 24 bytes a page holds 170 blocks, so 300 per thread need more than one page, and
        // pages come and go while other threads allocate and free.
        for (int i = 0; i < 300; ++i) held.push_back(pool.allocate());
        for (void* block : held) pool.free(block);
        held.clear();
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(pool.getUsedCount(), 0u);
  EXPECT_GE(pool.getPageCount(), 1u);
}

}  // namespace
}  // namespace paged_pool_test
