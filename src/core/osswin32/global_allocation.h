// The program's counted global allocation: every operator new and delete of
// the process goes through it.
//
// Rules. Every block is zero-filled and carries its requested size in a
// header in front of it; the bytes in use (the sum of the requested sizes of
// all live blocks, unsigned 32-bit) are counted. Whatever lies beyond the
// first 10,000,000 bytes in use is the excess; it is updated whenever the
// count passes above that base and otherwise keeps its last value (it is not
// reset when the count falls back). While the excess is above 44,000,000 every
// allocation calls the memory-usage callback with (46,000,000, excess); the
// callback decides what to report, and the allocation itself never fails on
// that account. Release never calls it.
//
// Header. A 16-byte header keeps blocks aligned as the platform's operator
// new must (16 bytes on x86-64); an over-aligned request gets its alignment
// from padding in front of the header. So 8 requested bytes take 24 from the
// C heap, and are counted as 8. Blocks come from calloc and go back through
// free, so the sanitizers see every one of them.
//
// Threads. Any thread allocates. The two counters are atomics, updated
// without a lock; the callback runs on the allocating thread, inside the
// allocation. An allocation made by the callback itself does not call the
// callback again (it would recurse without end while the excess stays high).
//
// Linking. The replacement operators live in global_new_delete.cpp; the core
// library forces that object file into every program that links it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace OSSWin32 {

inline constexpr std::uint32_t kMemoryUsageBase = 10'000'000;
inline constexpr std::uint32_t kMemoryUsageWarning = 44'000'000;
inline constexpr std::uint32_t kMemoryUsageLimit = 46'000'000;
inline constexpr std::size_t kBlockHeaderSize = 16;

// Called with (limit, excess) while the excess is above the warning level.
using TMemoryUsageCallback = void (*)(std::uint32_t limit, std::uint32_t usage);

// The counting rules above, apart from the heap.
class CAllocationCounter {
 public:
  constexpr CAllocationCounter() = default;
  CAllocationCounter(const CAllocationCounter&) = delete;
  CAllocationCounter& operator=(const CAllocationCounter&) = delete;

  // Counts a new block of that size and calls the callback when due.
  void countAllocation(std::uint32_t size) noexcept;
  // Counts a released block of that size.
  void countRelease(std::uint32_t size) noexcept;

  void setCallback(TMemoryUsageCallback callback) noexcept;
  std::uint32_t getBytesInUse() const noexcept;
  std::uint32_t getExcess() const noexcept;

 private:
  void updateExcess(std::uint32_t inUse) noexcept;

  std::atomic<std::uint32_t> bytesInUse_{0};
  std::atomic<std::uint32_t> excess_{0};
  std::atomic<TMemoryUsageCallback> callback_{nullptr};
};

// The process's counter, the one behind operator new.
CAllocationCounter& globalAllocationCounter() noexcept;

// Replaces the memory-usage callback of the global allocation; none clears it.
void setMemoryUsageCallback(TMemoryUsageCallback callback) noexcept;
// The bytes in use and the excess of the global allocation.
std::uint32_t getBytesInUse() noexcept;
std::uint32_t getMemoryExcess() noexcept;

// The requested size kept in front of a block from the global allocation.
std::size_t getBlockSize(const void* block) noexcept;

}  // namespace OSSWin32
