// Frame rates of the GUI kit's drawing on the 480 x 273 screen of the window,
// each beside a plain copy of the frame buffer in the same run:
//
// FullScreenRedraw: the demonstration screen (fills, special fills,
// transparency, lines, ellipses, bitmaps, text, two windows) invalidated
// whole and drawn by the presentation manager, shown in a headless display.
// TextScreen: 17 lines of 16-pixel text over a filled window, the same way.
// PictureScreen: what most pages are made of, the same way: a plain fill,
// 48 pictures of 60 x 34 pixels with a keyed border, and a half-transparent
// band across them.
// FrameCopy: memcpy of one frame buffer into another.
//
// The counters: fps (frames per second) and per_copy (how many frame-buffer
// copies one frame costs). The goal is to hold both ratios.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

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

class PictureWindow : public peg::PegWindow {
 public:
  explicit PictureWindow(const peg::PegRect& r) : PegWindow(r, peg::eFrameNone), pixels_(60 * 34) {
    for (int y = 0; y < 34; ++y) {
      for (int x = 0; x < 60; ++x) {
        const bool border = x < 3 || x >= 57 || y < 3 || y >= 31;
        pixels_[static_cast<std::size_t>(y * 60 + x)] =
            border ? kKey : 0x00203040u + static_cast<std::uint32_t>(x * 2 + y) * 0x00010101u;
      }
    }
    picture_.width = 60;
    picture_.height = 34;
    picture_.pixels = reinterpret_cast<std::uint8_t*>(pixels_.data());
    picture_.transparentColor = kKey;
    picture_.flags = peg::eBitmapTransparent;
  }
  void draw() override {
    beginDraw();
    rectangle(real(), peg::PegColor(0, 0x00D0D8E0, peg::eColorFill), 0);
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 6; ++column) {
        bitmap(peg::PegPoint{static_cast<std::int16_t>(column * 80), static_cast<std::int16_t>(row * 34)}, picture_);
      }
    }
    rectangle(peg::PegRect(0, 100, 479, 171), peg::PegColor(0, 0x80FFFFFFu, peg::eColorFill), 0);
    endDraw();
  }

 private:
  static constexpr std::uint32_t kKey = 0x00FFFFFFu;
  std::vector<std::uint32_t> pixels_;
  peg::PegBitmap picture_;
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

void PictureScreen(benchmark::State& state) {
  Kit kit;
  kit.pm->add(new PictureWindow(peg::PegRect(0, 0, 479, 272)), false);
  redraw(state, kit);
}
BENCHMARK(PictureScreen)->Unit(benchmark::kMicrosecond);

void FrameCopy(benchmark::State& state) { pegbench::frameCopy(state); }
BENCHMARK(FrameCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

}  // namespace peg_bench
