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

#include "bench_program.h"
#include "ui/windows/stitchregulator/win_klv.h"
#include "window_screen.h"

namespace klv_window_bench {

namespace {

using SScreen = uibench::SWindowScreen<UICMirel1::CUIWinKLV>;

SScreen& screen() {
  static SScreen made;
  return made;
}

int benchmarkMain(int argc, char** argv) { return uibench::windowBenchmarkMain(argc, argv, &screen, 1.0f, 0.0f); }

}  // namespace

VYX_BENCH_MAIN(benchmarkMain);

}  // namespace klv_window_bench
