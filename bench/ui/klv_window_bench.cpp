// The stitch-regulator window's build and a page change, each against one
// full redraw of the built window in the same run, on the factory's data
// set (its pictures and fonts) and a headless 480 x 272 display, on the UI's
// thread. The sub-application is made but not created, so the window's
// models are absent and every widget takes its own: the build makes,
// dresses and draws the whole tree as on the machine, with a new picture
// provider for every picture of every widget.
//
// Build: the window's tree built (every row, its look and its actions, the
// controls that show cards wired), put on the screen and drawn, then taken
// down and deleted by the kit.
// PageChange: the page deck from the main page to the thread tension page
// and back, each drawn.
// Redraw: the built window invalidated whole and drawn.
//
// Counter per_redraw: how many full redraws one measured step costs; the
// goals: the build at most 5, a page change (one way) at most 2.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "ui/windows/stitchregulator/win_klv.h"
#include "window_screen.h"

namespace {

using Clock = std::chrono::steady_clock;
using SScreen = uibench::SWindowScreen<UICMirel1::CUIWinKLV>;

SScreen& screen() {
  static SScreen made;
  return made;
}

void Build(benchmark::State& state) { screen().measureBuild(state); }

void PageChange(benchmark::State& state) {
  screen().run([&] {
    screen().show();
    const double redraw = screen().secondsPerRedraw();
    UIF::CUIFValueModel* pages = screen().pages()->getValueModel();
    const auto t0 = Clock::now();
    std::int64_t changes = 0;
    for (auto _ : state) {
      for (const float page : {1.0f, 0.0f}) {
        pages->setValue(page);
        screen().draw();
        ++changes;
      }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    // Per page change, one way.
    state.counters["per_redraw"] = seconds / static_cast<double>(changes) / redraw;
    state.counters["redraw_us"] = redraw * 1e6;
    screen().takeDown();
  });
}

void Redraw(benchmark::State& state) { screen().measureRedraw(state); }

BENCHMARK(Build)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(PageChange)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Redraw)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
