/*
 * Counts the bytes of live blocks, derives the excess over a fixed base, and tells a callback
 * while that excess is high. Allocation and release both move the count and then refresh the
 * excess, but only allocation goes on to the callback. The free functions work on one
 * constant-initialised counter, so it is usable before any dynamic initialiser runs.
 */
#include "core/osswin32/global_allocation.h"

#include <cstring>

namespace OSSWin32 {
namespace {
// True on a thread while it runs the memory-usage callback.
constinit thread_local bool tInCallback = false;

constinit CAllocationCounter gCounter;
}  // namespace

void CAllocationCounter::updateExcess(std::uint32_t inUse) noexcept {
  // A count of 10,000,500 stores 500; a later drop to 9,000,000 leaves that 500 standing.
  if (inUse > kMemoryUsageBase) excess_.store(inUse - kMemoryUsageBase, std::memory_order_relaxed);
}

void CAllocationCounter::countAllocation(std::uint32_t size) noexcept {
  // fetch_add answers the count before the change, so size is added again to get this thread's new
  // total.
  const std::uint32_t inUse = bytesInUse_.fetch_add(size, std::memory_order_relaxed) + size;
  updateExcess(inUse);
  const std::uint32_t excess = excess_.load(std::memory_order_relaxed);
  // The flag is per thread: a callback running on one thread does not silence the others.
  if (excess <= kMemoryUsageWarning || tInCallback) return;
  if (TMemoryUsageCallback callback = callback_.load(std::memory_order_acquire)) {
    struct SInCallback {
      SInCallback() noexcept { tInCallback = true; }
      ~SInCallback() { tInCallback = false; }
    } inCallback;
    callback(kMemoryUsageLimit, excess);
  }
}

void CAllocationCounter::countRelease(std::uint32_t size) noexcept {
  const std::uint32_t inUse = bytesInUse_.fetch_sub(size, std::memory_order_relaxed) - size;
  updateExcess(inUse);
}

void CAllocationCounter::setCallback(TMemoryUsageCallback callback) noexcept {
  callback_.store(callback, std::memory_order_release);
}

std::uint32_t CAllocationCounter::getBytesInUse() const noexcept {
  return bytesInUse_.load(std::memory_order_relaxed);
}

std::uint32_t CAllocationCounter::getExcess() const noexcept {
  return excess_.load(std::memory_order_relaxed);
}

CAllocationCounter& globalAllocationCounter() noexcept { return gCounter; }

void setMemoryUsageCallback(TMemoryUsageCallback callback) noexcept { gCounter.setCallback(callback); }

std::uint32_t getBytesInUse() noexcept { return gCounter.getBytesInUse(); }

std::uint32_t getMemoryExcess() noexcept { return gCounter.getExcess(); }

std::size_t getBlockSize(const void* block) noexcept {
  if (block == nullptr) return 0;
  std::uint64_t size = 0;
  // Reads the first eight bytes of the header, where operator new stores the requested size.
  std::memcpy(&size, static_cast<const unsigned char*>(block) - kBlockHeaderSize, sizeof(size));
  return static_cast<std::size_t>(size);
}

}  // namespace OSSWin32
