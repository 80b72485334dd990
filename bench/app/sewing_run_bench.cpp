// The whole system sewing on virtual time: the start-up series on the
// factory data (the sewing sets' speed limits lifted to the drive's maximum),
// a zigzag loaded in combination mode, the foot control pressed to full
// travel until the shaft turns steadily (the goal is the drive's maximum,
// 1,300 per minute; the counters say the speed reached), then 1,000 stitches.
// Each stitch's wall time covers everything the process does for it: the
// window edges, the stitch supply, stitch execution and the steppers.
// Reported: the mean and worst wall time per stitch (µs) and how much
// faster than the real machine the simulated one runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "app/sewing_screens.h"
#include "app/start_up_run.h"
#include "core/msgi/channel_fixture.h"
#include "emulator/pfei/item_messages.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "shaftcontrol/usc/upper_shaft_control_mgr.h"
#include "shaftcontrol/usci/upper_shaft_control_mgr.h"

namespace {

using oxf::VirtualClock;

constexpr int kStitches = 1000;
constexpr double kSpeed = 1300.0;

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

  // Up to speed on a long zigzag; the steady speed per minute (0 when the
  // machine does not sew).
  double pressToFullSpeed() {
    if (USCI::IUpperShaftControlMGR::getInstance() == nullptr) {
      USCI::IUpperShaftControlMGR::setInstance(new USC::CUpperShaftControlMGR());
    }
    runEntry();
    owner_ = std::make_unique<vyxtest::CWorkOwner>("BENCH", 12);
    THM::CThreadMgr::instance().registerThreadOwner(owner_.get());
    runner_ = std::make_unique<vyxtest::CRunner>(owner_->getThread());
    runner_->run([this] { counter_ = std::make_unique<CStitchCounter>(); });
    // The speed slider at its top: the pedal alone sets the speed.
    item("aiSsuSlider", 255);
    VirtualClock::advance(500);
    (void)apptest::enterCombinationMode();
    apptest::loadCombination(apptest::zigzagCombination(2 * kStitches));
    item("FootControlSensor", 1.0);
    // Up to speed: the measured speed has stayed put for a second.
    std::int64_t last = -1;
    int steady = 0;
    for (int tick = 0; tick < 1000 && steady < 100; ++tick) {
      VirtualClock::advance(10);
      const std::int64_t speed = PARI::getLastPublishedLong(PARI::VYX_CURRENT_SPEED).value_or(0);
      steady = speed == last && speed > 0 ? steady + 1 : 0;
      last = speed;
    }
    return steady >= 100 ? static_cast<double>(last) : 0.0;
  }
  int stitches() { return counter_->stitches(); }

 protected:
  // The sewing sets' maximum speed and speed limit at the drive's maximum.
  void adjustDataRoot(vyxtest::CDataRoot& root) override {
    const std::string name = "SWC/SwcParameters1.xml";
    std::string text = root.read(name);
    for (const char* id : {"<ID>1 </ID>", "<ID>307 </ID>"}) {
      const std::size_t at = text.find(id);
      const std::size_t def = text.find("<Def>", at);
      const std::size_t close = text.find("</Def>", def);
      if (at == std::string::npos || def == std::string::npos || close == std::string::npos) continue;
      text.replace(def, close - def, "<Def>1300 ");
    }
    root.write(name, text);
  }

 private:
  void item(const char* id, double value) {
    runner_->run([&] { (void)counter_->CMsgPFEChangeItemValueSender::send(id, value); });
  }

  std::unique_ptr<vyxtest::CWorkOwner> owner_;
  std::unique_ptr<vyxtest::CRunner> runner_;
  std::unique_ptr<CStitchCounter> counter_;
};

void BM_ZigzagAt1300PerMinute(benchmark::State& state) {
  for (auto _ : state) {
    CSewingRun run;
    run.start();
    const double speed = run.pressToFullSpeed();
    if (speed <= 0.0) {
      state.SkipWithError("the shaft does not turn steadily");
      run.end();
      return;
    }
    double totalUs = 0.0;
    double worstUs = 0.0;
    const std::uint64_t simulatedStart = VirtualClock::nowMs();
    int done = run.stitches();
    for (int i = 0; i < kStitches; ++i) {
      const auto begin = std::chrono::steady_clock::now();
      const int target = done + 1;
      while (run.stitches() < target) VirtualClock::advance(10);
      done = run.stitches();
      const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
      totalUs += us;
      worstUs = std::max(worstUs, us);
    }
    const double simulatedUs = static_cast<double>(VirtualClock::nowMs() - simulatedStart) * 1000.0;
    state.counters["mean_us_per_stitch"] = totalUs / kStitches;
    state.counters["worst_us_per_stitch"] = worstUs;
    state.counters["simulated_to_wall"] = simulatedUs / totalUs;
    // The speed the shaft settled at; the goal asks for the drive's maximum.
    state.counters["speed_per_minute"] = speed;
    state.counters["goal_speed_per_minute"] = kSpeed;
    run.end();
  }
}
BENCHMARK(BM_ZigzagAt1300PerMinute)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
