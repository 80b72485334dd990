// Runs the runtime's real tick (10 ms) for a while and reports how late the
// ticks come: percentiles of the lateness against the tick grid, the worst
// one, and the drift at the end (how far the last tick is off its grid point,
// and whether ticks were lost).
//
// Usage: tick_lateness_probe [seconds]   (default 30)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/oxf/clock.h"
#include "platform/oxf/event_flag.h"
#include "platform/oxf/tick_timer.h"

namespace {

constexpr std::uint32_t kTickMs = 10;

struct Probe {
  std::vector<std::uint64_t> at;  // clock::nowUs of every tick
  std::size_t wanted = 0;
  oxf::OMOSEventFlag done;
};

void onTick(void* arg) {
  auto* p = static_cast<Probe*>(arg);
  if (p->at.size() < p->wanted) {
    p->at.push_back(oxf::clock::nowUs());
    if (p->at.size() == p->wanted) p->done.signal();
  }
}

double percentile(std::vector<std::int64_t> v, double q) {
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1));
  return static_cast<double>(v[i]) / 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
  if (seconds <= 0) {
    std::fprintf(stderr, "usage: %s [seconds > 0]\n", argv[0]);
    return 2;
  }
  Probe probe;
  probe.wanted = static_cast<std::size_t>(seconds) * 1000 / kTickMs;
  probe.at.reserve(probe.wanted);
  std::uint64_t origin = 0;
  {
    oxf::OMOSTickTimer timer(kTickMs, &onTick, &probe);
    origin = timer.getOriginUs();
    probe.done.wait();
  }
  std::vector<std::int64_t> lateUs;
  lateUs.reserve(probe.at.size());
  for (std::size_t k = 0; k < probe.at.size(); ++k) {
    const std::uint64_t due = origin + (k + 1) * kTickMs * 1000;
    lateUs.push_back(static_cast<std::int64_t>(probe.at[k]) - static_cast<std::int64_t>(due));
  }
  const std::uint64_t last = probe.at.back();
  const double elapsedMs = static_cast<double>(last - origin) / 1000.0;
  std::printf("ticks: %zu of %u ms over %.3f s\n", probe.at.size(), kTickMs, elapsedMs / 1000.0);
  std::printf("lateness ms: p50 %.3f  p90 %.3f  p99 %.3f  max %.3f\n", percentile(lateUs, 0.50),
              percentile(lateUs, 0.90), percentile(lateUs, 0.99),
              static_cast<double>(*std::max_element(lateUs.begin(), lateUs.end())) / 1000.0);
  std::printf("drift at the end: %.3f ms (last tick against its grid point)\n",
              static_cast<double>(lateUs.back()) / 1000.0);
  return 0;
}
