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

#include "peg_bench_kit.h"
#include "platform/peg/peg_demo_screen.h"
#include "platform/peg/peg_window.h"

namespace peg_bench {

namespace {

using pegbench::Kit;
using pegbench::redraw;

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

void FrameCopy(benchmark::State& state) { pegbench::frameCopy(state); }
BENCHMARK(FrameCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

}  // namespace peg_bench
