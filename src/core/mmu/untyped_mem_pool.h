// The fixed pool: a set number of equal blocks, handed out by 16-bit index,
// for the classes that must not take their objects from the general heap
// while the machine runs (events, messages, count holders, ...).
//
// How it works. The blocks sit in one element block allocated at
// construction (zero-filled, so every block starts as zero; blocks are not
// cleared again on reuse). A ring of capacity + 1 16-bit entries holds the
// indexes of the free blocks in the order they will be handed out: 0, 1, 2 …
// at first, then first in, first out. `allocate` pops an index, `free` pushes
// one back. Indexes let a class refer to its objects by 16-bit handles
// (`getElement`, `indexOf`); 0xFFFF means no block.
//
// Running out. An empty pool keeps working: it reports its first exhaustion
// (once in its life) through `CBadAlloc::reportMemoryPoolEmpty` and serves the
// block from the counted global allocation; such a block has no index and
// goes back to the global allocation when freed. The low-water mark is
// capacity − (capacity × 4) / 5; whenever an allocation leaves the pool on the
// other side of the mark than the previous one did (at or below it, or above
// it again), the pool reports `CBadAlloc::reportMemoryPoolLow` with the free
// count. Frees alone never report.
//
// Threads and locks. Any thread may allocate and free. The ring step and the
// pool's own bookkeeping (lowest free count, below-mark flag, empty flag) run
// under the pool's own lock, so statistics and reports are exact even under
// concurrent use; the reports themselves are made after the lock is released,
// on the allocating thread. The lock is a short lock (one word; see
// core/ossi/os_service_mgr.h): nothing under it takes another lock or waits.
// Every pool has a lock of its own rather than all
// pools sharing one process-wide lock: a channel message and its
// receive event are allocated on the sending thread and freed on the
// receiving one, and with one lock for every pool each of those steps would
// wait for the other thread's.
//
// What one allocation or free touches sits on one cache line where it can:
// the lock, the two ring indexes and, for pools of up to
// `kInlineRingEntries` - 1 blocks, the ring itself. Only these move between
// the processors of two threads that share a pool; the rest is read far
// more often than written.
//
// Lifetime: see pooled.h for how class pools come to exist before their first
// use and go after their last. Every pool notes its construction in the
// process's construction record (construction_record.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/ossi/os_service_mgr.h"

namespace MMU {

// What `getStatistics` answers.
struct CPoolStatistics {
  std::int32_t capacity = 0;
  std::int32_t freeCount = 0;
  std::int32_t lowestFreeCount = 0;
};

class CUntypedMemPool {
  static constexpr std::size_t kCacheLine = 64;

 public:
  static constexpr std::uint16_t kNoIndex = 0xFFFF;
  // Ring entries kept inside the pool, on the cache line of its lock; larger
  // rings come from the counted array allocation.
  static constexpr std::size_t kInlineRingEntries =
      sizeof(OSSI::CShortLock) + 2 * sizeof(std::uint16_t) < kCacheLine
          ? (kCacheLine - sizeof(OSSI::CShortLock) - 2 * sizeof(std::uint16_t)) / sizeof(std::uint16_t)
          : 0;
  // Capacities from here on are refused (the ring needs capacity + 1 entries
  // and 0xFFFF is the "no block" index).
  static constexpr std::uint32_t kCapacityLimit = 65534;

  // The name is kept, not copied: it must outlive the pool. A capacity at or
  // above the limit, an element size of 0, or an element block that cannot be
  // allocated is an assertion failure.
  CUntypedMemPool(std::uint16_t capacity, std::uint32_t elementSize, const char* name);
  ~CUntypedMemPool();
  CUntypedMemPool(const CUntypedMemPool&) = delete;
  CUntypedMemPool& operator=(const CUntypedMemPool&) = delete;

  // A block of the element size; never null (see Running out).
  void* allocate();
  // Gives a block back; null is ignored; a block from the global fallback goes
  // to the global release. More frees than the ring can hold (a block freed
  // twice) are an assertion failure.
  void free(void* block);

  // The block of an index: none for 0xFFFF; an index at or above the
  // capacity is an assertion failure.
  void* getElement(std::uint16_t index) const;
  // The index of the block holding the address (truncated to its start);
  // 0xFFFF for null and for addresses outside the element block.
  std::uint16_t indexOf(const void* block) const;

  // capacity − free count (fallback blocks are not counted).
  std::int32_t getUsedCount() const;
  std::int32_t getFreeCount() const;
  CPoolStatistics getStatistics() const;

  // The block of an index below the capacity, unchecked: for callers that
  // checked the index themselves and look blocks up at every turn.
  void* elementAt(std::uint16_t index) const noexcept {
    return elements_ + static_cast<std::size_t>(index) * elementSize_;
  }
  std::uint16_t getCapacity() const noexcept { return capacity_; }
  std::uint32_t getElementSize() const noexcept { return elementSize_; }
  std::int32_t getLowWaterMark() const noexcept { return lowWater_; }
  const char* getName() const noexcept { return name_; }

 private:
  std::uint16_t ringSize() const noexcept { return static_cast<std::uint16_t>(capacity_ + 1); }
  // offset / elementSize_, for an offset inside the element block: a
  // multiplication instead of a division (a free asks for it every time).
  std::uintptr_t blockOf(std::uintptr_t offset) const noexcept {
    if (offset > 0xFFFFFFFFu) return offset / elementSize_;
    return static_cast<std::uintptr_t>((static_cast<unsigned __int128>(offset) * divisionMultiplier_) >>
                                       divisionShift_);
  }
  std::int32_t freeCountLocked() const noexcept;

  // Written by every allocation and free.
  alignas(kCacheLine) mutable OSSI::CShortLock lock_;
  std::uint16_t writeIndex_ = 0;
  std::uint16_t readIndex_ = 1;
  std::uint16_t inlineRing_[kInlineRingEntries > 0 ? kInlineRingEntries : 1] = {};
  // Read by every allocation and free, written rarely.
  alignas(kCacheLine) std::uint16_t* ring_ = nullptr;
  std::int32_t lowestFree_;
  bool emptyReported_ = false;
  bool belowLowWater_ = false;
  std::uint16_t capacity_;
  std::int32_t lowWater_;
  std::uint32_t elementSize_;
  const char* name_;
  unsigned char* elements_ = nullptr;
  std::uint64_t divisionMultiplier_ = 1;
  std::uint32_t divisionShift_ = 32;
};

}  // namespace MMU
