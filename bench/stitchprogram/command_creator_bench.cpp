// Commands per second that the command creator makes while a walk hands it
// the elements of a combination of 20 patterns (3 segments of 10 actions
// each) in sewing order, at the default trace level 3, in combination mode:
// every stitch is placed, scaled and checked for tapering and distortion, and
// every pattern gets its concatenation stitch and closing stop-skip. The
// walk is the tests' (depth first, each element asked until it has no
// command left), so the figure is the creator's alone, without the iterator.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "stitchprogram/processor/rez/creator_test_support.h"

namespace command_creator_bench {

namespace {

void BM_CreatorCommandsOfTwentyPatterns(benchmark::State& state) {
  reztest::CCreatorProcessor machine;
  reztest::CCreatorTree tree;
  for (int p = 0; p < 20; ++p) {
    reztest::CPlacedContainer& pattern = tree.addPattern();
    pattern.designMin = -2.0;
    pattern.designMax = 2.0;
    pattern.setScalerX(reztest::constant(1.0));
    pattern.setScalerY(reztest::constant(1.0));
    for (int s = 0; s < 3; ++s) {
      tree.addSegment(pattern, {{0.5F, 1.0F}, {0.5F, 1.0F}, {-0.5F, 1.0F}, {0.5F, 1.0F},
                                {-0.5F, 1.0F}, {0.5F, 1.0F}, {-0.5F, 1.0F}, {0.5F, 1.0F},
                                {-0.5F, 1.0F}, {-1.0F, 1.0F}});
    }
  }
  std::int64_t commands = 0;
  for (auto _ : state) {
    reztest::CCreatorWalk walk(machine.processor, true);
    walk.walk(*tree.combination);
    commands += static_cast<std::int64_t>(walk.commands.size());
    benchmark::DoNotOptimize(walk.commands.data());
  }
  state.SetItemsProcessed(commands);
}
BENCHMARK(BM_CreatorCommandsOfTwentyPatterns)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

}  // namespace command_creator_bench
