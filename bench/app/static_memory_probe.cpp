// Measures the counted heap the program holds right after start-up: after
// its start-up series of statics (before `main`), when `main` begins, and
// once the system has entered its first run mode; each against the counted
// allocation's base (10,000,000 bytes, above which the excess is counted)
// and warning level (an excess of 44,000,000). Lists the largest fixed pools
// built by then.
//
// Runs the whole system in this process with its own settings file, asks it
// to end as soon as the first run mode is reached, and waits for the end.
//
// Usage: static_memory_probe [number of pools to list]   (default 12)
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/application_main.h"
#include "app/static_series.h"
#include "core/mmu/construction_record.h"
#include "core/osswin32/global_allocation.h"
#include "machine/mac/machine_controller_mgr.h"

namespace {

std::mutex gLock;
std::condition_variable gRunning;
bool gReachedRunMode = false;
std::uint32_t gBytesInRunMode = 0;

// On the machine control's thread, once the first run mode is set.
void noteRunning() {
  std::lock_guard guard(gLock);
  gBytesInRunMode = OSSWin32::getBytesInUse();
  gReachedRunMode = true;
  gRunning.notify_all();
}

void report(const char* when, std::uint32_t bytes) {
  const std::uint32_t base = OSSWin32::kMemoryUsageBase;
  const std::uint32_t excess = bytes > base ? bytes - base : 0;
  std::printf("%-34s %11u bytes  %5.1f %% of %u  excess %u (warning above %u)\n", when, bytes,
              100.0 * bytes / base, base, excess, OSSWin32::kMemoryUsageWarning);
}

void listLargestPools(std::size_t count) {
  std::vector<MMU::SConstructionEntry> pools;
  std::uint64_t total = 0;
  for (const MMU::SConstructionEntry& e : MMU::getConstructionRecord()) {
    if (e.kind != MMU::eBuiltFixedPool) continue;
    pools.push_back(e);
    total += std::uint64_t{e.capacity} * e.elementSize;
  }
  std::sort(pools.begin(), pools.end(), [](const auto& a, const auto& b) {
    return std::uint64_t{a.capacity} * a.elementSize > std::uint64_t{b.capacity} * b.elementSize;
  });
  std::printf("\n%zu fixed pools built, %llu bytes of blocks (rings not counted); the largest:\n",
              pools.size(), static_cast<unsigned long long>(total));
  for (std::size_t i = 0; i < std::min(count, pools.size()); ++i) {
    const MMU::SConstructionEntry& e = pools[i];
    std::printf("  %-30s %6u x %4u = %9llu bytes\n", e.name, e.capacity, e.elementSize,
                static_cast<unsigned long long>(std::uint64_t{e.capacity} * e.elementSize));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::uint32_t atMain = OSSWin32::getBytesInUse();
  const std::size_t listed = argc > 1 ? static_cast<std::size_t>(std::max(1, std::atoi(argv[1]))) : 12;
  char folder[] = "/tmp/vyx-memory-probe-XXXXXX";
  if (::mkdtemp(folder) == nullptr) return 1;
  const std::string settings = std::string(folder) + "/settings.reg";
  ::setenv("VYX_SETTINGS_FILE", settings.c_str(), 1);

  MAC::CMachineControllerMGR::setStartedNotice(&noteRunning);
  std::thread stopper([] {
    std::unique_lock lock(gLock);
    gRunning.wait(lock, [] { return gReachedRunMode; });
    lock.unlock();
    MAC::CMachineControllerMGR::onTerminationRequest();
  });
  const int result = VYX::applicationMain(argc, argv);
  if (result != 0) {
    // The run never started: release the stopper.
    std::lock_guard guard(gLock);
    gReachedRunMode = true;
    gRunning.notify_all();
  }
  stopper.join();
  MAC::CMachineControllerMGR::setStartedNotice(nullptr);
  ::unlink(settings.c_str());
  ::rmdir(folder);
  if (result != 0) {
    std::fprintf(stderr, "probe: the system did not run (%d)\n", result);
    return 1;
  }

  const VYX::SStaticSeriesFigures& series = VYX::getStaticSeriesFigures();
  std::printf("counted bytes in use (block headers not counted)\n");
  report("before the start-up series", series.bytesBefore);
  report("after the start-up series", series.bytesAfter);
  report("when main begins", atMain);
  report("in the first run mode", gBytesInRunMode);
  std::printf("the series built %zu pools, channels and trace sources\n",
              series.endEntry - series.firstEntry);
  listLargestPools(listed);
  return 0;
}
