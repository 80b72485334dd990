#include "platform/oxf/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/oxf/event_flag.h"
#include "platform/oxf/internal/virtual_time.h"

namespace oxf::clock {
namespace {
const auto gStart = std::chrono::steady_clock::now();
// Wall time at the moment the clock started, so local time on the virtual
// clock is that instant plus virtual time.
const std::int64_t gStartWallS = static_cast<std::int64_t>(std::time(nullptr));
std::atomic<std::int64_t> gLocalOffsetS{0};

std::int64_t unsetLocalSeconds() noexcept {
  if (internal::virtualActive()) {
    return gStartWallS + static_cast<std::int64_t>(internal::virtualNowUs() / 1'000'000);
  }
  return static_cast<std::int64_t>(std::time(nullptr));
}
}  // namespace

std::uint64_t nowUs() noexcept {
  if (internal::virtualActive()) return internal::virtualNowUs();
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::steady_clock::now() - gStart)
                                        .count());
}
std::uint32_t tickCountMs() noexcept { return static_cast<std::uint32_t>(nowUs() / 1000); }
std::uint64_t performanceCounter() noexcept { return nowUs(); }
std::uint64_t performanceFrequency() noexcept { return 1'000'000; }
std::int64_t localTimeSeconds() noexcept { return unsetLocalSeconds() + gLocalOffsetS.load(); }
void setLocalTime(std::int64_t s) noexcept { gLocalOffsetS.store(s - unsetLocalSeconds()); }

void sleepMs(std::uint32_t ms) {
  if (ms == 0) return;
  if (internal::virtualActive()) {
    // A private flag that nobody signals: the wait ends when virtual time
    // reaches the deadline, and the sleeper rests meanwhile.
    OMOSEventFlag never;
    (void)never.wait(static_cast<std::int32_t>(ms > 0x7fffffffu ? 0x7fffffffu : ms));
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace oxf::clock
