// The drawing of the hoop and its designs, against one full redraw of an
// empty screen in the same run, on a headless 480 x 272 display on the UI's
// thread.
//
// DrawerRedraw: the drawer's widget over the whole screen invalidated and
// drawn, with one design of 20,000 stitches in two layers (a zigzag that
// fills the design's box) and the hoop's outline and grid left out (no hoop
// type), so that what is measured is the stitches.
// EmptyRedraw: the same screen without the widget.
//
// Counter per_redraw: how many empty full redraws one drawer redraw costs.
// Measured at 11 in the sanitized build (a drawer redraw 59 ms, an empty
// one 5.3 ms); the goal held is at most 20.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "../core/bench_threads.h"
#include "../platform/peg_bench_kit.h"
#include "ui/embroidery/uiceby/eby_drawer.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/framework/uif/widget.h"
#include "system/thm/thread_mgr.h"

namespace eby_drawer_bench {

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kStitches = 20000;

// One design of 20,000 stitches, selected.
UICEby::SDesignSnapshot bigDesign() {
  UICEby::SDesignSnapshot snapshot;
  UICEby::SDesignView design;
  design.designId = 1;
  design.extent = UEPI::CDesignRect(0, 1000, 1000, 0);
  design.firstLayer = 0;
  design.layerCount = 2;
  design.stitches = kStitches;
  snapshot.designs.push_back(design);
  for (int layer = 0; layer < 2; ++layer) {
    UICEby::SStopLayerView stops;
    stops.designId = 1;
    stops.thread = {static_cast<std::uint8_t>(200 * layer), 30, 150, "", "", ""};
    for (int i = 0; i < kStitches / 2; ++i) {
      const int row = i / 50;
      const int column = i % 50;
      stops.points.push_back({(row % 2 == 0 ? column : 49 - column) * 20, (row * 5 + layer * 2) % 1000, false});
    }
    snapshot.stopLayers.push_back(std::move(stops));
  }
  snapshot.selected = 0;
  return snapshot;
}

struct SScreen {
  SScreen() {
    threads.runner(0).run([this] {
      kit = std::make_unique<pegbench::Kit>();
      designs = std::make_unique<UICEby::CUICEbyCombinedDesign>(
          THM::CThreadMgr::instance().getThreadByOSThread(oxf::OMThread::getCurrentOsThreadId()));
      designs->takeSnapshot(bigDesign());
      drawer = new UICEby::CUICEbyDrawer(*designs);
    });
  }
  ~SScreen() {
    threads.runner(0).run([this] {
      drawer = nullptr;
      designs.reset();
      kit.reset();
    });
  }
  void run(const std::function<void()>& job) { threads.runner(0).run(job); }
  benchsupport::CWorkingThreads threads{"UI"};
  std::unique_ptr<pegbench::Kit> kit;
  std::unique_ptr<UICEby::CUICEbyCombinedDesign> designs;
  MMU::CRcPtr<UICEby::CUICEbyDrawer> drawer;
};

SScreen& screen() {
  static SScreen made;
  return made;
}

// The seconds of one full redraw of what the screen shows, timed over many.
double secondsPerRedraw(int redraws) {
  pegbench::Kit& kit = *screen().kit;
  const auto t0 = Clock::now();
  for (int i = 0; i < redraws; ++i) {
    kit.pm->invalidate();
    kit.pm->draw();
    benchmark::DoNotOptimize(kit.display.shown().data());
  }
  return std::chrono::duration<double>(Clock::now() - t0).count() / redraws;
}

void DrawerRedraw(benchmark::State& state) {
  screen().run([&] {
    const double empty = secondsPerRedraw(200);
    auto* const widget = new UIF::CUIFPanel(0, 0, 480, 272, screen().drawer.get(), 0, 0);
    widget->getVisualAspect(0)->fillColor() = UIF::CUIFColor(255, 255, 255);
    screen().kit->pm->add(widget, true);
    UIF::CUIFWidget::flushRedraw();
    const auto t0 = Clock::now();
    for (auto _ : state) {
      screen().kit->pm->invalidate();
      screen().kit->pm->draw();
      benchmark::DoNotOptimize(screen().kit->display.shown().data());
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    state.counters["per_redraw"] = seconds / static_cast<double>(state.iterations()) / empty;
    state.counters["redraw_us"] = empty * 1e6;
    (void)screen().kit->pm->remove(widget, false);
    delete widget;
  });
}

void EmptyRedraw(benchmark::State& state) {
  screen().run([&] {
    for (auto _ : state) benchmark::DoNotOptimize(secondsPerRedraw(1));
  });
}

BENCHMARK(DrawerRedraw)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(EmptyRedraw)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

}  // namespace eby_drawer_bench
