// The service window's looks against one full redraw of its main menu
// "Service - Program" in the same run, on the factory's data set (its
// pictures and fonts) and a headless 480 x 272 display, on the UI's thread.
//
// ApplyAll: every look of the window applied once, each to a new panel of
// its own (the panels live until the step ends, so the pictures' providers
// are shared as on the machine, then go).
// Redraw: the main menu, built once with the window builder, invalidated
// whole and drawn.
//
// Counter per_redraw: how many full redraws of the main menu one measured
// step costs; the goal: applying every look at most 1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <span>
#include <vector>

#include "bench_program.h"
#include "factory_screen.h"
#include "ui/framework/uif/panel.h"
#include "ui/windows/service/svc_gallery_rows.h"
#include "ui/windows/service/svc_looks.h"

namespace svc_looks_bench {

namespace {

class CNoParts final : public UICMirel1::builder::IWindowParts {
 public:
  UIF::CUIFPresentationModel* model(std::int32_t) override { return nullptr; }
  UIF::IUIFActionCB* action(std::int32_t, const char*) override { return nullptr; }
};

struct SServiceScreen : uibench::SFactoryScreen {
  // The main menu built and drawn (UI thread).
  void show() {
    const std::vector<UICMirel1::builder::SWidget> rows = svcgallery::mainMenuRows();
    UICMirel1::builder::CWindowBuilder builder(parts);
    menu = builder.build(rows);
    kit->pm->add(menu, true);
    UIF::CUIFWidget::flushRedraw();
  }
  void takeDown() {
    kit->pm->destroyNow(menu);
    menu = nullptr;
  }
  double secondsPerRedraw() { return pegbench::secondsPerRedraw(*kit, 100); }

  CNoParts parts;
  UIF::CUIFWidget* menu = nullptr;
};

// Made in main and gone before it returns, while the kit's pools still
// live.
std::unique_ptr<SServiceScreen> made;
SServiceScreen& screen() { return *made; }

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

void applyAll() {
  std::vector<std::unique_ptr<UIF::CUIFPanel>> dressed;
  for (const auto& table : UICMirel1::service::svcLookTables()) {
    for (const auto& look : table) {
      dressed.push_back(std::make_unique<UIF::CUIFPanel>(0, 0, 83, 58, 0, 0));
      UICMirel1::builder::applyLook(dressed.back().get(), look, nullptr);
    }
  }
  benchmark::DoNotOptimize(dressed.data());
}

void ApplyAll(benchmark::State& state) {
  screen().run([&] {
    screen().show();
    const double redraw = screen().secondsPerRedraw();
    const auto t0 = Clock::now();
    for (auto _ : state) applyAll();
    pegbench::reportPerRedraw(state, secondsSince(t0), redraw);
    screen().takeDown();
  });
}

void Redraw(benchmark::State& state) {
  screen().run([&] {
    screen().show();
    const double redraw = screen().secondsPerRedraw();
    const auto t0 = Clock::now();
    for (auto _ : state) {
      screen().kit->pm->invalidate();
      screen().kit->pm->draw();
      benchmark::DoNotOptimize(screen().kit->display.shown().data());
    }
    pegbench::reportPerRedraw(state, secondsSince(t0), redraw);
    screen().takeDown();
  });
}

BENCHMARK(ApplyAll)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Redraw)->UseRealTime()->Unit(benchmark::kMicrosecond);

int benchmarkMain(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  made = std::make_unique<SServiceScreen>();
  benchmark::RunSpecifiedBenchmarks();
  made.reset();
  benchmark::Shutdown();
  return 0;
}

}  // namespace

VYX_BENCH_MAIN(benchmarkMain);

}  // namespace svc_looks_bench
