// A generated window over its sub-application (the sewing one unless the
// benchmark names another) on the factory's screen, for the window
// benchmarks: the screen and the window made on the UI's
// thread and gone there again, the tree built, drawn and taken down, the
// page deck found, and the build and the redraw each measured against one
// full redraw of the built window in the same run. The sub-application is
// made but not created, so the window's models are absent and every widget
// takes its own.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "factory_screen.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/widget.h"
#include "ui/sewing/uicsew/sew_app.h"

namespace uibench {

// The first kit child of the thing that is a card deck, and a deck's first
// card.
inline UIF::CUIFCardDeck* deckIn(peg::PegThing* thing) {
  for (peg::PegThing* c = thing != nullptr ? thing->first() : nullptr; c != nullptr; c = c->next()) {
    if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(c)) return deck;
  }
  return nullptr;
}
inline UIF::CUIFWidget* firstCard(UIF::CUIFCardDeck* deck) {
  return deck != nullptr && deck->getCardCount() > 0 ? deck->getCard(0)->getWidget() : nullptr;
}

template <class TWindow, class TApp = UICSew::CUICSewApp>
struct SWindowScreen : SFactoryScreen {
  SWindowScreen() {
    run([this] {
      app = std::make_unique<TApp>();
      window = std::make_unique<TWindow>(app.get());
    });
  }
  ~SWindowScreen() {
    run([this] {
      window.reset();
      app.reset();
    });
  }
  // The tree built and drawn (UI thread).
  void show() {
    window->createWidgets(kit->pm.get());
    draw();
  }
  void draw() {
    UIF::CUIFWidget::flushRedraw();
    benchmark::DoNotOptimize(kit->display.shown().data());
  }
  // The tree taken down and deleted (UI thread).
  void takeDown() {
    window->close();
    (void)kit->pm->execute();
  }
  // The page deck under the root deck's and the tutorial deck's first cards.
  UIF::CUIFCardDeck* pages() { return deckIn(firstCard(deckIn(firstCard(deckIn(window->getRootWidget()))))); }
  // The seconds of one full redraw of what the screen shows, timed over many.
  double secondsPerRedraw() { return pegbench::secondsPerRedraw(*kit, 100); }

  // The tree built, drawn and taken down, per full redraw.
  void measureBuild(benchmark::State& state) {
    run([&] {
      show();
      const double redraw = secondsPerRedraw();
      takeDown();
      const auto t0 = Clock::now();
      for (auto _ : state) {
        show();
        takeDown();
      }
      pegbench::reportPerRedraw(state, seconds(t0), redraw);
    });
  }
  // A deck of the window sent to one card and back, each drawn, per full
  // redraw of one change (one way).
  void measureCardChange(benchmark::State& state, UIF::CUIFCardDeck* (*deckOf)(SWindowScreen&), float there,
                         float back) {
    run([&] {
      show();
      const double redraw = secondsPerRedraw();
      UIF::CUIFValueModel* cards = deckOf(*this)->getValueModel();
      const auto t0 = Clock::now();
      std::int64_t changes = 0;
      for (auto _ : state) {
        for (const float card : {there, back}) {
          cards->setValue(card);
          draw();
          ++changes;
        }
      }
      state.counters["per_redraw"] = seconds(t0) / static_cast<double>(changes) / redraw;
      state.counters["redraw_us"] = redraw * 1e6;
      takeDown();
    });
  }
  // The page deck likewise.
  void measurePageChange(benchmark::State& state, float there, float back) {
    measureCardChange(state, [](SWindowScreen& at) { return at.pages(); }, there, back);
  }
  // The built window invalidated whole and drawn, per full redraw.
  void measureRedraw(benchmark::State& state) {
    run([&] {
      show();
      const double redraw = secondsPerRedraw();
      const auto t0 = Clock::now();
      for (auto _ : state) {
        kit->pm->invalidate();
        kit->pm->draw();
        benchmark::DoNotOptimize(kit->display.shown().data());
      }
      pegbench::reportPerRedraw(state, seconds(t0), redraw);
      takeDown();
    });
  }

  std::unique_ptr<TApp> app;
  std::unique_ptr<TWindow> window;

 private:
  using Clock = std::chrono::steady_clock;
  static double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
  }
};

// The three benchmarks of a window's screen (made once, on first use):
// Build, PageChange (to the page and back) and Redraw, run as the program's
// main.
// `deckOf` names the deck of the page change where it is not the page deck.
template <class TScreen>
int windowBenchmarkMain(int argc, char** argv, TScreen& (*screen)(), float there, float back,
                        UIF::CUIFCardDeck* (*deckOf)(TScreen&) = nullptr) {
  benchmark::RegisterBenchmark("Build", [screen](benchmark::State& state) { screen().measureBuild(state); })
      ->UseRealTime()
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("PageChange", [screen, there, back, deckOf](benchmark::State& state) {
    if (deckOf != nullptr) {
      screen().measureCardChange(state, deckOf, there, back);
    } else {
      screen().measurePageChange(state, there, back);
    }
  })->UseRealTime()->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Redraw", [screen](benchmark::State& state) { screen().measureRedraw(state); })
      ->UseRealTime()
      ->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace uibench
