// The simulation's two large pictures, each against one full redraw of a
// 480 x 272 page in the same run: the stitch-regulator window's main page on
// the factory's data set, on a headless display on the UI's thread.
//
// FabricRedraw: the fabric's picture over the whole screen, invalidated and
// drawn, with its 800 stitches (a zigzag 4 units wide, 0.4 apart, carried
// down and off the screen by the feed) and the measuring overlay.
// TracksRedraw: the track recorder's picture over the whole screen with all
// ten tracks shown, 5000 samples each, 20 ms apart, swinging slowly (periods
// of 50 to 180 s: a few pixels' rise per pixel column).
// BusyTracksRedraw: the same with swings a hundred times faster, so that
// nearly every pixel column of every trace spans much of its height.
//
// Counter per_redraw: how many full redraws of the page one picture's
// redraw costs. Goal: at most 1 each. Measured in the RelWithDebInfo build
// on a loaded machine (processor times): at first (the page 304 us) the
// fabric 0.5, the slow tracks 2.3 and the busy ones 4.9, the tracks' cost
// the walk over their 50,000 samples; later (the page 258 us, the picture
// without traces 56 us) the fabric 0.26, the slow tracks 1.06 and the busy
// ones 2.7: a column's samples after its first are read only for their
// times and heights, the columns' first times are found once for all
// tracks, and plain colours are filled instead of blended. Then (the page
// 250 us, load 29) slow 1.05 and busy 3.2; then (the page 264 us, load 22)
// the slow tracks 0.87 and the busy ones 1.68: a trace's column spans go to
// the kit in batches of 256, clipped once per batch and written as straight
// runs down their columns, instead of a line call for each column. Now (the
// page 305 us) the fabric 0.19, the slow tracks 0.89 and the busy ones 1.35:
// a thin line whose ends lie inside the clip walks a pointer without a clip
// test for each pixel. What is left in the busy case is the pixels
// themselves (most of every column of every trace, ten traces over each
// other, written a column at a time) and the walk over the samples.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>

#include "support/settings_file.h"
#include "ui/framework/uif/color.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/service/uicsim/sim_fabric.h"
#include "ui/service/uicsim/sim_track_mgr.h"
#include "ui/windows/stitchregulator/win_klv.h"
#include "window_screen.h"

namespace sim_models_bench {

namespace {

using UICSim::CSimFabricObserver;
using UICSim::CUICSimTrackMgr;

// All ten tracks shown with 5000 samples 20 ms apart each (a full track's
// samples all replaced), swings of a period of its own per track, the
// periods scaled by the pace.
void fillTracks(CUICSimTrackMgr* tracks, double pace) {
  for (std::size_t t = 0; t < tracks->getTrackCount(); ++t) {
    CUICSimTrackMgr::CTrack* const track = tracks->getTrack(t);
    track->setTrackVisible(true);
    for (int i = 0; i < CUICSimTrackMgr::kMaxSamples; ++i) {
      const double phase = static_cast<double>(i) / (pace * (1.0 + 0.4 * static_cast<double>(t)));
      track->addSample(0.5 + 0.45 * std::sin(phase), 1000 + static_cast<std::uint32_t>(i) * 20);
    }
  }
}

struct SScreen : uibench::SWindowScreen<UICMirel1::CUIWinKLV> {
  SScreen() {
    // The samples' pool is built before this ends and so goes after it.
    (void)CUICSimTrackMgr::CTrack::CHistory::getPool();
    run([this] {
      fabric = std::make_unique<CSimFabricObserver>();
      (void)fabric->getFabricModel();
      for (std::size_t i = 0; i < CSimFabricObserver::kMaxStitches; ++i) {
        fabric->onItemValue(UICSim::eFeedDogY, -0.4 * static_cast<double>(i));
        fabric->onItemValue(UICSim::eNeedlePosition, i % 2 == 0 ? -2.0 : 2.0);
        fabric->onItemValue(UICSim::eNeedleBar, 0.2);
        fabric->onItemValue(UICSim::eNeedleBar, 0.9);
      }
      fabric->onLeftButtonPressed(100, 100);
      fabric->onLeftButtonPressed(300, 200);
      tracks = new CUICSimTrackMgr();
    });
  }
  ~SScreen() {
    run([this] {
      tracks.release();
      fabric.reset();
    });
  }
  // One full redraw of the window's page.
  double pageRedraw() {
    show();
    const double seconds = secondsPerRedraw();
    takeDown();
    return seconds;
  }
  // The tracks' choices go to a store of the run's own.
  vyxtest::CSettingsFile settings;
  std::unique_ptr<CSimFabricObserver> fabric;
  // A model: the widget takes a reference too.
  MMU::CRcPtr<CUICSimTrackMgr> tracks;
};

SScreen& screen() {
  static SScreen made;
  return made;
}

// The model's picture over the whole screen, redrawn per iteration against
// the page's full redraw.
void pictureRedraw(benchmark::State& state, UIF::CUIFPresentationModel* model, std::uint16_t flags) {
  screen().run([&] {
    const double page = screen().pageRedraw();
    pegbench::Kit& kit = *screen().kit;
    auto* const widget = new UIF::CUIFPanel(0, 0, 480, 272, model, 0, 0);
    widget->getVisualAspect(0)->fillColor() = UIF::CUIFColor(255, 255, 255);
    widget->setFlags(flags);
    kit.pm->add(widget, true);
    UIF::CUIFWidget::flushRedraw();
    const auto t0 = pegbench::Clock::now();
    for (auto _ : state) {
      kit.pm->invalidate();
      kit.pm->draw();
      benchmark::DoNotOptimize(kit.display.shown().data());
    }
    pegbench::reportPerRedraw(state, std::chrono::duration<double>(pegbench::Clock::now() - t0).count(), page);
    (void)kit.pm->remove(widget, false);
    delete widget;
  });
}

void FabricRedraw(benchmark::State& state) {
  pictureRedraw(state, screen().fabric->getFabricModel(), CSimFabricObserver::kMeasureFlag);
}

void TracksRedraw(benchmark::State& state) {
  screen().run([] { fillTracks(screen().tracks.get(), 400.0); });
  pictureRedraw(state, screen().tracks.get(), 0);
}

void BusyTracksRedraw(benchmark::State& state) {
  screen().run([] { fillTracks(screen().tracks.get(), 4.0); });
  pictureRedraw(state, screen().tracks.get(), 0);
}

void PageRedraw(benchmark::State& state) {
  screen().run([&] {
    screen().show();
    for (auto _ : state) {
      screen().kit->pm->invalidate();
      screen().kit->pm->draw();
      benchmark::DoNotOptimize(screen().kit->display.shown().data());
    }
    screen().takeDown();
  });
}

BENCHMARK(FabricRedraw)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(TracksRedraw)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BusyTracksRedraw)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(PageRedraw)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

}  // namespace sim_models_bench
