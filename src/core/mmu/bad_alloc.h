// The two process-wide reports of the fixed pools: a pool that ran empty and
// a pool whose free count crossed its low-water mark.
//
// The reports go to two callbacks. Until somebody installs them (the exception
// manager does, in its constructor, and clears them in its destructor) a low
// pool is not reported at all and an empty pool is an assertion failure
// (`CBadAlloc::raise`): with nobody to tell, running out is an impossible
// state. Callbacks run on the allocating thread, outside every lock.
#pragma once

#include <cstdint>

namespace MMU {

class CBadAlloc {
 public:
  // (pool name, free count after the allocation)
  using TMemoryPoolLowCallback = void (*)(const char* poolName, std::int32_t freeCount);
  // (pool name, always 0)
  using TMemoryPoolEmptyCallback = void (*)(const char* poolName, std::int32_t unused);

  CBadAlloc() = delete;

  // Install or (with none) clear a callback; answer the one installed before.
  static TMemoryPoolLowCallback setMemoryPoolLowCallback(TMemoryPoolLowCallback callback) noexcept;
  static TMemoryPoolEmptyCallback setMemoryPoolEmptyCallback(TMemoryPoolEmptyCallback callback) noexcept;

  // Calls the low callback; nothing without one.
  static void reportMemoryPoolLow(const char* poolName, std::int32_t freeCount);
  // Calls the empty callback with (name, 0); `raise` without one.
  static void reportMemoryPoolEmpty(const char* poolName);
  // An assertion failure naming this class's source.
  [[noreturn]] static void raise();
};

}  // namespace MMU
