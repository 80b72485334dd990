// The emulator's front panel on a headless 1020 x 735 display on the UI's
// thread, with the factory's fonts and the panel's compiled-in pictures:
// each step against one full redraw of the built panel in the same run.
//
// Build: the panel's tree built (every row with its look, model and
// actions), put on the screen and drawn (its pictures decoded, each state's
// provider its own), then taken off and deleted.
// CardChange: the card deck from the help card to the embroidery card (its
// eight hoop cards) and back, each drawn, per change (one way).
// Redraw: the built panel invalidated whole and drawn.
//
// Counter per_redraw: how many full redraws of the panel one step costs;
// goal: a card change within 2. Measured in the RelWithDebInfo build
// pinned to 4 cores of the shared machine (the panel's redraw 2.46 ms): a
// card change 0.16, the build 7.9 (its pictures decoded anew by each
// build's providers; 19.6 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench_program.h"
#include "factory_screen.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/widget.h"
#include "ui/service/uicsim/sim_application.h"
#include "ui/service/uicsimmirel2/sim_panel_rows.h"
#include "ui/service/uicsimmirel2/win_simulation.h"

namespace sim_panel_bench {

namespace {

using pegbench::Clock;
using UICSimMirel2::CUIWinSimulation;

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

struct SPanel : uibench::SFactoryScreen {
  SPanel() {
    run([this] {
      kit.reset();
      kit = std::make_unique<pegbench::Kit>(UICSimMirel2::kPanelWidth, UICSimMirel2::kPanelHeight);
      app = std::make_unique<UICSim::CUISimulation>();
      (void)app->create();
    });
  }
  ~SPanel() {
    run([this] {
      takeDown();
      app->terminateChildren();
      app.reset();
    });
  }
  // A new panel built into the screen and drawn (UI thread).
  void show() {
    window = std::make_unique<CUIWinSimulation>(app.get());
    window->update();
    UIF::CUIFWidget::flushRedraw();
    benchmark::DoNotOptimize(kit->display.shown().data());
  }
  // The panel off the screen and deleted (UI thread).
  void takeDown() {
    if (!window) return;
    UIF::CUIFPanel* outer = window->getOuterPanel();
    window.reset();
    if (outer == nullptr) return;
    (void)kit->pm->remove(outer, false);
    delete outer;
  }
  double secondsPerRedraw() { return pegbench::secondsPerRedraw(*kit, 50); }

  std::unique_ptr<UICSim::CUISimulation> app;
  std::unique_ptr<CUIWinSimulation> window;
};

// Made on first use and gone before the program's statics (the channels
// its receivers are on).
std::unique_ptr<SPanel> gPanel;
SPanel& panel() {
  if (!gPanel) gPanel = std::make_unique<SPanel>();
  return *gPanel;
}

void Build(benchmark::State& state) {
  panel().run([&] {
    panel().show();
    const double redraw = panel().secondsPerRedraw();
    panel().takeDown();
    const auto t0 = Clock::now();
    for (auto _ : state) {
      panel().show();
      panel().takeDown();
    }
    pegbench::reportPerRedraw(state, secondsSince(t0), redraw);
  });
}

void CardChange(benchmark::State& state) {
  panel().run([&] {
    panel().show();
    const double redraw = panel().secondsPerRedraw();
    auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(panel().window->findWidget(UICSimMirel2::eCardDeckKey));
    UIF::CUIFValueModel* cards = deck->getValueModel();
    std::int64_t changes = 0;
    const auto t0 = Clock::now();
    for (auto _ : state) {
      for (const float card : {1.0f, 0.0f}) {
        cards->setValue(card);
        UIF::CUIFWidget::flushRedraw();
        benchmark::DoNotOptimize(panel().kit->display.shown().data());
        ++changes;
      }
    }
    state.counters["per_redraw"] = secondsSince(t0) / static_cast<double>(changes) / redraw;
    state.counters["redraw_us"] = redraw * 1e6;
    panel().takeDown();
  });
}

void Redraw(benchmark::State& state) {
  panel().run([&] {
    panel().show();
    const double redraw = panel().secondsPerRedraw();
    const auto t0 = Clock::now();
    for (auto _ : state) {
      panel().kit->pm->invalidate();
      panel().kit->pm->draw();
      benchmark::DoNotOptimize(panel().kit->display.shown().data());
    }
    pegbench::reportPerRedraw(state, secondsSince(t0), redraw);
    panel().takeDown();
  });
}

BENCHMARK(Build)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(CardChange)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(Redraw)->Unit(benchmark::kMicrosecond)->UseRealTime();

int benchmarkMain(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  gPanel.reset();
  benchmark::Shutdown();
  return 0;
}

}  // namespace

VYX_BENCH_MAIN(benchmarkMain);

}  // namespace sim_panel_bench
