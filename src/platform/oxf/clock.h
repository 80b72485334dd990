// The one clock of the process. Every time source of the system reads it: the
// framework tick, time stamps and the performance counter, tick counts, local
// time, timed waits and sleeps. It is real in the emulator and virtual in
// tests (see virtual_clock.h); callers never know which.
#pragma once

#include <cstdint>
#include <ctime>

namespace oxf::clock {

// Monotonic microseconds since the clock started.
std::uint64_t nowUs() noexcept;

// Monotonic milliseconds since the clock started, as a 32-bit tick count that
// wraps like the OS tick count does.
std::uint32_t tickCountMs() noexcept;

// The performance counter and its frequency in counts per second.
std::uint64_t performanceCounter() noexcept;
std::uint64_t performanceFrequency() noexcept;

// Local wall time in seconds since the epoch, including the process-wide
// offset that `setLocalTime` leaves (the system "sets" the clock of the
// machine without touching the host's).
std::int64_t localTimeSeconds() noexcept;
void setLocalTime(std::int64_t secondsSinceEpoch) noexcept;

// Blocks the calling thread for the given milliseconds on the clock.
void sleepMs(std::uint32_t ms);

}  // namespace oxf::clock
