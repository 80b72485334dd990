// The processor's costs over real combinations, at the default trace level
// 3 (level-4 lines cost nothing):
// - stitches per second handed out by `getNextCommand(false)` (the assembled,
//   split stream with its history and the scope notification after every
//   position change) over 20 patterns sewn as a combination;
// - one visual stitch snapshot of a combination of 1000 stitches;
// - `setCombination` and `process` of a combination of 20 patterns.
// Each pattern has 3 segments of 10 actions.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "stitchprogram/processor/rez/processor_test_support.h"

namespace processor_bench {

namespace {

using reztest::SStep;

// A combination of patterns of segments of the same ten steps.
REZ::TElementPtr combinationOf(std::int32_t patterns, std::int32_t segments) {
  const std::initializer_list<SStep> steps{{0.0F, 0.0F},  {0.5F, 1.0F},  {-0.5F, 1.0F},
                                           {0.5F, 1.0F},  {-0.5F, 1.0F}, {0.5F, 1.0F},
                                           {-0.5F, 1.0F}, {0.5F, 1.0F},  {-0.5F, 1.0F},
                                           {-1.0F, 1.0F}};
  const REZ::TElementPtr combination(new REZ::CCombination(0.0F, 0.0F));
  combination->setTitle("bench");
  for (std::int32_t p = 0; p < patterns; ++p) {
    const REZ::TElementPtr pattern(new REZ::CPattern(0.0F, 0.0F));
    pattern->setTitle("P" + std::to_string(p));
    for (std::int32_t s = 0; s < segments; ++s) pattern->addChild(reztest::newRealSegment(steps));
    combination->addChild(pattern);
  }
  return combination;
}

void BM_ProcessorStitchesOfTwentyPatterns(benchmark::State& state) {
  reztest::CProcessorRig rig;
  if (!rig.load(combinationOf(20, 3), true) || !rig.processor.rewind(-1, -1, -1, false)) {
    state.SkipWithError("the combination was not processed");
    return;
  }
  std::int64_t stitches = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(rig.processor.getNextCommand(false).get());
    ++stitches;
  }
  state.SetItemsProcessed(stitches);
}
BENCHMARK(BM_ProcessorStitchesOfTwentyPatterns);

void BM_ProcessorSnapshotOfThousandStitches(benchmark::State& state) {
  reztest::CProcessorRig rig;
  // 1000 actions: 10 patterns of 10 segments of 10.
  if (!rig.load(combinationOf(10, 10), true)) {
    state.SkipWithError("the combination was not processed");
    return;
  }
  const PARI::TParameterConstPtr range(PARI::TParameterPtr(
      new PARI::CParameter(1, new PARI::CVariant(std::vector<double>{-4.5, 4.5}))));
  std::int64_t stitches = 0;
  for (auto _ : state) {
    MSBI::CSewCombinationStitches shown;
    bool inRange = true;
    rig.processor.getVisualStitchSnapshot(-1, -1, shown, range, inRange);
    for (std::int32_t p = 0; p < shown.getPatternCount(); ++p) {
      for (std::int32_t s = 0; s < 10; ++s) stitches += shown.getStitchCountAt(p, s);
    }
  }
  state.SetItemsProcessed(stitches);
}
BENCHMARK(BM_ProcessorSnapshotOfThousandStitches)->Unit(benchmark::kMillisecond);

void BM_ProcessorSetCombinationAndProcessTwentyPatterns(benchmark::State& state) {
  reztest::CProcessorRig rig;
  rig.processor.setUp(false);
  rig.setMachineValue(PARI::SEW_MODE_IS_COMBINATION, 1.0F);
  const REZ::TElementPtr combination = combinationOf(20, 3);
  for (auto _ : state) {
    if (!rig.processor.setCombination(combination) || !rig.processor.process(false)) {
      state.SkipWithError("the combination was not processed");
      return;
    }
    rig.processor.reset();
  }
}
BENCHMARK(BM_ProcessorSetCombinationAndProcessTwentyPatterns)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

}  // namespace processor_bench
