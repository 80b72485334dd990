/*
 * Carves equal blocks out of heap pages and threads each page's free blocks into a chain of
 * one-byte indices stored in the blocks themselves. The public calls take the lock and leave the
 * work to `allocateLocked` and `freeLocked`, so a batch locks once. Two positions in `pages_`
 * steer the searches: `allocationPage_` says where to take the next block, `releasePage_` where to
 * look first on a free. Code that adds, swaps or drops a page must therefore keep these positions
 * right.
 */
#include "core/mmu/paged_pool.h"

#include <cstdint>
#include <new>
#include <utility>

#include "core/mmu/construction_record.h"
#include "system/tcsi/assertion.h"

namespace MMU {
namespace {
constexpr const char* kSource = "mmu/defaultconfig/cpagedpool";
constexpr std::uint32_t kSmallPageBytes = 2048;
constexpr std::uint32_t kPageBytes = 4096;
constexpr std::uint32_t kMaxBlocksPerPage = 255;
}  // namespace

// Capped at 255 because counts and chain links are single bytes: 8-byte elements give 2048 / 8 =
// 256, cut to 255, and 20-byte ones 4096 / 20 = 204. Above 4096 the division yields 0, which the
// constructor refuses.
std::uint8_t CPagedPool::blocksPerPageFor(std::uint32_t elementSize) noexcept {
  if (elementSize == 0) return 0;
  const std::uint32_t pageBytes = elementSize <= 8 ? kSmallPageBytes : kPageBytes;
  const std::uint32_t blocks = pageBytes / elementSize;
  return static_cast<std::uint8_t>(blocks > kMaxBlocksPerPage ? kMaxBlocksPerPage : blocks);
}

CPagedPool::CPagedPool(std::uint32_t elementSize, const char* name)
    : elementSize_(elementSize), blocksPerPage_(blocksPerPageFor(elementSize)) {
  TCSI::assertThat(blocksPerPage_ != 0, kSource);
  noteConstruction(eBuiltPagedPool, name, 0, elementSize);
}

CPagedPool::~CPagedPool() {
  for (const SPage& page : pages_) TCSI::assertThat(page.freeCount == blocksPerPage_, kSource);
  for (SPage& page : pages_) delete[] page.blocks;
}

void* CPagedPool::allocate() {
  oxf::OMOSMutexGuard guard(lock_);
  return allocateLocked();
}

void CPagedPool::allocateMany(void** blocks, std::size_t count) {
  oxf::OMOSMutexGuard guard(lock_);
  for (std::size_t i = 0; i < count; ++i) blocks[i] = allocateLocked();
}

void* CPagedPool::allocateLocked() {
  // The negative index must be tested first: a new pool has no page to look at.
  if (allocationPage_ < 0 || pages_[static_cast<std::size_t>(allocationPage_)].freeCount == 0) {
    allocationPage_ = -1;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
      if (pages_[i].freeCount != 0) {
        allocationPage_ = static_cast<std::int32_t>(i);
        break;
      }
    }
    if (allocationPage_ < 0) {
      // Room for the page before its blocks are made, so that the push
      // below cannot fail with them made; grown by half, not by one, so that
      // a pool of many pages is not copied for every page it adds.
      if (pages_.size() == pages_.capacity()) pages_.reserve(pages_.size() + pages_.size() / 2 + 4);
      // A failed request comes back as null and ends in the assertion below, not in an exception.
      auto* blocks = new (std::nothrow) unsigned char[std::size_t{blocksPerPage_} * elementSize_];
      TCSI::assertThat(blocks != nullptr, kSource);
      for (std::uint32_t i = 0; i < blocksPerPage_; ++i) {
        // Each block names its successor. The last link, 204 on a page of 204 blocks, points past
        // the end but is not followed, since `freeCount` is 0 by then.
        blocks[i * elementSize_] = static_cast<unsigned char>(i + 1);
      }
      pages_.push_back(SPage{blocksPerPage_, 0, blocks});
      allocationPage_ = static_cast<std::int32_t>(pages_.size() - 1);
      // The first page moves this off -1, which `freeLocked` needs before it can search.
      releasePage_ = 0;
    }
  }
  SPage& page = pages_[static_cast<std::size_t>(allocationPage_)];
  TCSI::assertThat(page.freeCount != 0, kSource);
  unsigned char* block = page.blocks + std::size_t{page.firstFree} * elementSize_;
  // The link must be read before the caller gets the block and overwrites its first byte.
  page.firstFree = block[0];
  --page.freeCount;
  return block;
}

bool CPagedPool::pageHolds(const SPage& page, const void* block) const noexcept {
  const auto address = reinterpret_cast<std::uintptr_t>(block);
  const auto start = reinterpret_cast<std::uintptr_t>(page.blocks);
  return address >= start && address < start + std::uintptr_t{blocksPerPage_} * elementSize_;
}

std::int32_t CPagedPool::findPage(const void* block) const noexcept {
  // Outward from the page of the previous free: frees tend to come back in
  // the order of the allocations.
  const auto count = static_cast<std::int32_t>(pages_.size());
  const std::int32_t start = releasePage_;
  if (pageHolds(pages_[static_cast<std::size_t>(start)], block)) return start;
  // With 5 pages and a start of 1 the order is 1, 0, 2, 3, 4; the loop ends once both sides have
  // run out.
  for (std::int32_t step = 1; start - step >= 0 || start + step < count; ++step) {
    const std::int32_t down = start - step;
    const std::int32_t up = start + step;
    if (down >= 0 && pageHolds(pages_[static_cast<std::size_t>(down)], block)) return down;
    if (up < count && pageHolds(pages_[static_cast<std::size_t>(up)], block)) return up;
  }
  return -1;
}

void CPagedPool::releaseLastPage() {
  delete[] pages_.back().blocks;
  pages_.pop_back();
}

void CPagedPool::free(void* block) {
  if (block == nullptr) return;
  oxf::OMOSMutexGuard guard(lock_);
  freeLocked(block);
}

void CPagedPool::freeMany(void* const* blocks, std::size_t count) {
  oxf::OMOSMutexGuard guard(lock_);
  for (std::size_t i = 0; i < count; ++i) {
    if (blocks[i] != nullptr) freeLocked(blocks[i]);
  }
}

void CPagedPool::freeLocked(void* block) {
  // `findPage` reads the page at `releasePage_` unchecked, so the index must be valid first.
  TCSI::assertThat(!pages_.empty() && releasePage_ >= 0 &&
                       releasePage_ < static_cast<std::int32_t>(pages_.size()),
                   kSource);
  const std::int32_t found = findPage(block);
  TCSI::assertThat(found >= 0, kSource);
  releasePage_ = found;
  SPage& page = pages_[static_cast<std::size_t>(found)];
  const std::uintptr_t offset =
      reinterpret_cast<std::uintptr_t>(block) - reinterpret_cast<std::uintptr_t>(page.blocks);
  TCSI::assertThat(offset % elementSize_ == 0 && page.freeCount < blocksPerPage_, kSource);
  // The block becomes the head of the chain and links to the old head, so the one freed last is
  // handed out first. With 20-byte elements an offset of 40 makes block 2 the head.
  static_cast<unsigned char*>(block)[0] = page.firstFree;
  page.firstFree = static_cast<std::uint8_t>(offset / elementSize_);
  ++page.freeCount;
  if (page.freeCount != blocksPerPage_) return;

  // At most one wholly free page stays, and it stays last.
  const auto last = static_cast<std::int32_t>(pages_.size() - 1);
  if (found != last) {
    if (pages_.back().freeCount == blocksPerPage_) {
      releaseLastPage();
      allocationPage_ = releasePage_;
    } else {
      // Only the page records change places; the blocks stay where they are, so pointers held by
      // callers remain valid.
      std::swap(pages_[static_cast<std::size_t>(found)], pages_.back());
      allocationPage_ = last;
    }
  } else if (last > 0 && pages_[static_cast<std::size_t>(last - 1)].freeCount == blocksPerPage_) {
    releaseLastPage();
    // Either index may have named the page just dropped; page 0 is sure to exist, since `last` was
    // above 0.
    allocationPage_ = 0;
    releasePage_ = 0;
  }
}

std::size_t CPagedPool::getPageCount() const {
  oxf::OMOSMutexGuard guard(lock_);
  return pages_.size();
}

std::size_t CPagedPool::getUsedCount() const {
  oxf::OMOSMutexGuard guard(lock_);
  std::size_t used = 0;
  for (const SPage& page : pages_) used += blocksPerPage_ - page.freeCount;
  return used;
}

std::int32_t CPagedPool::getPageIndexOf(const void* block) const {
  oxf::OMOSMutexGuard guard(lock_);
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (pageHolds(pages_[i], block)) return static_cast<std::int32_t>(i);
  }
  return -1;
}

}  // namespace MMU
