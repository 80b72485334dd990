// Raw commands per second of the processor's own command iterator walking a
// processed combination of 20 patterns (2 segments of 10 actions each) in
// combination mode, at the default trace level 3: each element handed to the
// creator, each pattern closed with its concatenation stitch, the break
// decided after every element, the walk climbing from pattern to pattern and
// wrapping to the first after the last. The stitch listeners are told of
// every command (none is registered).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "parameters/pari/param_ids.h"
#include "stitchprogram/model/rez/combination.h"
#include "stitchprogram/model/rez/element_test_support.h"
#include "stitchprogram/model/rez/error_manager.h"
#include "stitchprogram/model/rez/machine_default_factory.h"
#include "stitchprogram/model/rez/pattern.h"
#include "stitchprogram/model/rez/segment.h"
#include "stitchprogram/processor/rez/command_iterator.h"
#include "stitchprogram/processor/rez/operand_factory.h"

namespace command_iterator_bench {

namespace {

using REZ::TElementPtr;

TElementPtr twentyPatterns() {
  const TElementPtr combination(new REZ::CCombination(0.0F, 0.0F));
  combination->setTitle("C");
  for (int p = 0; p < 20; ++p) {
    const TElementPtr pattern(new REZ::CPattern(0.0F, 0.0F));
    pattern->setTitle("P" + std::to_string(p));
    for (int s = 0; s < 2; ++s) {
      const TElementPtr segment(new REZ::CSegment(0.0F, 0.0F));
      segment->setTitle("S" + std::to_string(s));
      for (int a = 0; a < 10; ++a) {
        segment->addChild(reztest::newAction(a % 2 == 0 ? 0.5F : -0.5F, 1.0F));
      }
      pattern->addChild(segment);
    }
    combination->addChild(pattern);
  }
  return combination;
}

// The factories, a processor set up over the machine tables in combination
// mode with the combination processed, and its walk at the start.
class CLoadedWalk {
 public:
  CLoadedWalk() {
    factory.realPatterns = true;
    factory.realSegments = true;
    factory.setOperandFactory(REZ::COperandFactory::getInstance());
    REZ::AElement::setOperandFactory(REZ::COperandFactory::getInstance());
    processor.setErrorManager(REZ::CErrorManager::getInstance());
    processor.setMachineDefaultFactory(REZ::CMachineDefaultFactory::createInstance());
    processor.setUp(false);
    processor.findMachineControlInput(PARI::SEW_MODE_IS_COMBINATION)
        ->getParameter()
        ->setTempBool(true);
    loaded = processor.setCombination(combination) && processor.process(false) &&
             processor.rewind(-1, -1, -1, false);
  }
  REZ::CProcessor::CCommandIterator& walk() { return processor.getCommandIterator(); }
  ~CLoadedWalk() {
    processor.setCombination(TElementPtr());
    processor.getMachineControlInputs().clear();
    processor.getMachineStateOutputs().clear();
    REZ::CMachineDefaultFactory::destroyInstance();
    REZ::AElement::setOperandFactory(nullptr);
    REZ::COperandFactory::destroyInstance();
  }
  CLoadedWalk(const CLoadedWalk&) = delete;
  CLoadedWalk& operator=(const CLoadedWalk&) = delete;

  reztest::CTestElementFactory factory;
  REZ::CProcessor processor;
  TElementPtr combination = twentyPatterns();
  bool loaded = false;
};

void BM_RawCommandsOfTwentyPatterns(benchmark::State& state) {
  CLoadedWalk machine;
  if (!machine.loaded) {
    state.SkipWithError("the combination could not be loaded");
    return;
  }
  std::int64_t commands = 0;
  for (auto _ : state) {
    bool lastPattern = false;
    bool lastAction = false;
    bool endOfPattern = false;
    const REZ::RcCommandPtr command = machine.walk().getNextCommandAndUpdateBreak(
        false, false, lastPattern, lastAction, endOfPattern);
    if (command.isNull()) {
      state.SkipWithError("the walk ended");
      break;
    }
    benchmark::DoNotOptimize(command.get());
    ++commands;
  }
  state.SetItemsProcessed(commands);
}
BENCHMARK(BM_RawCommandsOfTwentyPatterns);

}  // namespace

BENCHMARK_MAIN();

}  // namespace command_iterator_bench
