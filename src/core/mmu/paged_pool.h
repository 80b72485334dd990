// The paged pool: equal blocks in pages that are added as the pool grows, for
// classes whose number of live objects has no fixed bound (parameter sets,
// catalog nodes, trace writers, stitch commands, ...).
//
// How it works. A page holds up to 255 blocks: 2048 bytes' worth for element
// sizes up to 8, 4096 bytes' worth above (element sizes above 4096 are
// refused). The free blocks of a page form a chain through their first byte.
// An allocation serves from the page that served the last one and scans the
// pages from the first only when that page is full; a new page is added when
// all are full. A free looks for the block's page outward from the page of the
// previous free. When a page becomes wholly free the pool keeps at most one
// such page, and keeps it last: a second wholly free page is given back.
//
// Threads: every operation runs under the pool's own mutex.
//
// Lifetime: every block must have come back before the pool is destroyed;
// pages still in use at destruction are an assertion failure. Objects served
// by a paged pool must therefore all be deleted before the program's statics
// are destroyed (see pooled.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/oxf/os_mutex.h"

namespace MMU {

class CPagedPool {
 public:
  // An element size of 0 or above 4096 is an assertion failure. The name
  // (that of the class it serves, if any) only tells the construction record
  // which pool this is; it is not kept.
  explicit CPagedPool(std::uint32_t elementSize, const char* name = nullptr);
  ~CPagedPool();
  CPagedPool(const CPagedPool&) = delete;
  CPagedPool& operator=(const CPagedPool&) = delete;

  // A block of the element size; the pool grows as long as memory lasts.
  void* allocate();
  // Gives a block back; null is ignored. A block that lies in none of the
  // pool's pages, or not on a block boundary, is an assertion failure.
  void free(void* block);
  // The same for `count` blocks at once, under one lock: for a user that
  // takes or gives back many blocks in a row.
  void allocateMany(void** blocks, std::size_t count);
  void freeMany(void* const* blocks, std::size_t count);

  std::uint32_t getElementSize() const noexcept { return elementSize_; }
  std::uint8_t getBlocksPerPage() const noexcept { return blocksPerPage_; }
  std::size_t getPageCount() const;
  // Blocks handed out and not yet given back.
  std::size_t getUsedCount() const;
  // The index of the page that holds the block, or -1.
  std::int32_t getPageIndexOf(const void* block) const;

  // Blocks per page for an element size (0 for sizes the pool refuses).
  static std::uint8_t blocksPerPageFor(std::uint32_t elementSize) noexcept;

 private:
  struct SPage {
    std::uint8_t freeCount;
    std::uint8_t firstFree;
    unsigned char* blocks;
  };

  bool pageHolds(const SPage& page, const void* block) const noexcept;
  std::int32_t findPage(const void* block) const noexcept;
  void releaseLastPage();
  // allocate and free, the lock held.
  void* allocateLocked();
  void freeLocked(void* block);

  mutable oxf::OMOSMutex lock_;
  std::int32_t allocationPage_ = -1;
  std::uint32_t elementSize_;
  std::vector<SPage> pages_;
  std::int32_t releasePage_ = -1;
  std::uint8_t blocksPerPage_;
};

}  // namespace MMU
