// Touches the sewing screen takes a second, in the whole system on virtual
// time: the start-up into Sewing on the factory data, the screen on the
// headless display. A burst of clicks reaches the screen's input while the
// window thread is busy, as a fast hand or script would bring them, and the
// wall time is taken from the moment the thread is free until the machine
// has taken every one (each a pointing state through the machine and a kit
// message on the screen; what found no room held back and taken later,
// none dropped). Two places are touched: the screen's background, where a
// touch costs only its way in, and the stitch width key of the left panel,
// where the first click opens a page and the others land on what that page
// shows there. Beside it,
// in the same run, one full redraw of the screen: reported are the touches
// a second and how many touches the screen takes in the time of one full
// redraw, which is what is held.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "app/sewing_screen_run.h"
#include "machine/pdci/msg_pdc_pointing_state_changed.h"
#include "screen_run.h"
#include "ui/framework/uuiwin32/win_msg_adapter.h"

namespace touch_rate_bench {

namespace {

using benchapp::Clock;
using benchapp::msSince;
using oxf::VirtualClock;

constexpr int kBurst = 200;
constexpr int kRedraws = 8;

class CScreenRun final : public benchapp::TScreenBenchRun<apptest::CSewingScreenRun> {
 public:
  bool prepare() {
    startAtTheSewingScreen();
    return sewingWindow() != nullptr && display() != nullptr;
  }
  // The wall time the screen takes for a burst of clicks at the point;
  // negative when one of them was dropped or is still held back.
  double burstMs(const peg::PegPoint& at) {
    peg::PegHeadlessDisplay* screen = display();
    const std::uint64_t touchesDropped = PDCI::CMsgPDCPointingStateChanged::inputGate().getDrops().getDroppedCount();
    const std::uint64_t windowDropped = UUIWin32::CWinMsgAdapter::windowDrops().getDroppedCount();
    // The window thread itself hands them to the screen's input, and finds
    // them all at once when it waits for input again.
    onWindowThread([] {});
    Clock::time_point start;
    window_->run([&] {
      for (int i = 0; i < kBurst; ++i) {
        for (const auto kind : {peg::PegDisplayEvent::eButtonDown, peg::PegDisplayEvent::eButtonUp}) {
          peg::PegDisplayEvent event;
          event.kind = kind;
          event.point = onDisplay(at);
          screen->inject(event);
        }
      }
      start = Clock::now();
    });
    const double ms = msSince(start);
    std::size_t held = 0;
    onWindowThread([&held] { held = UUIWin32::CWinMsgAdapter::current()->heldCount(); });
    const bool whole = held == 0 &&
                       PDCI::CMsgPDCPointingStateChanged::inputGate().getDrops().getDroppedCount() == touchesDropped &&
                       UUIWin32::CWinMsgAdapter::windowDrops().getDroppedCount() == windowDropped;
    VirtualClock::advance(500);
    return whole ? ms : -1.0;
  }
};

void report(benchmark::State& state, double burstMs, double redrawMs) {
  const double perSecond = burstMs > 0.0 ? kBurst * 1000.0 / burstMs : 0.0;
  state.counters["touches_per_second"] = perSecond;
  state.counters["full_redraw_ms"] = redrawMs;
  state.counters["touches_per_redraw"] = perSecond * redrawMs / 1000.0;
}

void touchesBesideAFullRedraw(benchmark::State& state, const peg::PegPoint& at) {
  for (auto _ : state) {
    CScreenRun run;
    run.start();
    if (!run.prepare()) return run.skip(state, "the sewing screen was not reached");
    const double burst = run.burstMs(at);
    if (burst < 0.0) return run.skip(state, "a touch of the burst was dropped or is still held back");
    const double redraw = run.meanRedrawMs(kRedraws);
    run.end();
    report(state, burst, redraw);
  }
}

void BM_TouchesOnTheBackgroundBesideAFullRedraw(benchmark::State& state) {
  touchesBesideAFullRedraw(state, peg::PegPoint{300, 260});
}
BENCHMARK(BM_TouchesOnTheBackgroundBesideAFullRedraw)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TouchesOnTheStitchWidthKeyBesideAFullRedraw(benchmark::State& state) {
  touchesBesideAFullRedraw(state, peg::PegPoint{121, 27});
}
BENCHMARK(BM_TouchesOnTheStitchWidthKeyBesideAFullRedraw)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

}  // namespace touch_rate_bench
