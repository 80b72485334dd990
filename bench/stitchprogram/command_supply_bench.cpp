// Dual-layered commands per second that the command supplier hands out in
// regular sewing over the real processor of the package registry: each one
// converts the command being executed, takes the processor's next command,
// records a copy in the stitch history and converts the answer. A pattern of
// 200 stitches is sewn over and over; at its end the processor is rewound
// and regular sewing restarts, once per 200 commands.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "stitchprogram/model/rez/combination.h"
#include "stitchprogram/model/rez/element_test_support.h"
#include "stitchprogram/model/rez/pattern.h"
#include "stitchprogram/model/rez/segment.h"
#include "stitchprogram/processor/rez/processor.h"
#include "stitchprogram/supply/rez/rez_command_supplier.h"
#include "stitchprogram/supply/rez/rez_dual_layered_command.h"
#include "stitchprogram/supply/rez/rez_manager.h"
#include "stitchprogram/supply/rez/swc_command_supplier.h"
#include "stitchprogram/supply/rez/universal_sewing_processor_cb.h"
#include "stitchprogram/supply/rez/utility_stitch_generators.h"

namespace command_supply_bench {

namespace {

constexpr int kStitches = 200;

// One pattern of one segment zig-zagging across 1 mm, 1 mm forward a stitch.
REZ::TElementPtr zigZag() {
  const REZ::TElementPtr combination(new REZ::CCombination(0.0F, 0.0F));
  const REZ::TElementPtr pattern(new REZ::CPattern(0.0F, 0.0F));
  const REZ::TElementPtr segment(new REZ::CSegment(0.0F, 0.0F));
  for (int i = 0; i < kStitches; ++i) {
    segment->addChild(reztest::newAction(i % 2 == 0 ? 0.5F : -0.5F, 1.0F));
  }
  pattern->addChild(segment);
  combination->addChild(pattern);
  return combination;
}

void BM_RegularSewingOnTheRealProcessor(benchmark::State& state) {
  REZ::CProcessor* const processor =
      dynamic_cast<REZ::CProcessor*>(REZ::CRezManager::instance()->getProcessor());
  processor->setUp(false);
  if (!processor->setCombination(zigZag()) || !processor->process(false)) {
    state.SkipWithError("the combination was not processed");
    REZ::CRezManager::destroyInstance();
    return;
  }
  REZ::CUniversalSewingProcessorCB holder;
  {
    REZ::CSwcCommandSupplier regular;
    REZ::CSwcCommandSupplierAddOnStitches addOn;
    REZ::CSwcCommandSupplierTieUpStitches tieUp;
    REZ::CRez2003CommandSupplier supplier(&holder, nullptr, regular, addOn, tieUp);
    supplier.restartRegularSewing(0, true);
    USPI::TDualLayeredCommandPtr executing =
        REZ::CRezDualLayeredCommand::create(10, 0.0, 0.0, 0.0, 0.0);
    std::int64_t restarts = 0;
    for (auto _ : state) {
      USPI::TDualLayeredCommandPtr next = supplier.getNextRezDualLayeredCommand(executing);
      if (next.isNull()) {
        processor->rewind(-1, -1, -1, false);
        supplier.restartRegularSewing(0, false);
        ++restarts;
        continue;
      }
      executing = next;
    }
    state.SetItemsProcessed(state.iterations() - restarts);
    state.counters["history"] = static_cast<double>(regular.getHistory().size());
    state.counters["restarts"] = static_cast<double>(restarts);
  }
  processor->setCombination(REZ::TElementPtr());
  REZ::CRezManager::destroyInstance();
}
BENCHMARK(BM_RegularSewingOnTheRealProcessor);

}  // namespace

BENCHMARK_MAIN();

}  // namespace command_supply_bench
