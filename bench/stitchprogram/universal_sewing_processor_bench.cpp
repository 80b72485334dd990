// Stitches per second that stitch execution pulls from the sewing processor's
// facade, the whole supply path: the facade made by its manager over the
// process's adapter and command supplier, the supplier's regular generator
// with its stitch history, and the package registry's real processor walking
// a combination of 20 patterns (each one segment of 50 zig-zag stitches),
// which the processor sews over and over. Should the supply run dry, the
// facade answers its sew command of zeros; the processor is then rewound and
// regular sewing restarts (the counter "restarts" says how often).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "stitchprogram/model/rez/combination.h"
#include "stitchprogram/model/rez/element_test_support.h"
#include "stitchprogram/model/rez/pattern.h"
#include "stitchprogram/model/rez/segment.h"
#include "stitchprogram/processor/rez/processor.h"
#include "stitchprogram/supply/rez/rez_manager.h"
#include "stitchprogram/supply/rez/universal_sewing_processor.h"

namespace universal_sewing_processor_bench {

namespace {

constexpr int kPatterns = 20;
constexpr int kStitchesPerPattern = 50;

// Every stitch moves the fabric 1 mm forward, so only the facade's command
// of zeros has no feed.
REZ::TElementPtr twentyPatterns() {
  const REZ::TElementPtr combination(new REZ::CCombination(0.0F, 0.0F));
  for (int p = 0; p < kPatterns; ++p) {
    const REZ::TElementPtr pattern(new REZ::CPattern(0.0F, 0.0F));
    const REZ::TElementPtr segment(new REZ::CSegment(0.0F, 0.0F));
    for (int i = 0; i < kStitchesPerPattern; ++i) {
      segment->addChild(reztest::newAction(i % 2 == 0 ? 0.5F : -0.5F, 1.0F));
    }
    pattern->addChild(segment);
    combination->addChild(pattern);
  }
  return combination;
}

void BM_NextStitchThroughTheFacadeOverTwentyPatterns(benchmark::State& state) {
  {
    REZ::CUniversalSewingProcessorMGR manager;
    USPI::IUniversalSewingProcessor& facade = *manager.getUniversalSewingProcessor();
    auto* const processor =
        dynamic_cast<REZ::CProcessor*>(REZ::CRezManager::instance()->getProcessor());
    processor->setUp(false);
    if (!processor->setCombination(twentyPatterns()) || !processor->process(false)) {
      state.SkipWithError("the combination was not processed");
    } else {
      facade.restartRegularSewing(0, true);
      USPI::TDualLayeredCommandPtr executing =
          facade.createRezDualLayeredCommand(10, 0.0, 0.0, 0.0, 0.0);
      std::int64_t restarts = 0;
      for (auto _ : state) {
        USPI::TDualLayeredCommandPtr next = facade.getNextRezDualLayeredCommand(executing);
        if (next->getMyFabricFeedY() == 0.0) {
          processor->rewind(-1, -1, -1, false);
          facade.restartRegularSewing(0, false);
          ++restarts;
          continue;
        }
        executing = next;
      }
      state.SetItemsProcessed(state.iterations() - restarts);
      state.counters["restarts"] = static_cast<double>(restarts);
    }
    processor->setCombination(REZ::TElementPtr());
  }
  REZ::CRezManager::destroyInstance();
}
BENCHMARK(BM_NextStitchThroughTheFacadeOverTwentyPatterns);

}  // namespace

BENCHMARK_MAIN();

}  // namespace universal_sewing_processor_bench
