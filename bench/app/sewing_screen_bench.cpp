// The sewing screen of the whole system on virtual time: the start-up into
// Sewing on the factory data, the screen on the headless display, the
// combination mode switched on by a touch. Measured, in wall time, side by
// side in the same run:
//   - a touch on a pattern key until the next frame the screen shows with
//     the new combination (the touch through the screen's input, the
//     catalog, the pattern control, the bus, the sewing controller's
//     insertion and snapshot, and the screen's redraw);
//   - one full redraw of the unchanged screen, on the window thread.
// Reported: both means (ms) and their ratio, which is what is held.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/sewing_screen_run.h"
#include "ui/sewing/uicsew/stitch_snapshot_combination.h"

namespace {

using Clock = std::chrono::steady_clock;
using oxf::VirtualClock;

constexpr int kTouches = 8;
constexpr int kRedraws = 8;
// Virtual time allowed for one touch to show (the snapshot period is 333 ms).
constexpr int kStepMs = 10;
constexpr int kStepsAtMost = 200;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class CScreenRun final : public apptest::CSewingScreenRun {
 public:
  void start() { SetUp(); }
  void end() {
    if (entry_ && !entry_->ended()) {
      window_.reset();
      stopRun();
    }
    TearDown();
  }
  void TestBody() override {}

  // Up to the sewing screen in combination mode; false when it is not
  // reached.
  bool prepare() {
    startAtTheSewingScreen();
    if (sewingWindow() == nullptr) return false;
    touch(kModeSwitch);
    letPeriodsPass(2);
    return control()->getState() == UICSew::CUICSewControl::EState::eSelectOrRemovePattern;
  }

  // The wall time from a touch on the zigzag's key to the first frame shown
  // whose combination strip differs from the one before the touch, once the
  // screen's preview holds one pattern more; negative when that never
  // happens.
  double touchToFrameMs() {
    const std::size_t before = patternsShown();
    const std::vector<std::uint32_t> stripBefore = stripPixels();
    peg::PegHeadlessDisplay* screen = display();
    int presents = screen->presentCount();
    const Clock::time_point start = Clock::now();
    for (const auto kind : {peg::PegDisplayEvent::eButtonDown, peg::PegDisplayEvent::eButtonUp}) {
      peg::PegDisplayEvent event;
      event.kind = kind;
      event.point = keyCentre(1);
      screen->inject(event);
      VirtualClock::drain();
    }
    for (int step = 0; step < kStepsAtMost; ++step) {
      if (screen->presentCount() != presents) {
        presents = screen->presentCount();
        if (patternsShown() > before && stripPixels() != stripBefore) return msSince(start);
      }
      VirtualClock::advance(kStepMs);
    }
    return -1.0;
  }

  // The wall time of one full redraw of the screen as it stands.
  double fullRedrawMs() {
    double ms = 0.0;
    onWindowThread([&ms] {
      peg::PegThing* root = peg::PegThing::presentation();
      const Clock::time_point start = Clock::now();
      root->invalidate(root->real());
      root->draw();
      ms = msSince(start);
    });
    return ms;
  }

 private:
  std::vector<std::uint32_t> stripPixels() {
    std::vector<std::uint32_t> pixels;
    peg::PegHeadlessDisplay* screen = display();
    onWindowThread([&] {
      const peg::PegRect at = widgetAt(kStrip)->real();
      for (int y = at.top; y <= at.bottom; ++y) {
        for (int x = at.left; x <= at.right; ++x) pixels.push_back(screen->shownAt(x, y));
      }
    });
    return pixels;
  }
  std::size_t patternsShown() {
    std::size_t n = 0;
    onWindowThread([&] { n = control()->getCombinationPreview()->getPatterns().size(); });
    return n;
  }
};

void BM_PatternKeyTouchToFrameBesideAFullRedraw(benchmark::State& state) {
  for (auto _ : state) {
    CScreenRun run;
    run.start();
    if (!run.prepare()) {
      state.SkipWithError("the sewing screen in combination mode was not reached");
      run.end();
      return;
    }
    double touches = 0.0;
    double redraws = 0.0;
    for (int i = 0; i < kTouches; ++i) {
      const double ms = run.touchToFrameMs();
      if (ms < 0.0) {
        state.SkipWithError("a touched key's pattern never reached the screen");
        run.end();
        return;
      }
      touches += ms;
    }
    for (int i = 0; i < kRedraws; ++i) redraws += run.fullRedrawMs();
    run.end();
    const double touch = touches / kTouches;
    const double redraw = redraws / kRedraws;
    state.counters["touch_to_frame_ms"] = touch;
    state.counters["full_redraw_ms"] = redraw;
    state.counters["ratio"] = redraw > 0.0 ? touch / redraw : 0.0;
  }
}
BENCHMARK(BM_PatternKeyTouchToFrameBesideAFullRedraw)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
