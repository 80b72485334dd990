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
// page, drawn (each change timed alone; the way back is not measured),
// against one full redraw of the main sewing page.
// InformationPage: the main page deck from the main view to the information
// page, drawn, timed alike.
//
// Counter per_redraw: how many full redraws one measured step costs; the
// goal for the build is at most 5, for a page change at most 2.
#include <benchmark/benchmark.h>

#include <chrono>

#include "ui/windows/sewing/win_sewing.h"
#include "window_screen.h"

namespace {

using Clock = std::chrono::steady_clock;
using SScreen = uibench::SWindowScreen<UICMirel1::CUIWinSewing>;

SScreen& screen() {
  static SScreen made;
  return made;
}

void Build(benchmark::State& state) { screen().measureBuild(state); }

void Redraw(benchmark::State& state) { screen().measureRedraw(state); }

// The deck from its first card to the card, drawn, each change timed alone
// (the way back is not measured), against one full redraw of the screen.
void measureChange(benchmark::State& state, UIF::CUIFCardDeck* (*deckOf)(SScreen&), float card) {
  screen().run([&] {
    screen().show();
    UIF::CUIFCardDeck* deck = deckOf(screen());
    if (deck == nullptr) {
      state.SkipWithError("no deck");
      screen().takeDown();
      return;
    }
    const double redraw = screen().secondsPerRedraw();
    double seconds = 0.0;
    for (auto _ : state) {
      deck->getValueModel()->setValue(0.0f);
      UIF::CUIFWidget::flushRedraw();
      const auto t0 = Clock::now();
      deck->getValueModel()->setValue(card);
      UIF::CUIFWidget::flushRedraw();
      benchmark::DoNotOptimize(screen().kit->display.shown().data());
      seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    pegbench::reportPerRedraw(state, seconds, redraw);
    screen().takeDown();
  });
}

void PageChange(benchmark::State& state) {
  constexpr float kStitchWidthPage = 10.0f;
  measureChange(state, [](SScreen& at) { return at.pages(); }, kStitchWidthPage);
}

void InformationPage(benchmark::State& state) {
  constexpr float kInformationPage = 1.0f;
  measureChange(
      state, [](SScreen& at) { return uibench::deckIn(uibench::firstCard(at.pages())); }, kInformationPage);
}

BENCHMARK(Build)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Redraw)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(PageChange)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(InformationPage)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
