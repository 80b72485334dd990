// The high-resolution performance counter and its frequency, as the OS
// service layer hands them to time stamps. Both come from the process's one
// clock, so they are virtual wherever the clock is.
#pragma once

#include <cstdint>

#include "platform/oxf/clock.h"

namespace osl {

// The counter in ticks since the clock started.
inline std::int64_t performanceCounter() noexcept {
  return static_cast<std::int64_t>(oxf::clock::performanceCounter());
}

// Ticks of the counter per second; fixed for the whole run.
inline std::int64_t performanceFrequency() noexcept {
  return static_cast<std::int64_t>(oxf::clock::performanceFrequency());
}

}  // namespace osl
