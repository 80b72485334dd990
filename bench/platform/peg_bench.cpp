// Frame rates of the GUI kit's drawing on the 480 x 273 screen of the window,
// each beside a plain copy of the frame buffer in the same run:
//
// FullScreenRedraw: the demonstration screen (fills, special fills,
// transparency, lines, ellipses, bitmaps, text, two windows) invalidated
// whole and drawn by the presentation manager, shown in a headless display.
// TextScreen: 17 lines of 16-pixel text over a filled window, the same way.
// FrameCopy: memcpy of one frame buffer into another.
//
// The counters: fps (frames per second) and per_copy (how many frame-buffer
// copies one frame costs). The goal is to hold both ratios.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/peg/peg_demo_screen.h"
#include "platform/peg/peg_display_screen.h"
#include "platform/peg/peg_headless_display.h"
#include "platform/peg/peg_window.h"
#include "support/frame_copy_timing.h"

namespace {

using Clock = std::chrono::steady_clock;

// The kit on a headless 480 x 272 display.
struct Kit {
  Kit() {
    std::string error;
    display.open(480, 272, "bench", error);
    screen = std::make_unique<peg::PegDisplayScreen>(display);
    peg::PegThing::setScreen(screen.get());
    peg::PegThing::setMessageQueue(&queue);
    pm = std::make_unique<peg::PegPresentationManager>(screen->screenRect());
    peg::PegThing::setPresentation(pm.get());
  }
  ~Kit() {
    pm.reset();
    peg::PegThing::setMessageQueue(nullptr);
    peg::PegThing::setScreen(nullptr);
  }
  peg::PegHeadlessDisplay display;
  std::unique_ptr<peg::PegDisplayScreen> screen;
  peg::PegMessageQueue queue;
  std::unique_ptr<peg::PegPresentationManager> pm;
};

class TextWindow : public peg::PegWindow {
 public:
  explicit TextWindow(const peg::PegRect& r) : PegWindow(r, peg::eFrameThin) {}
  void draw() override {
    beginDraw();
    PegWindow::draw();
    for (int line = 0; line < 17; ++line) {
      drawText(peg::PegPoint{4, static_cast<std::int16_t>(2 + line * 16)},
               "Stitch 12: satin 3.5 mm, length 0.4 mm, density 85 %, ABCDEFGHIJKLMNOP",
               peg::PegColor(0x000000, 0, peg::eColorNoFill), peg::builtinFont16());
    }
    endDraw();
  }
};

void redraw(benchmark::State& state, Kit& kit) {
  const auto t0 = Clock::now();
  for (auto _ : state) {
    kit.pm->invalidate();
    kit.pm->draw();
    benchmark::DoNotOptimize(kit.display.shown().data());
  }
  const double perFrame =
      std::chrono::duration<double>(Clock::now() - t0).count() / static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate);
  state.counters["per_copy"] =
      perFrame / vyxbench::secondsPerFrameCopy(std::max<std::int64_t>(state.iterations(), 100));
}

void FullScreenRedraw(benchmark::State& state) {
  Kit kit;
  peg::buildDemoScreen(*kit.pm);
  redraw(state, kit);
}
BENCHMARK(FullScreenRedraw)->Unit(benchmark::kMicrosecond);

void TextScreen(benchmark::State& state) {
  Kit kit;
  kit.pm->add(new TextWindow(peg::PegRect(0, 0, 479, 272)), false);
  redraw(state, kit);
}
BENCHMARK(TextScreen)->Unit(benchmark::kMicrosecond);

void FrameCopy(benchmark::State& state) {
  std::vector<std::uint32_t> a(480 * 273, 0x123456), b(480 * 273);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate);
}
BENCHMARK(FrameCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
