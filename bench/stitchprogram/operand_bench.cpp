// Evaluations per second of the operand tree a segment builds as its X
// scaler: the mirror factor (a conditional over a linked mirror control link)
// times the product of the pattern's and the segment's scale control links
// and the element's size factor. Every evaluation walks the tree and reads
// the parameters afresh, as the command creator does for every stitch; the
// second case changes a scale between evaluations, as the sewing controller
// does while sewing.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "stitchprogram/processor/rez/control_link.h"
#include "stitchprogram/processor/rez/operations.h"

namespace operand_bench {

namespace {

using REZ::TOperandPtr;

PARI::TParameterPtr floatParameter(std::int32_t id, float value) {
  return PARI::TParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value),
                                                  new PARI::CVariant(0.0F),
                                                  new PARI::CVariant(10.0F)));
}

struct CScaler {
  PARI::TParameterPtr mirror = PARI::TParameterPtr(
      new PARI::CParameter(PARI::SEW_SEGMENT_MIRROR_HORIZONTAL, new PARI::CVariant(true)));
  PARI::TParameterPtr patternScale = floatParameter(PARI::SEW_PATTERN_SCALE_X, 1.25F);
  PARI::TParameterPtr segmentScale = floatParameter(PARI::SEW_SEGMENT_SCALE_X, 0.8F);
  TOperandPtr tree;

  CScaler() {
    using namespace REZ;
    const TOperandPtr factor(new CConditionalOperation(
        TOperandPtr(new CLinkingOperation(TOperandPtr(new CControlLink(mirror)))),
        TOperandPtr(new CConstantOperation(-1.0)), TOperandPtr(new CConstantOperation(1.0))));
    const TOperandPtr scales(new CProductOperation(TOperandPtr(new CControlLink(patternScale)),
                                                   TOperandPtr(new CControlLink(segmentScale))));
    tree = TOperandPtr(new CProductOperation(
        factor, TOperandPtr(new CProductOperation(scales,
                                                  TOperandPtr(new CConstantOperation(1.0))))));
  }
};

void BM_ScalerGetValue(benchmark::State& state) {
  CScaler scaler;
  double value = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(scaler.tree->getValue(&value));
    benchmark::DoNotOptimize(value);
  }
  if (value != -1.0) state.SkipWithError("the scaler computes a wrong value");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScalerGetValue);

void BM_ScalerGetValueWhileTheScaleChanges(benchmark::State& state) {
  CScaler scaler;
  double value = 0.0;
  std::int32_t step = 0;
  for (auto _ : state) {
    scaler.segmentScale->setTempFloat(step++ % 2 == 0 ? 0.5F : 0.8F);
    benchmark::DoNotOptimize(scaler.tree->getValue(&value));
    benchmark::DoNotOptimize(value);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScalerGetValueWhileTheScaleChanges);

}  // namespace

BENCHMARK_MAIN();

}  // namespace operand_bench
