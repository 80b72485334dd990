// A service test page of the whole system: the start-up with the Ctrl key
// held into Service on the factory data, the screen on the headless
// display, the motors menu shown. Measured, in wall time, side by side in
// the same run:
//   - entering a test page: from the touch on the motors menu's "a" (the
//     finger down and up at the screen's input) until the machine control
//     reports the stitch-width motor's sub mode and the window has drawn its
//     page; the sub mode goes from the window's action through the machine
//     control and back to the window, with virtual time let pass in steps of
//     10 ms until then; the way back (the page's end button, the 150 ms
//     return) is not measured;
//   - one full redraw of the unchanged page.
// Reported: both means (ms) and their ratio, which is what is held (the goal
// is at most 3).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>

#include "app/sewing_screen_run.h"
#include "screen_run.h"
#include "machine/maci/msg_mac_system_mode_changed.h"
#include "support/environment_kept.h"
#include "ui/framework/uif/widget.h"

namespace service_test_page_bench {

namespace {

using benchapp::Clock;
using benchapp::msSince;
using oxf::VirtualClock;

constexpr int kEntries = 8;
constexpr int kRedraws = 16;
constexpr std::int32_t kService = 2;
constexpr std::int32_t kIdle = 1;
constexpr std::int32_t kStitchWidthMotor = 71;
constexpr peg::PegPoint kMotorsButton{240, 123};
constexpr peg::PegPoint kStitchWidthLetter{112, 138};
constexpr peg::PegPoint kEndButton{440, 248};

class CPageRun final : public benchapp::TScreenBenchRun<apptest::CSewingScreenRun> {
 public:
  void start() {
    MACI::detail::resetLastSystemMode();
    ctrlHeld_ = std::make_unique<vyxtest::CEnvironmentKept>();
    ctrlHeld_->set("VYX_CTRL_HELD", "1");
    TScreenBenchRun::start();
  }
  void end() {
    TScreenBenchRun::end();
    ctrlHeld_.reset();
    MACI::detail::resetLastSystemMode();
  }

  // Up to the motors menu; false when Service/Idle was not reached.
  bool prepare() {
    runEntry();
    if (!passUntil(2000, [] { return systemMode() == std::make_pair(kService, kIdle); })) return false;
    VirtualClock::advance(500);
    touch(kMotorsButton);
    return systemMode() == std::make_pair(kService, kIdle);
  }

  // The letter touched, until the page's sub mode is reported and drawn;
  // then the end button and the return to the menu (not timed). Negative
  // when the page's sub mode did not come.
  double pageEntryMs() {
    peg::PegHeadlessDisplay* screen = display();
    if (screen == nullptr) return -1.0;
    const Clock::time_point start = Clock::now();
    for (const auto kind : {peg::PegDisplayEvent::eButtonDown, peg::PegDisplayEvent::eButtonUp}) {
      peg::PegDisplayEvent event;
      event.kind = kind;
      event.point = onDisplay(kStitchWidthLetter);
      screen->inject(event);
    }
    VirtualClock::drain();
    bool entered = false;
    for (int step = 0; step < 100 && !entered; ++step) {
      VirtualClock::advance(10);
      entered = systemMode() == std::make_pair(kService, kStitchWidthMotor);
    }
    onWindowThread([] { UIF::CUIFWidget::flushRedraw(); });
    const double ms = msSince(start);
    touch(kEndButton);
    VirtualClock::advance(300);
    return entered && systemMode() == std::make_pair(kService, kIdle) ? ms : -1.0;
  }

 private:
  std::unique_ptr<vyxtest::CEnvironmentKept> ctrlHeld_;
};

void BM_TestPageEntryBesideAFullRedraw(benchmark::State& state) {
  for (auto _ : state) {
    CPageRun run;
    run.start();
    if (!run.prepare()) return run.skip(state, "the motors menu of Service was not reached");
    const double entry = benchapp::meanMs(kEntries, [&](int) { return run.pageEntryMs(); });
    if (entry < 0.0) return run.skip(state, "the stitch-width motor's page did not come, or did not end");
    const double redraw = run.meanRedrawMs(kRedraws);
    run.end();
    benchapp::countBesideRedraw(state, "page_entry_ms", entry, redraw);
  }
}
BENCHMARK(BM_TestPageEntryBesideAFullRedraw)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

}  // namespace service_test_page_bench
