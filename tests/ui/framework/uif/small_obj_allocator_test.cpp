/*
 * Drives the small-object allocator and its fixed-size pools, and checks where blocks come from
 * and what happens to chunks as they fill and empty. Most cases are plain functions in a table; a
 * single test runs them, giving each a new fixture. The fixture records each block it hands out
 * through take, and its destructor gives back what is left, since a pool destroyed with live
 * blocks stops the program. Cases that free by hand must therefore use give, or bypass the fixture
 * altogether.
 */
#include "ui/framework/uif/small_obj_allocator.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string_view>
#include <vector>

#include "core/osswin32/global_allocation.h"
#include "core/osswin32/os_service_mgr.h"
#include "support/assertion_catcher.h"

namespace small_obj_allocator_test {
namespace {

constexpr const char* kSource = "uif/cuifsmallobjallocator";

using UIF::CUIFFixedAllocator;
using UIF::CUIFSmallObjAllocator;

// An allocator of its own per case, with the blocks it handed out, given back
// at the end so that its pools can go.
struct SAllocatorFixture {
  CUIFSmallObjAllocator allocator;
  // The size is stored with each pointer because deallocate needs it to find the pool.
  std::vector<std::pair<void*, std::size_t>> live;

  void* take(std::size_t size) {
    void* p = allocator.allocate(size);
    live.emplace_back(p, size);
    return p;
  }
  std::vector<void*> takeMany(std::size_t size, std::size_t count) {
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < count; ++i) blocks.push_back(take(size));
    return blocks;
  }
  // Frees one recorded block and forgets it, so the destructor can't free it a second time. An
  // unknown pointer fails the test and frees nothing.
  void give(void* p) {
    for (auto it = live.begin(); it != live.end(); ++it) {
      if (it->first == p) {
        allocator.deallocate(p, it->second);
        live.erase(it);
        return;
      }
    }
    FAIL() << "not handed out";
  }
  const CUIFFixedAllocator& pool(std::size_t i) const { return allocator.getPool(i); }
  ~SAllocatorFixture() {
    while (!live.empty()) give(live.back().first);
  }
};

void aSixtyFourByteObjectComesFromThePoolOf32Blocks(SAllocatorFixture& f) {
  void* p = f.take(64);
  ASSERT_EQ(f.allocator.getPoolCount(), 1u);
  EXPECT_EQ(f.pool(0).getBlockSize(), 64u);
  // The expected counts fit 2048 bytes divided by the block size, with a cap of 255: 2048 / 64 =
  // 32 and 2048 / 9 = 227, while 2048 / 8 = 256 is cut to 255.
  EXPECT_EQ(f.pool(0).getBlockCount(), 32);
  EXPECT_EQ(f.pool(0).getChunkIndexOf(p), 0);
  EXPECT_EQ(f.pool(0).getBlocksAvailable(0), 31);
}

void aSixtyFiveByteObjectComesFromTheCountedHeapAndGoesBack(SAllocatorFixture& f) {
  const std::uint32_t before = OSSWin32::getBytesInUse();
  // Allocated directly and not through take, because the case frees the block itself and the
  // fixture would free it again.
  void* p = f.allocator.allocate(65);
  EXPECT_EQ(OSSWin32::getBlockSize(p), 65u);
  EXPECT_EQ(OSSWin32::getBytesInUse(), before + 65);
  EXPECT_EQ(f.allocator.getPoolCount(), 0u);
  f.allocator.deallocate(p, 65);
  EXPECT_EQ(OSSWin32::getBytesInUse(), before);
}

void eightAndOneByteBlocksGive255PerChunk(SAllocatorFixture& f) {
  f.take(8);
  f.take(1);
  ASSERT_EQ(f.allocator.getPoolCount(), 2u);
  // The 1-byte pool was created second but stands first, as pools are ordered by block size.
  EXPECT_EQ(f.pool(0).getBlockSize(), 1u);
  EXPECT_EQ(f.pool(0).getBlockCount(), 255);
  EXPECT_EQ(f.pool(1).getBlockCount(), 255);
  EXPECT_EQ(CUIFFixedAllocator::blockCountFor(9), 227u);
}

void the256thEightByteBlockOpensASecondChunk(SAllocatorFixture& f) {
  const std::vector<void*> first = f.takeMany(8, 255);
  EXPECT_EQ(f.pool(0).getChunkCount(), 1u);
  // A set drops duplicates, so a size of 255 proves that no block was handed out twice.
  EXPECT_EQ(std::set<void*>(first.begin(), first.end()).size(), 255u);
  void* next = f.take(8);
  EXPECT_EQ(f.pool(0).getChunkCount(), 2u);
  EXPECT_EQ(f.pool(0).getChunkIndexOf(next), 1);
}

void emptyingTheLastChunkKeepsItAndEmptyingTheFirstThenReleasesTheLast(SAllocatorFixture& f) {
  const std::vector<void*> first = f.takeMany(8, 255);
  const std::vector<void*> second = f.takeMany(8, 3);
  // Chunk 1 is now wholly free but stays, being the only empty one.
  for (void* p : second) f.give(p);
  ASSERT_EQ(f.pool(0).getChunkCount(), 2u);
  EXPECT_EQ(f.pool(0).getBlocksAvailable(1), 255);
  // The last of these frees empties chunk 0 as well. With two empty chunks, the one at the end is
  // released.
  for (void* p : first) f.give(p);
  ASSERT_EQ(f.pool(0).getChunkCount(), 1u);
  // The first chunk stayed: its blocks are still its own.
  EXPECT_EQ(f.pool(0).getChunkIndexOf(first.front()), 0);
  // The pointer serves only as an address here; -1 means that no chunk of the pool contains it.
  EXPECT_EQ(f.pool(0).getChunkIndexOf(second.front()), -1);
}

void aMiddleChunkThatEmptiesSwapsWithTheLast(SAllocatorFixture& f) {
  const std::vector<void*> first = f.takeMany(8, 255);
  const std::vector<void*> second = f.takeMany(8, 255);
  // Chunks 0 and 1 are full, and chunk 2 holds this single block.
  void* third = f.take(8);
  ASSERT_EQ(f.pool(0).getChunkCount(), 3u);
  // When chunk 1 empties it changes places with chunk 2, so the block in third is now found at
  // index 1 and the empty chunk at index 2. Chunk indices are therefore not stable across frees.
  for (void* p : second) f.give(p);
  ASSERT_EQ(f.pool(0).getChunkCount(), 3u);
  EXPECT_EQ(f.pool(0).getChunkIndexOf(first.front()), 0);
  EXPECT_EQ(f.pool(0).getChunkIndexOf(third), 1);
  EXPECT_EQ(f.pool(0).getChunkIndexOf(second.front()), 2);
  EXPECT_EQ(f.pool(0).getBlocksAvailable(2), 255);
  // The empty chunk now serves the next allocation.
  EXPECT_EQ(f.pool(0).getChunkIndexOf(f.take(8)), 2);
}

void poolsStaySortedAndAFreeFindsItsPoolBySearch(SAllocatorFixture& f) {
  void* sixteen = f.take(16);
  f.take(8);
  f.take(32);
  ASSERT_EQ(f.allocator.getPoolCount(), 3u);
  EXPECT_EQ(f.pool(0).getBlockSize(), 8u);
  EXPECT_EQ(f.pool(1).getBlockSize(), 16u);
  EXPECT_EQ(f.pool(2).getBlockSize(), 32u);
  EXPECT_EQ(f.allocator.getLastAlloc(), &f.pool(2));
  // Nothing has been freed yet, and the remembered pool is the one for 8 bytes. Freeing a 16-byte
  // block can't use it and has to search.
  EXPECT_EQ(f.allocator.getLastDealloc(), &f.pool(0));
  f.give(sixteen);
  EXPECT_EQ(f.allocator.getLastDealloc(), &f.pool(1));
  EXPECT_EQ(f.pool(1).getBlocksAvailable(0), f.pool(1).getBlockCount());
}

void freeingAForeignOrMisalignedPointerAsserts(SAllocatorFixture& f) {
  auto* p = static_cast<unsigned char*>(f.take(24));
  unsigned char foreign[24];
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { f.allocator.deallocate(foreign, 24); }), kSource);
  // The address lies inside the chunk, but 4 is no multiple of the 24-byte block size.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { f.allocator.deallocate(p + 4, 24); }), kSource);
  // A size without a pool.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { f.allocator.deallocate(p, 40); }), kSource);
  // One block is still out, so none of the three refused calls changed the pool, and the fixture
  // can give p back.
  EXPECT_EQ(f.pool(0).getBlocksAvailable(0), f.pool(0).getBlockCount() - 1);
}

void aBlockSizeOfZeroAsserts(SAllocatorFixture&) {
  EXPECT_EQ(vyxtest::assertionSourceOf([] { CUIFFixedAllocator pool(0); }), kSource);
}

struct SCase {
  std::string_view name;
  void (*run)(SAllocatorFixture&);
};

// The array length must match the number of rows: a larger one would leave rows with a null run
// pointer.
constexpr std::array<SCase, 9> kCases{{
    {"64 bytes from the pool of 32 blocks", aSixtyFourByteObjectComesFromThePoolOf32Blocks},
    {"65 bytes from the counted heap and back", aSixtyFiveByteObjectComesFromTheCountedHeapAndGoesBack},
    {"8 and 1 byte give 255 blocks", eightAndOneByteBlocksGive255PerChunk},
    {"the 256th 8-byte block opens a second chunk", the256thEightByteBlockOpensASecondChunk},
    {"emptying keeps the last chunk, then releases it",
     emptyingTheLastChunkKeepsItAndEmptyingTheFirstThenReleasesTheLast},
    {"a middle chunk that empties swaps with the last", aMiddleChunkThatEmptiesSwapsWithTheLast},
    {"sizes 16, 8, 32 give pools 8, 16, 32", poolsStaySortedAndAFreeFindsItsPoolBySearch},
    {"freeing a foreign or misaligned pointer asserts", freeingAForeignOrMisalignedPointerAsserts},
    {"a block size of 0 asserts", aBlockSizeOfZeroAsserts},
}};

TEST(SmallObjAllocator, ServesAndReturnsBlocksAsThePoolRulesSay) {
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new allocator for each case lets the cases count pools and chunks from zero.
    SAllocatorFixture f;
    c.run(f);
  }
}

TEST(SmallObjAllocator, FreeBlocksAreReusedLastFreedFirst) {
  SAllocatorFixture f;
  const std::vector<void*> blocks = f.takeMany(40, 5);
  // Block 3 is freed first and block 1 second, so block 1 is handed out first.
  f.give(blocks[3]);
  f.give(blocks[1]);
  EXPECT_EQ(f.take(40), blocks[1]);
  EXPECT_EQ(f.take(40), blocks[3]);
}

TEST(SmallObjAllocatorDeathTest, APoolDestroyedWithLiveBlocksStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        auto* pool = new CUIFFixedAllocator(32);
        pool->allocate();
        delete pool;
      },
      "Assertion failed! \\(uif/cuifsmallobjallocator:");
}

}  // namespace
}  // namespace small_obj_allocator_test
