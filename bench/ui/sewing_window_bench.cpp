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
// Save: on the combination save page, its status strip from the save
// control to the hourglass (the save state 1, which a touch on the save
// control leads to while the entry is written), drawn; and from the stored
// state (2) to the main sewing page, which the strip's control shows by
// its own click at the next kit tick, drawn.
//
// Counter per_redraw: how many full redraws one measured step costs; the
// goals: the build at most 5, a page change (one way) at most 2, the
// hourglass at most 2 (hourglass_per_redraw; main_page_per_redraw beside
// it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "bench_program.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/windows/sewing/win_sewing.h"
#include "window_screen.h"

namespace sewing_window_bench {

namespace {

using SScreen = uibench::SWindowScreen<UICMirel1::CUIWinSewing>;

SScreen& screen() {
  static SScreen made;
  return made;
}

constexpr float kStitchWidthPage = 10.0f;
constexpr float kInformationPage = 1.0f;
constexpr float kCombinationSavePage = 16.0f;

// The strip of the combination save page: its last card deck.
UIF::CUIFCardDeck* saveStrip(SScreen& at) {
  UIF::CUIFCardDeck* strip = nullptr;
  peg::PegThing* page = at.pages()->getCard(static_cast<std::size_t>(kCombinationSavePage))->getWidget();
  for (peg::PegThing* c = page->first(); c != nullptr; c = c->next()) {
    if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(c)) strip = deck;
  }
  return strip;
}

void measureSave(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  SScreen& at = screen();
  at.run([&] {
    at.show();
    const double redraw = at.secondsPerRedraw();
    UIF::CUIFValueModel* pages = at.pages()->getValueModel();
    pages->setValue(kCombinationSavePage);
    UIF::CUIFValueModel* saved = saveStrip(at)->getValueModel();
    Clock::duration toHourglass{};
    Clock::duration toMainPage{};
    std::int64_t saves = 0;
    for (auto _ : state) {
      pages->setValue(kCombinationSavePage);
      saved->setValue(0.0f);
      at.draw();
      const auto t0 = Clock::now();
      saved->setValue(1.0f);
      at.draw();
      const auto t1 = Clock::now();
      saved->setValue(2.0f);
      at.kit->queue.timerTick();
      (void)at.kit->pm->execute();
      at.draw();
      toMainPage += Clock::now() - t1;
      toHourglass += t1 - t0;
      if (pages->getValue() != 0.0f) state.SkipWithError("the strip did not return to the main page");
      ++saves;
    }
    const auto perRedraw = [&](Clock::duration took) {
      return std::chrono::duration<double>(took).count() / static_cast<double>(saves) / redraw;
    };
    state.counters["hourglass_per_redraw"] = perRedraw(toHourglass);
    state.counters["main_page_per_redraw"] = perRedraw(toMainPage);
    state.counters["redraw_us"] = redraw * 1e6;
    at.takeDown();
  });
}

int benchmarkMain(int argc, char** argv) {
  benchmark::RegisterBenchmark("InformationPage", [](benchmark::State& state) {
    screen().measureCardChange(
        state, [](SScreen& at) { return uibench::deckIn(uibench::firstCard(at.pages())); }, kInformationPage, 0.0f);
  })->UseRealTime()->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Save", measureSave)->UseRealTime()->Unit(benchmark::kMicrosecond);
  return uibench::windowBenchmarkMain(argc, argv, &screen, kStitchWidthPage, 0.0f);
}

}  // namespace

VYX_BENCH_MAIN(benchmarkMain);

}  // namespace sewing_window_bench
