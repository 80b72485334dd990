// Benchmark support for screen drawing: the kit on a headless 480 x 272
// display, full-screen redraws measured as frames per second and as
// frame-buffer copies, and the copy itself, timed in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/peg/peg_display_screen.h"
#include "platform/peg/peg_headless_display.h"
#include "platform/peg/peg_presentation_manager.h"
#include "support/frame_copy_timing.h"

namespace pegbench {

using Clock = std::chrono::steady_clock;

// The kit on a headless display, 480 x 272 unless another size is given.
struct Kit {
  explicit Kit(int width = 480, int height = 272) {
    std::string error;
    display.open(width, height, "bench", error);
    screen = std::make_unique<peg::PegDisplayScreen>(display);
    peg::PegThing::setScreen(screen.get());
    peg::PegThing::setMessageQueue(&queue);
    pm = std::make_unique<peg::PegPresentationManager>(screen->screenRect());
    peg::PegThing::setPresentation(pm.get());
  }
  ~Kit() {
    pm.reset();
    peg::PegThing::setPresentation(nullptr);
    peg::PegThing::setMessageQueue(nullptr);
    peg::PegThing::setScreen(nullptr);
  }
  peg::PegHeadlessDisplay display;
  std::unique_ptr<peg::PegDisplayScreen> screen;
  peg::PegMessageQueue queue;
  std::unique_ptr<peg::PegPresentationManager> pm;
};

// The seconds of one full redraw of what the kit's screen shows, timed over
// the given number of redraws.
inline double secondsPerRedraw(Kit& kit, int redraws) {
  const auto t0 = Clock::now();
  for (int i = 0; i < redraws; ++i) {
    kit.pm->invalidate();
    kit.pm->draw();
    benchmark::DoNotOptimize(kit.display.shown().data());
  }
  return std::chrono::duration<double>(Clock::now() - t0).count() / redraws;
}

// Counters of a step measured against one full redraw: per_redraw, how many
// redraws one iteration cost (seconds for all iterations), and redraw_us.
inline void reportPerRedraw(benchmark::State& state, double seconds, double redraw) {
  state.counters["per_redraw"] = seconds / static_cast<double>(state.iterations()) / redraw;
  state.counters["redraw_us"] = redraw * 1e6;
}

// One memcpy of a 480 x 273 frame buffer into another.
inline void copyFrame(std::vector<std::uint32_t>& from, std::vector<std::uint32_t>& to) {
  std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
  benchmark::DoNotOptimize(to.data());
  benchmark::ClobberMemory();
}

inline double secondsPerCopy(std::int64_t copies) { return vyxbench::secondsPerFrameCopy(copies); }

// Invalidates the whole screen and draws it, once per iteration; counters
// fps and per_copy.
inline void redraw(benchmark::State& state, Kit& kit) {
  const auto t0 = Clock::now();
  for (auto _ : state) {
    kit.pm->invalidate();
    kit.pm->draw();
    benchmark::DoNotOptimize(kit.display.shown().data());
  }
  const double perFrame =
      std::chrono::duration<double>(Clock::now() - t0).count() / static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["per_copy"] = perFrame / secondsPerCopy(std::max<std::int64_t>(state.iterations(), 100));
}

// The frame-buffer copy alone.
inline void frameCopy(benchmark::State& state) {
  std::vector<std::uint32_t> a(480 * 273, 0x123456), b(480 * 273);
  for (auto _ : state) copyFrame(a, b);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace pegbench
