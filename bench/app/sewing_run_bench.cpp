// The whole system sewing on virtual time: the start-up series on the
// factory data (every lower limit on the speed lifted to the drive's
// maximum, 1,300 per minute), a zigzag loaded in combination mode, the foot
// control pressed to full travel until the shaft turns steadily, then 10,000
// stitches; trace levels stay at their defaults. A speed that settles below
// 1,300 per minute, or a shaft that stops, is reported as an error. Each
// stitch's wall time covers everything the process does for it: the window
// edges, the stitch supply, stitch execution and the steppers. Reported: the
// mean and worst wall time per stitch (µs) and how much faster than the real
// machine the simulated one runs, the processor time per stitch of the whole
// process and of each thread that does the work (each read from the
// thread's own CPU clock, to the nanosecond: the kernel's tick counts of
// 10 ms would round a stitch's share to nothing), and the hand-overs
// between threads a stitch (the process's voluntary context switches: each
// a thread that blocked for another to run), in all and by thread.
// The framework's threads run cooperatively (fibers taking turns on the
// thread that moves the clock; `cooperative` = 1), as the whole system runs
// on virtual time; VYX_BENCH_OS_THREADS=1 runs them as OS threads, for a
// comparison (then the CPU time of each thread is reported too).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include <sys/resource.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include "app/sewing_screens.h"
#include "app/start_up_run.h"
#include "core/msgi/channel_fixture.h"
#include "emulator/pfei/item_messages.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "support/factory_dir.h"
#include "system/thm/thread_mgr.h"

namespace sewing_run_bench {

namespace {

using oxf::VirtualClock;

// The default of each of the ids in a stored parameter set set to the
// drive's maximum; an id the set does not hold is left alone.
void liftDefaults(vyxtest::CDataRoot& root, const std::string& name, std::initializer_list<std::int32_t> ids) {
  std::string text = root.read(name);
  for (const std::int32_t id : ids) {
    const std::size_t at = text.find("<ID>" + std::to_string(id) + " </ID>");
    if (at == std::string::npos) continue;
    const std::size_t def = text.find("<Def>", at);
    const std::size_t close = text.find("</Def>", def);
    if (def == std::string::npos || close == std::string::npos) continue;
    text.replace(def, close - def, "<Def>1300 ");
  }
  root.write(name, text);
}

constexpr int kStitches = 10000;
constexpr double kSpeed = 1300.0;
constexpr int kTicksPerStitchAtMost = 100;

// Counts the stitches (exits from the needle position window) and works the
// network items as the operator does.
class CStitchCounter final : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
                             public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender {
 public:
  CStitchCounter() { registerWindow("NPX_Enable", 0); }
  void onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached& m) override {
    std::lock_guard lk(m_);
    if (!m.isInWindow()) ++stitches_;
  }
  int stitches() {
    std::lock_guard lk(m_);
    return stitches_;
  }

 private:
  std::mutex m_;
  int stitches_ = 0;
};

class CSewingRun final : public apptest::StartUpRun {
 public:
  void start() { SetUp(); }
  void end() {
    if (runner_) runner_->run([this] { counter_.reset(); });
    runner_.reset();
    if (owner_) THM::CThreadMgr::instance().unregisterThreadOwner(owner_.get());
    owner_.reset();
    TearDown();
  }
  void TestBody() override {}

  // Up to speed on a long zigzag; the mean steady speed per minute (when the
  // shaft never turns steadily, the last speed measured, negated).
  double pressToFullSpeed() {
    runEntry();
    owner_ = std::make_unique<vyxtest::CWorkOwner>("BENCH", 12);
    THM::CThreadMgr::instance().registerThreadOwner(owner_.get());
    runner_ = std::make_unique<vyxtest::CRunner>(owner_->getThread());
    runner_->run([this] { counter_ = std::make_unique<CStitchCounter>(); });
    // The speed slider at its top: the pedal alone sets the speed.
    item("aiSsuSlider", 255);
    VirtualClock::advance(500);
    combinationMode_ = apptest::enterCombinationMode(*runner_);
    if (!combinationMode_) return 0.0;
    apptest::loadCombination(apptest::zigzagCombination(2 * kStitches));
    item("FootControlSensor", 1.0);
    // Up to speed: the measured speed has stayed within 3 % of where it was
    // a second ago (a measurement may be a turn off the one before).
    std::int64_t last = -1;
    std::int64_t settledAt = -1;
    std::int64_t sum = 0;
    int steady = 0;
    for (int tick = 0; tick < 1000 && steady < 100; ++tick) {
      VirtualClock::advance(10);
      last = PARI::getLastPublishedLong(PARI::VYX_CURRENT_SPEED).value_or(0);
      const bool close = last > 0 && settledAt > 0 && std::abs(last - settledAt) * 100 <= 3 * settledAt;
      if (!close) settledAt = last;
      steady = close ? steady + 1 : 0;
      sum = close ? sum + last : 0;
    }
    // The mean of the steady second.
    return steady >= 100 ? static_cast<double>(sum) / steady : -static_cast<double>(last);
  }
  int stitches() { return counter_->stitches(); }
  bool inCombinationMode() const { return combinationMode_; }

 protected:
  // The upper shaft control's manager, as the entry installs it.
  bool withTheUpperShaftControlManager() const override { return true; }
  // Every lower limit on the speed at the drive's maximum: the sewing
  // set's maximum speed and speed limit, the main drive's speed limit and
  // each presser foot's maximum speed.
  void adjustDataRoot(vyxtest::CDataRoot& root) override {
    liftDefaults(root, "SWC/SwcParameters1.xml", {PARI::SEW_MAX_SPEED, PARI::SEW_SPEED_LIMIT});
    liftDefaults(root, "UMS/UMS1.xml", {PARI::VYX_SPEED_LIMIT});
    for (const auto& entry : std::filesystem::directory_iterator(vyxtest::factoryDir() + "/PFR")) {
      liftDefaults(root, "PFR/" + entry.path().filename().string(), {PARI::VYX_PRESSER_FOOT_SPEED_MAX});
    }
  }

 private:
  void item(const char* id, double value) {
    runner_->run([&] { (void)counter_->CMsgPFEChangeItemValueSender::send(id, value); });
  }

  std::unique_ptr<vyxtest::CWorkOwner> owner_;
  std::unique_ptr<vyxtest::CRunner> runner_;
  std::unique_ptr<CStitchCounter> counter_;
  bool combinationMode_ = false;
};

// The CPU time each thread of the process has used so far (µs), by the
// thread's name: the breakdown of a stitch's work by the threads that do it
// (the main drive's window edges on "UMS", the stitch supply and stitch
// execution on "SWC", the axes on "NPX" and "FFY", the simulated machine on
// "PFE"; the main thread, which runs the virtual clock, as "clock").
// A clock's time in µs.
double clockUs(clockid_t clock) {
  timespec now{};
  if (::clock_gettime(clock, &now) != 0) return 0.0;
  return static_cast<double>(now.tv_sec) * 1.0e6 + static_cast<double>(now.tv_nsec) / 1.0e3;
}

// The CPU clock of a thread of this process by its id: the kernel's encoding
// of a per-thread scheduler clock (what pthread_getcpuclockid answers for
// a thread's handle, which the threads here do not hand out).
clockid_t threadCpuClock(pid_t tid) { return static_cast<clockid_t>((~static_cast<unsigned>(tid) << 3) | 6U); }

// Calls `take(name, tid, task folder)` for each thread of the process, by
// its name; the main thread, which runs the virtual clock, under a name of
// its own.
template <typename Take>
void forEachThread(Take take) {
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (!std::getline(comm, name)) continue;
    const std::string tid = task.path().filename().string();
    const bool main = tid == std::to_string(::getpid());
    take(main ? std::string("clock") : name, static_cast<pid_t>(std::stol(tid)), task.path());
  }
}

std::map<std::string, double> threadCpuUs() {
  std::map<std::string, double> used;
  forEachThread([&used](const std::string& name, pid_t tid, const std::filesystem::path&) {
    used[name] += clockUs(threadCpuClock(tid));
  });
  return used;
}

// The voluntary context switches of each thread of the process so far, by
// the same names: which threads hand over how often (a thread that ended
// meanwhile drops out of the breakdown, not out of the process's total
// below).
std::map<std::string, double> threadHandovers() {
  std::map<std::string, double> switches;
  forEachThread([&switches](const std::string& name, pid_t, const std::filesystem::path& task) {
    constexpr std::string_view kKey = "voluntary_ctxt_switches:";
    std::ifstream status(task / "status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.compare(0, kKey.size(), kKey) != 0) continue;
      switches[name] += std::stod(line.substr(kKey.size()));
      return;
    }
  });
  return switches;
}

// The context switches of all threads of the process so far, ended ones
// included (voluntary: a thread blocked; involuntary: the scheduler took the
// processor away).
std::pair<double, double> contextSwitches() {
  rusage u{};
  (void)::getrusage(RUSAGE_SELF, &u);
  return {static_cast<double>(u.ru_nvcsw), static_cast<double>(u.ru_nivcsw)};
}

void BM_ZigzagAt1300PerMinute(benchmark::State& state) {
  const char* osThreads = std::getenv("VYX_BENCH_OS_THREADS");
  const bool cooperative = osThreads == nullptr || std::string(osThreads) != "1";
  VirtualClock::setCooperativeThreads(cooperative);
  state.counters["cooperative"] = cooperative ? 1 : 0;
  for (auto _ : state) {
    CSewingRun run;
    run.start();
    const double speed = run.pressToFullSpeed();
    if (!run.inCombinationMode()) {
      state.SkipWithError("the sewing processor refused combination mode");
      run.end();
      return;
    }
    // Within a turn a second of the goal.
    if (speed < kSpeed - kSpeed / 60.0) {
      const std::string reason = speed <= 0.0 ? "the shaft does not turn steadily (last at " +
                                                    std::to_string(-speed) + " per minute)"
                                              : "the shaft settles at " + std::to_string(speed) +
                                                    " per minute, below " + std::to_string(kSpeed);
      state.SkipWithError(reason.c_str());
      run.end();
      return;
    }
    double totalUs = 0.0;
    double worstUs = 0.0;
    const std::uint64_t simulatedStart = VirtualClock::nowMs();
    const std::map<std::string, double> handoversBefore = threadHandovers();
    const std::map<std::string, double> cpuBefore = threadCpuUs();
    const double processBefore = clockUs(CLOCK_PROCESS_CPUTIME_ID);
    const auto switchesBefore = contextSwitches();
    int done = run.stitches();
    bool turning = true;
    for (int i = 0; i < kStitches && turning; ++i) {
      const auto begin = std::chrono::steady_clock::now();
      const int target = done + 1;
      // A turn at 1300 per minute takes 46 ms: a second without a stitch
      // means the shaft stopped.
      for (int tick = 0; tick < kTicksPerStitchAtMost && run.stitches() < target; ++tick) {
        VirtualClock::advance(10);
      }
      turning = run.stitches() >= target;
      done = run.stitches();
      const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
      totalUs += us;
      worstUs = std::max(worstUs, us);
    }
    if (!turning) {
      state.SkipWithError(("the shaft stopped after " + std::to_string(done) + " stitches").c_str());
      run.end();
      return;
    }
    const double simulatedUs = static_cast<double>(VirtualClock::nowMs() - simulatedStart) * 1000.0;
    // CPU time per stitch of the threads on the chain (the main thread runs
    // the virtual clock and waits for the others to come to rest).
    const std::map<std::string, double> cpuAfter = threadCpuUs();
    const double processAfter = clockUs(CLOCK_PROCESS_CPUTIME_ID);
    const auto switchesAfter = contextSwitches();
    const std::map<std::string, double> handoversAfter = threadHandovers();
    // The goal's figure: all the process's processor time a stitch, the
    // threads that ended during the run included.
    state.counters["cpu_us_per_stitch"] = (processAfter - processBefore) / kStitches;
    state.counters["handovers_per_stitch"] = (switchesAfter.first - switchesBefore.first) / kStitches;
    state.counters["switches_per_stitch_voluntary"] = (switchesAfter.first - switchesBefore.first) / kStitches;
    state.counters["switches_per_stitch_involuntary"] = (switchesAfter.second - switchesBefore.second) / kStitches;
    double otherUs = 0.0;
    for (const auto& [name, us] : cpuAfter) {
      const auto before = cpuBefore.find(name);
      const double perStitch = (us - (before == cpuBefore.end() ? 0.0 : before->second)) / kStitches;
      if (name == "UMS" || name == "SWC" || name == "NPX" || name == "FFY" || name == "PFE") {
        state.counters["cpu_us_per_stitch_" + name] = perStitch;
      } else if (name == "clock") {
        state.counters["cpu_us_per_stitch_clock"] = perStitch;
      } else {
        otherUs += perStitch;
      }
    }
    state.counters["cpu_us_per_stitch_others"] = otherUs;
    // Which threads the hand-overs are: each thread's own voluntary switches
    // a stitch, by its name (with cooperative threads only the clock's and
    // the native ones block in the kernel).
    for (const auto& [name, count] : handoversAfter) {
      const auto before = handoversBefore.find(name);
      const double perStitch = (count - (before == handoversBefore.end() ? 0.0 : before->second)) / kStitches;
      if (perStitch > 0.0) state.counters["handovers_per_stitch_" + name] = perStitch;
    }
    state.counters["mean_us_per_stitch"] = totalUs / kStitches;
    state.counters["worst_us_per_stitch"] = worstUs;
    state.counters["simulated_to_wall"] = simulatedUs / totalUs;
    state.counters["speed_per_minute"] = speed;
    // One stitch a turn: the stitches per simulated minute match the speed.
    state.counters["stitches_per_simulated_minute"] = kStitches * 60.0e6 / simulatedUs;
    run.end();
  }
  VirtualClock::setCooperativeThreads(false);
}
BENCHMARK(BM_ZigzagAt1300PerMinute)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

}  // namespace sewing_run_bench
