#include "platform/oxf/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace oxf::clock {
namespace {
const auto gStart = std::chrono::steady_clock::now();
std::atomic<std::int64_t> gLocalOffsetS{0};
}  // namespace

std::uint64_t nowUs() noexcept {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::steady_clock::now() - gStart)
                                        .count());
}
std::uint32_t tickCountMs() noexcept { return static_cast<std::uint32_t>(nowUs() / 1000); }
std::uint64_t performanceCounter() noexcept { return nowUs(); }
std::uint64_t performanceFrequency() noexcept { return 1'000'000; }
std::int64_t localTimeSeconds() noexcept {
  return static_cast<std::int64_t>(std::time(nullptr)) + gLocalOffsetS.load();
}
void setLocalTime(std::int64_t s) noexcept {
  gLocalOffsetS.store(s - static_cast<std::int64_t>(std::time(nullptr)));
}
void sleepMs(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace oxf::clock
