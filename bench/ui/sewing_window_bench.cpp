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
//
// Counter per_redraw: how many full redraws one measured step costs; the
// goal for the build is at most 5, for the page change at most 2.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "factory_screen.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/widget.h"
#include "ui/sewing/uicsew/sew_app.h"
#include "ui/windows/sewing/win_sewing.h"

namespace {

using Clock = std::chrono::steady_clock;

// The factory's screen and the window over its sub-application, made on the
// UI's thread and gone there again.
struct SScreen : uibench::SFactoryScreen {
  SScreen() {
    run([this] {
      app = std::make_unique<UICSew::CUICSewApp>();
      window = std::make_unique<UICMirel1::CUIWinSewing>(app.get());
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
    UIF::CUIFWidget::flushRedraw();
    benchmark::DoNotOptimize(kit->display.shown().data());
  }
  // The tree taken down and deleted (UI thread).
  void takeDown() {
    window->destroyWidgets();
    (void)kit->pm->execute();
  }

  std::unique_ptr<UICSew::CUICSewApp> app;
  std::unique_ptr<UICMirel1::CUIWinSewing> window;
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

// The first kit child of the thing that is a card deck, and its first card.
UIF::CUIFCardDeck* deckIn(peg::PegThing* thing) {
  for (peg::PegThing* c = thing != nullptr ? thing->first() : nullptr; c != nullptr; c = c->next()) {
    if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(c)) return deck;
  }
  return nullptr;
}
UIF::CUIFWidget* firstCard(UIF::CUIFCardDeck* deck) {
  return deck != nullptr && deck->getCardCount() > 0 ? deck->getCard(0)->getWidget() : nullptr;
}

void PageChange(benchmark::State& state) {
  constexpr float kStitchWidthPage = 10.0f;
  screen().run([&] {
    screen().show();
    // The page deck under the root deck's and the tutorial deck's first
    // cards.
    UIF::CUIFCardDeck* pages = deckIn(firstCard(deckIn(firstCard(deckIn(screen().window->getRootWidget())))));
    if (pages == nullptr) {
      state.SkipWithError("no page deck");
      screen().takeDown();
      return;
    }
    const double redraw = secondsPerRedraw();
    double seconds = 0.0;
    for (auto _ : state) {
      pages->getValueModel()->setValue(0.0f);
      UIF::CUIFWidget::flushRedraw();
      const auto t0 = Clock::now();
      pages->getValueModel()->setValue(kStitchWidthPage);
      UIF::CUIFWidget::flushRedraw();
      benchmark::DoNotOptimize(screen().kit->display.shown().data());
      seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    pegbench::reportPerRedraw(state, seconds, redraw);
    screen().takeDown();
  });
}

BENCHMARK(Build)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Redraw)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(PageChange)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
