// The main sewing page of the whole system: the start-up into Sewing on the
// factory data, the screen on the headless display, the practical patterns
// shown. Measured, in wall time, side by side in the same run on the window
// thread:
//   - a category change: the selection by number opened through the stitch
//     category (its tab background, the keypad in place of the grid) and
//     drawn where it changed; the way back to the practical patterns is not
//     measured;
//   - one full redraw of the unchanged page.
// Reported: both means (ms) and their ratio, which is what is held (the goal
// is at most 2).
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/sewing_screen_run.h"
#include "screen_run.h"
#include "ui/framework/uif/widget.h"
#include "ui/sewing/uicsew/sew_control_models.h"

namespace sewing_page_bench {

namespace {

using benchapp::Clock;
using benchapp::msSince;

constexpr int kChanges = 16;
constexpr int kRedraws = 16;
constexpr float kByNumber = 14.0f;
// The pattern selection type of the keypad.
constexpr std::int32_t kKeypad = 4;

class CPageRun final : public benchapp::TScreenBenchRun<apptest::CSewingScreenRun> {
 public:

  bool prepare() {
    startAtTheSewingScreen();
    return sewingWindow() != nullptr && control() != nullptr;
  }

  // The selection by number opened and drawn; then the category before it
  // again, drawn (not timed). Negative when the keypad did not open.
  double categoryChangeMs() {
    double ms = 0.0;
    UICSew::CUICSewControl::CModelStitchCategory* category = control()->getModelStitchCategory();
    onWindowThread([&] {
      const Clock::time_point start = Clock::now();
      category->setValue(kByNumber);
      UIF::CUIFWidget::flushRedraw();
      ms = msSince(start);
      if (control()->getSelectionType() != kKeypad) ms = -1.0;
      // A second selection by number goes back to the category before it.
      category->setValue(kByNumber);
      UIF::CUIFWidget::flushRedraw();
    });
    return ms;
  }
};

void BM_CategoryChangeBesideAFullRedraw(benchmark::State& state) {
  for (auto _ : state) {
    CPageRun run;
    run.start();
    if (!run.prepare()) return run.skip(state, "the sewing screen was not reached");
    const double change = benchapp::meanMs(kChanges, [&](int) { return run.categoryChangeMs(); });
    if (change < 0.0) return run.skip(state, "the selection by number did not open");
    const double redraw = run.meanRedrawMs(kRedraws);
    run.end();
    benchapp::countBesideRedraw(state, "category_change_ms", change, redraw);
  }
}
BENCHMARK(BM_CategoryChangeBesideAFullRedraw)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

}  // namespace sewing_page_bench
