// The sewing window's build against one full redraw of the built window in
// the same run, on the factory's data set (its pictures and fonts) and a
// headless 480 x 272 display, on the UI's thread. The sub-application is
// made but not created, so the window's models are absent and every widget
// takes its own: the build makes, dresses and draws the whole tree as on the
// machine, without the sub-application's models behind it.
//
// Build: the window's tree built (every row, its look and its actions, the
// controls that show cards wired), put on the screen and drawn, then taken
// down and deleted by the kit.
// Redraw: the built window invalidated whole and drawn.
// PageChange: the page deck from the main sewing page to the stitch width
// page and back, each drawn, against one full redraw of the main sewing page.
// InformationPage: the main page deck from the main view to the information
// page and back, likewise.
//
// Counter per_redraw: how many full redraws one measured step costs; the
// goals: the build at most 5, a page change (one way) at most 2.
#include <benchmark/benchmark.h>

#include "ui/windows/sewing/win_sewing.h"
#include "window_screen.h"

namespace {

using SScreen = uibench::SWindowScreen<UICMirel1::CUIWinSewing>;

SScreen& screen() {
  static SScreen made;
  return made;
}

constexpr float kStitchWidthPage = 10.0f;
constexpr float kInformationPage = 1.0f;

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("InformationPage", [](benchmark::State& state) {
    screen().measureCardChange(
        state, [](SScreen& at) { return uibench::deckIn(uibench::firstCard(at.pages())); }, kInformationPage, 0.0f);
  })->UseRealTime()->Unit(benchmark::kMicrosecond);
  return uibench::windowBenchmarkMain(argc, argv, &screen, kStitchWidthPage, 0.0f);
}
