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
#include <memory>

#include "factory_screen.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/widget.h"
#include "ui/sewing/uicsew/sew_app.h"
#include "ui/windows/stitchregulator/win_klv.h"

namespace {

using Clock = std::chrono::steady_clock;

UIF::CUIFCardDeck* deckIn(peg::PegThing* thing) {
  for (peg::PegThing* c = thing != nullptr ? thing->first() : nullptr; c != nullptr; c = c->next()) {
    if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(c)) return deck;
  }
  return nullptr;
}
UIF::CUIFWidget* firstCard(UIF::CUIFCardDeck* deck) {
  return deck != nullptr && deck->getCardCount() > 0 ? deck->getCard(0)->getWidget() : nullptr;
}

// The factory's screen and the window over its sub-application, made on the
// UI's thread and gone there again.
struct SScreen : uibench::SFactoryScreen {
  SScreen() {
    run([this] {
      app = std::make_unique<UICSew::CUICSewApp>();
      window = std::make_unique<UICMirel1::CUIWinKLV>(app.get());
    });
  }
  ~SScreen() {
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
    window->destroyWidgets();
    (void)kit->pm->execute();
  }
  // The page deck under the root deck's and the tutorial deck's first cards.
  UIF::CUIFCardDeck* pages() { return deckIn(firstCard(deckIn(firstCard(deckIn(window->getRootWidget()))))); }

  std::unique_ptr<UICSew::CUICSewApp> app;
  std::unique_ptr<UICMirel1::CUIWinKLV> window;
};

SScreen& screen() {
  static SScreen made;
  return made;
}

// The seconds of one full redraw of what the screen shows, timed over many.
double secondsPerRedraw() { return pegbench::secondsPerRedraw(*screen().kit, 100); }

void Build(benchmark::State& state) {
  screen().run([&] {
    screen().show();
    const double redraw = secondsPerRedraw();
    screen().takeDown();
    const auto t0 = Clock::now();
    for (auto _ : state) {
      screen().show();
      screen().takeDown();
    }
    pegbench::reportPerRedraw(state, std::chrono::duration<double>(Clock::now() - t0).count(), redraw);
  });
}

void PageChange(benchmark::State& state) {
  screen().run([&] {
    screen().show();
    const double redraw = secondsPerRedraw();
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

void Redraw(benchmark::State& state) {
  screen().run([&] {
    screen().show();
    const double redraw = secondsPerRedraw();
    const auto t0 = Clock::now();
    for (auto _ : state) {
      screen().kit->pm->invalidate();
      screen().kit->pm->draw();
      benchmark::DoNotOptimize(screen().kit->display.shown().data());
    }
    pegbench::reportPerRedraw(state, std::chrono::duration<double>(Clock::now() - t0).count(), redraw);
    screen().takeDown();
  });
}

BENCHMARK(Build)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(PageChange)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Redraw)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
