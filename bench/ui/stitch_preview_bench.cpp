// The combination preview of a 70-pattern combination, redrawn after a
// snapshot that brings one changed pattern, beside the same preview rebuilt
// from a complete snapshot, in the same run.
//
// Each pattern: 3 segments of 20 zig-zag stitches. The preview is drawn
// into a 480 x 120 panel on the headless kit (fitted layout, embossed
// finishing), with the stitch data already built: the time is the
// preview's own (update, layout, draw).
//
// Counters: delta_us and full_us (microseconds per redraw) and ratio
// (full / delta). The goal: measure the ratio first, then hold it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "../platform/peg_bench_kit.h"
#include "ui/sewing/uicsew/combination_preview_fixture.h"

namespace stitch_preview_bench {

namespace {

using Clock = std::chrono::steady_clock;
using sewsnaptest::SPattern;
using sewsnaptest::SSegment;

constexpr int kPatterns = 70;

SPattern zigzag(std::uint16_t number, std::int32_t width) {
  SPattern pattern{number, 1, {}};
  for (std::uint16_t s = 0; s < 3; ++s) {
    SSegment segment{s, 1, {}};
    for (int i = 0; i < 20; ++i) segment.stitches.push_back({(i % 2 == 0) ? width : -width, 300});
    pattern.segments.push_back(segment);
  }
  return pattern;
}

MSBI::TSewCombinationPtr build(int first, int count, std::int32_t width) {
  MSBI::TSewCombinationPtr combination(new MSBI::CSewCombinationStitches);
  for (int n = first; n < first + count; ++n) {
    const SPattern p = zigzag(static_cast<std::uint16_t>(n), width);
    sewsnaptest::fill(combination->addPattern(p.number, p.repetitions, sewsnaptest::parametersOf(p)), p);
  }
  return combination;
}

class CBenchRuntime final : public sewsnaptest::StitchSnapshotTest {
 public:
  void TestBody() override {}
  void up() { SetUp(); }
  void down() { TearDown(); }
};

void redraw(UICSew::CUICSewStitchSnapshotCombination& preview, UIF::CUIFPanel& panel) {
  panel.invalidate();
  panel.beginDraw();
  preview.draw(&panel);
  panel.endDraw();
}

void BM_DeltaBesideFullRebuild(benchmark::State& state) {
  pegbench::Kit kit;
  CBenchRuntime runtime;
  runtime.up();
  UICSew::CUICSewStitchSnapshotCombination& preview = *runtime.combination_;
  auto panel = std::make_unique<UIF::CUIFPanel>(0, 0, 480, 120, 0, 0x2000);
  kit.pm->add(panel.get());
  const MSBI::TSewCombinationPtr full = build(0, kPatterns, 2000);
  const MSBI::TSewCombinationPtr deltas[2] = {build(35, 1, 1500), build(35, 1, 2000)};
  preview.update(full, true);
  double delta = 0.0;
  double whole = 0.0;
  int turn = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    preview.update(deltas[turn], false);
    redraw(preview, *panel);
    auto t1 = Clock::now();
    preview.update(full, true);
    redraw(preview, *panel);
    auto t2 = Clock::now();
    delta += std::chrono::duration<double, std::micro>(t1 - t0).count();
    whole += std::chrono::duration<double, std::micro>(t2 - t1).count();
    turn = 1 - turn;
  }
  if (preview.getPatterns().size() != kPatterns) state.SkipWithError("the preview lost patterns");
  const auto n = static_cast<double>(state.iterations());
  state.counters["delta_us"] = delta / n;
  state.counters["full_us"] = whole / n;
  state.counters["ratio"] = delta > 0.0 ? whole / delta : 0.0;
  kit.pm->remove(panel.get(), false);
  panel.reset();
  runtime.down();
}

}  // namespace

BENCHMARK(BM_DeltaBesideFullRebuild)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

}  // namespace stitch_preview_bench
