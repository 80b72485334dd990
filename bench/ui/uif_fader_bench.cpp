// Steps per second of sliding a full-width panel of 40 buttons, as a
// captured image (snapshot mode 1) and live (the panel's tree redrawn on
// every step), beside a full live redraw of the same panel and a plain
// frame-buffer copy, all in the same run.
//
// SnapshotSlide / LiveSlide: one fader step (a move of 10 pixels, the dirty
// area then drawn) per iteration; a finished slide starts again.
// LiveRedraw: the whole panel invalidated and drawn.
// FrameCopy: memcpy of one frame buffer into another.
//
// Counters: steps (per second) and per_copy (how many frame-buffer copies
// one step or redraw costs). The goal is to hold both ratios.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "../platform/peg_bench_kit.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/fader.h"
#include "ui/framework/uif/font_provider.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/text_provider.h"

namespace uif_fader_bench {

namespace {

constexpr int kColumns = 10;
constexpr int kRows = 4;
constexpr int kWidth = 480;
constexpr int kHeight = 272;

using pegbench::Kit;

UIF::CUIFColor colorOf(std::uint32_t rgb) { return UIF::CUIFColor::fromValue(rgb); }

// The panel of 40 raised buttons with labels, full width.
UIF::CUIFPanel* buildPanel(Kit& kit, const std::vector<std::string>& labels) {
  auto* panel = new UIF::CUIFPanel(0, 0, kWidth, kHeight, 1, 0);
  MMU::CRcPtr<UIF::CUIFVisualAspect> look(new UIF::CUIFVisualAspect(0));
  look->fillColor() = colorOf(0xF0F0E8);
  look->drawMode() = 1;
  panel->addVisualAspect(look.get());
  const int w = kWidth / kColumns, h = kHeight / kRows;
  for (int i = 0; i < kColumns * kRows; ++i) {
    auto* b = new UIF::CUIFActionButton(static_cast<std::int16_t>((i % kColumns) * w + 2),
                                        static_cast<std::int16_t>((i / kColumns) * h + 2),
                                        static_cast<std::uint16_t>(w - 4), static_cast<std::uint16_t>(h - 4),
                                        static_cast<std::uint16_t>(i + 2), 0);
    MMU::CRcPtr<UIF::CUIFVisualAspect> face(new UIF::CUIFVisualAspect(0));
    face->fillColor() = colorOf(0xC8D0E0);
    face->drawMode() = 4;
    face->labelText()->set(new UIF::CUIFSimpleTextProvider(labels[static_cast<std::size_t>(i)].c_str(), false),
                           UIF::CUIFAlignment(), colorOf(0x000000), UIF::getUIFFont(1));
    b->addVisualAspect(face.get());
    panel->add(b, false);
  }
  kit.pm->add(panel, false);
  return panel;
}

std::vector<std::string> labels() {
  std::vector<std::string> out;
  for (int i = 0; i < kColumns * kRows; ++i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "Key %d", i);
    out.emplace_back(buf);
  }
  return out;
}

void perCopy(benchmark::State& state, std::chrono::steady_clock::time_point t0) {
  const double each = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                      static_cast<double>(state.iterations());
  state.counters["steps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["per_copy"] = each / pegbench::secondsPerCopy(std::max<std::int64_t>(state.iterations(), 100));
}

void slide(benchmark::State& state, std::int32_t snapshotMode) {
  const std::vector<std::string> texts = labels();
  Kit kit;
  UIF::CUIFPanel* panel = buildPanel(kit, texts);
  kit.pm->invalidate();
  kit.pm->draw();
  // In from 480 pixels to the right in 10-pixel steps.
  MMU::CRcPtr<UIF::CUIFFader> fader(
      new UIF::CUIFFader(panel, UIF::CUIFFader::eIn, kWidth, 0, 0, 48 * 50, nullptr, snapshotMode));
  fader->computePath();
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (!fader->step()) fader->computePath();
    UIF::CUIFWidget::flushRedraw();
    benchmark::DoNotOptimize(kit.display.shown().data());
  }
  perCopy(state, t0);
  fader->clearPath();
}

void SnapshotSlide(benchmark::State& state) { slide(state, 1); }
BENCHMARK(SnapshotSlide)->Unit(benchmark::kMicrosecond);

void LiveSlide(benchmark::State& state) { slide(state, 0); }
BENCHMARK(LiveSlide)->Unit(benchmark::kMicrosecond);

void LiveRedraw(benchmark::State& state) {
  const std::vector<std::string> texts = labels();
  Kit kit;
  (void)buildPanel(kit, texts);
  pegbench::redraw(state, kit);
}
BENCHMARK(LiveRedraw)->Unit(benchmark::kMicrosecond);

void FrameCopy(benchmark::State& state) { pegbench::frameCopy(state); }
BENCHMARK(FrameCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

}  // namespace uif_fader_bench
