// Interlocked increment and decrement of plain 32-bit counters (reference
// counts, usage counters) shared between threads.
//
// The counter is an ordinary std::int32_t so that it can live inside the
// structures that hold it; every thread that touches it concurrently must do
// so through these functions. They are sequentially consistent, like the
// processor's locked instructions they stand for, and wrap from the largest
// value to the smallest and back.
#pragma once

#include <atomic>
#include <cstdint>

namespace osl {

// Adds 1 and answers the new value.
inline std::int32_t interlockedIncrement(std::int32_t& counter) noexcept {
  const auto old = std::atomic_ref<std::int32_t>(counter).fetch_add(1);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(old) + 1u);
}

// Subtracts 1 and answers the new value.
inline std::int32_t interlockedDecrement(std::int32_t& counter) noexcept {
  const auto old = std::atomic_ref<std::int32_t>(counter).fetch_sub(1);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(old) - 1u);
}

}  // namespace osl
