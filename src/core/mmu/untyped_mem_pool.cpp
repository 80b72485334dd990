/*
 * Serves equal blocks from one element block by passing their 16-bit indexes through a ring.
 * `allocate` pops an index and turns it into an address; `free` turns the address back into an
 * index with `indexOf` and pushes it. An address without an index marks a block from the global
 * fallback, and `free` returns it there. In both methods the reports, the assertions and the
 * global allocation wait until the lock is released.
 */
#include "core/mmu/untyped_mem_pool.h"

#include <cstdint>
#include <new>

#include "core/mmu/bad_alloc.h"
#include "core/mmu/construction_record.h"
#include "core/ossi/os_service_mgr.h"
#include "system/tcsi/assertion.h"

namespace MMU {
namespace {
constexpr const char* kSource = "mmu/defaultconfig/cuntypedmempool";
}

CUntypedMemPool::CUntypedMemPool(std::uint16_t capacity, std::uint32_t elementSize, const char* name)
    : lowestFree_(capacity),
      capacity_(capacity),
      lowWater_(capacity - (capacity * 4) / 5),
      elementSize_(elementSize),
      name_(name) {
  // The limit keeps capacity + 1 within 16 bits: at 65535 `ringSize()` would wrap to 0.
  TCSI::assertThat(capacity < kCapacityLimit && elementSize > 0, kSource);
  ring_ = ringSize() <= kInlineRingEntries ? inlineRing_ : new (std::nothrow) std::uint16_t[ringSize()];
  elements_ = new (std::nothrow) unsigned char[static_cast<std::size_t>(capacity) * elementSize];
  TCSI::assertThat(ring_ != nullptr && elements_ != nullptr, kSource);
  // A multiplier and shift that divide every offset into the element block
  // by the element size exactly (offsets below 2^32): with l = ceil(log2 d)
  // and m = floor(2^(32 + l) / d) + 1, floor(n * m / 2^(32 + l)) = floor(n / d)
  // for every n < 2^32.
  std::uint32_t l = 0;
  while ((std::uint64_t{1} << l) < elementSize) ++l;
  divisionShift_ = 32 + l;
  // An element size above 2^31 makes the shift 64, so the scale needs more than 64 bits.
  const unsigned __int128 scale = static_cast<unsigned __int128>(1) << divisionShift_;
  // For size 24, l is 5, the shift 37 and the multiplier 5726623062; offset 48 then gives index 2.
  divisionMultiplier_ = static_cast<std::uint64_t>(scale / elementSize) + 1;
  // Slot 0 starts as the spare entry: reading begins at 1 and the first free writes here. Equal
  // positions mean empty, so one entry more than the capacity is needed.
  ring_[0] = kNoIndex;
  for (std::uint16_t i = 0; i < capacity; ++i) ring_[i + 1] = i;
  noteConstruction(eBuiltFixedPool, name, capacity, elementSize);
}

// Blocks still handed out lose their memory here, so their users must be done. The inline ring is
// part of the pool and must not be deleted.
CUntypedMemPool::~CUntypedMemPool() {
  delete[] elements_;
  if (ring_ != inlineRing_) delete[] ring_;
}

// The caller holds the lock. With capacity 4 the ring has 5 entries: read 3 and write 1 give 1 + 5
// - 3 = 3 free.
std::int32_t CUntypedMemPool::freeCountLocked() const noexcept {
  // Both indexes lie below the ring's size.
  return writeIndex_ >= readIndex_ ? writeIndex_ - readIndex_ : writeIndex_ + ringSize() - readIndex_;
}

void* CUntypedMemPool::allocate() {
  void* block = nullptr;
  bool reportEmpty = false;
  bool reportLow = false;
  std::int32_t freeCount = 0;
  std::uint16_t index = kNoIndex;
  {
    // Only the ring step and the bookkeeping run under the lock; reports and
    // the fallback allocation come after it.
    OSSI::CShortLockGuard lock(lock_);
    index = static_cast<std::uint16_t>(
        OSSI::ossRingBufferPop(ring_, readIndex_, writeIndex_, ringSize()));
    if (index == kNoIndex) {
      reportEmpty = !emptyReported_;
      if (reportEmpty) emptyReported_ = true;
    } else if (index < capacity_) {
      freeCount = freeCountLocked();
      if (freeCount < lowestFree_) lowestFree_ = freeCount;
      // With capacity 10 the mark is 2: the eighth allocation in a row reports low, the ninth does
      // not. If frees then bring the count to 4, the next allocation leaves 3 and reports again.
      const bool below = freeCount <= lowWater_;
      reportLow = below != belowLowWater_;
      if (reportLow) belowLowWater_ = below;
      block = elements_ + static_cast<std::size_t>(index) * elementSize_;
    }
  }
  TCSI::assertThat(index == kNoIndex || index < capacity_, kSource);
  if (reportEmpty) CBadAlloc::reportMemoryPoolEmpty(name_);
  if (reportLow) CBadAlloc::reportMemoryPoolLow(name_, freeCount);
  if (block == nullptr) block = ::operator new(elementSize_);
  return block;
}

void CUntypedMemPool::free(void* block) {
  if (block == nullptr) return;
  // No lock is needed yet: the lookup reads only members that stay fixed after construction.
  const std::uint16_t index = indexOf(block);
  if (index == kNoIndex) {
    ::operator delete(block);
    return;
  }
  bool stillRoom = false;
  {
    OSSI::CShortLockGuard lock(lock_);
    stillRoom = OSSI::ossRingBufferPush(ring_, writeIndex_, readIndex_, index, ringSize());
  }
  TCSI::assertThat(stillRoom, kSource);
}

void* CUntypedMemPool::getElement(std::uint16_t index) const {
  if (index == kNoIndex) return nullptr;
  TCSI::assertThat(index < capacity_, kSource);
  return elementAt(index);
}

std::uint16_t CUntypedMemPool::indexOf(const void* block) const {
  if (block == nullptr || capacity_ == 0) return kNoIndex;
  const auto address = reinterpret_cast<std::uintptr_t>(block);
  const auto start = reinterpret_cast<std::uintptr_t>(elements_);
  const std::uintptr_t lastStart = start + static_cast<std::uintptr_t>(capacity_ - 1) * elementSize_;
  if (address < start || address > lastStart) return kNoIndex;
  // With capacity 4 and 24-byte blocks, offsets 24 to 47 all give index 1.
  const std::uintptr_t index = blockOf(address - start);
  TCSI::assertThat(index < capacity_, kSource);
  return static_cast<std::uint16_t>(index);
}

std::int32_t CUntypedMemPool::getFreeCount() const {
  OSSI::CShortLockGuard lock(lock_);
  return freeCountLocked();
}

std::int32_t CUntypedMemPool::getUsedCount() const { return capacity_ - getFreeCount(); }

CPoolStatistics CUntypedMemPool::getStatistics() const {
  // One lock spans both counts, so they belong to the same moment.
  OSSI::CShortLockGuard lock(lock_);
  return CPoolStatistics{capacity_, freeCountLocked(), lowestFree_};
}

}  // namespace MMU

