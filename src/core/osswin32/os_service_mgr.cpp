#include "core/osswin32/os_service_mgr.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <fstream>

#include "core/osswin32/global_allocation.h"
#include "platform/os/os_thread.h"
#include "platform/oxf/clock.h"

namespace OSSWin32 {
namespace {
constexpr std::int64_t kUsPerSecond = 1'000'000;

// Read once by the manager's constructor; the hooks stay installed after the
// manager is gone, so this outlives it.
constinit std::atomic<std::uint64_t> gFrequency{0};

std::uint64_t frequency() noexcept {
  const std::uint64_t f = gFrequency.load(std::memory_order_relaxed);
  return f != 0 ? f : 1;
}

// stamp × 1,000,000 / frequency, truncated. A counter of whole megahertz
// (the program's runs at 1 MHz) divides the stamp by its counts a
// microsecond, the same number; any other is formed in 128 bits because the
// product overflows 64 bits for large counter values.
__int128 stampToUs(OSSI::TTimeStamp stamp, std::uint64_t freq) noexcept {
  if (freq % kUsPerSecond == 0) {
    const auto perUs = static_cast<OSSI::TTimeStamp>(freq / kUsPerSecond);
    return perUs == 1 ? stamp : stamp / perUs;
  }
  return static_cast<__int128>(stamp) * kUsPerSecond / static_cast<__int128>(freq);
}

int hookGetTimeStamp(OSSI::TTimeStamp& stamp) {
  stamp = static_cast<OSSI::TTimeStamp>(oxf::clock::performanceCounter());
  return 1;
}

std::int32_t hookGetTimeStampDiff(OSSI::TTimeStamp from, OSSI::TTimeStamp to) {
  return timeStampDiffUs(from, to, frequency());
}

void hookSubtractTime(const OSSI::timeValue& from, const OSSI::timeValue& to,
                      OSSI::timeValue& result) {
  result = subtractTimeValues(from, to);
}

OSSI::timeValue& hookGetTime(OSSI::timeValue& now) {
  now = timeValueOfCounter(static_cast<OSSI::TTimeStamp>(oxf::clock::performanceCounter()),
                           frequency());
  return now;
}

OSSI::CServiceHooks linuxHooks() {
  OSSI::CServiceHooks hooks;
  hooks.getTimeStamp = &hookGetTimeStamp;
  hooks.getTimeStampDiff = &hookGetTimeStampDiff;
  hooks.subtractTime = &hookSubtractTime;
  hooks.getTime = &hookGetTime;
  hooks.ringPush = &OSSI::defaultRingPush;
  hooks.ringPop = &OSSI::defaultRingPop;
  hooks.interlockedIncrement = &OSSI::defaultInterlockedIncrement;
  hooks.interlockedDecrement = &OSSI::defaultInterlockedDecrement;
  hooks.lockedIncrement16 = &OSSI::defaultLockedIncrement16;
  hooks.lockedDecrement16 = &OSSI::defaultLockedDecrement16;
  return hooks;  // no locking suppression on this host
}

std::uint64_t readFrequency() noexcept {
  const std::uint64_t f = oxf::clock::performanceFrequency();
  gFrequency.store(f, std::memory_order_relaxed);
  return f;
}
}  // namespace

std::int32_t timeStampDiffUs(OSSI::TTimeStamp from, OSSI::TTimeStamp to,
                             std::uint64_t freq) noexcept {
  if (freq == 0) return 0;
  const __int128 diff = stampToUs(to, freq) - stampToUs(from, freq);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(diff));
}

OSSI::timeValue timeValueOfCounter(OSSI::TTimeStamp counter, std::uint64_t freq) noexcept {
  OSSI::timeValue value;
  if (freq == 0) return value;
  const auto f = static_cast<__int128>(freq);
  value.sec = static_cast<std::int32_t>(counter / f);
  value.usec = static_cast<std::int32_t>(counter % f * kUsPerSecond / f);
  return value;
}

OSSI::timeValue subtractTimeValues(const OSSI::timeValue& from, const OSSI::timeValue& to) noexcept {
  const std::int64_t total = (static_cast<std::int64_t>(to.sec) - from.sec) * kUsPerSecond +
                             (static_cast<std::int64_t>(to.usec) - from.usec);
  OSSI::timeValue result;
  result.sec = static_cast<std::int32_t>(total / kUsPerSecond);
  result.usec = static_cast<std::int32_t>(total % kUsPerSecond);
  return result;
}

std::string osVersionText(const char* kernelRelease) {
  unsigned major = 0, minor = 0, patch = 0;
  if (kernelRelease != nullptr) std::sscanf(kernelRelease, "%u.%u.%u", &major, &minor, &patch);
  char text[64];
  std::snprintf(text, sizeof(text), "Linux %u.%02u Build %u", major, minor, patch);
  return text;
}

COSServiceMGR::COSServiceMGR() : IOSServiceMGR(linuxHooks()) { readFrequency(); }

COSServiceMGR::~COSServiceMGR() = default;

std::string COSServiceMGR::getName() const { return "???"; }

void COSServiceMGR::getMemoryUsage(std::uint32_t& limit, std::uint32_t& usage) const {
  limit = kMemoryUsageLimit;
  usage = getMemoryExcess();
}

std::string COSServiceMGR::getOSVersion() const {
  struct utsname names {};
  if (::uname(&names) != 0) return osVersionText(nullptr);
  return osVersionText(names.release);
}

void COSServiceMGR::setThreadName(std::uint32_t osThreadId, const char* name) {
  if (name == nullptr) return;
  // The process's first thread keeps the program's name: it is the name that
  // ps, pkill and killall know the emulator by. The thread manager still
  // keeps the given name for its own lists.
  if (osThreadId == static_cast<std::uint32_t>(::getpid())) return;
  if (osThreadId == osl::currentOsThreadId()) {
    osl::setCurrentThreadName(name);
    return;
  }
  // Another thread of this process: the kernel takes its name through procfs
  // and keeps the first 15 characters.
  char path[64];
  std::snprintf(path, sizeof(path), "/proc/self/task/%" PRIu32 "/comm", osThreadId);
  std::ofstream comm(path);
  if (comm) comm << std::string(name).substr(0, 15);
}

}  // namespace OSSWin32
