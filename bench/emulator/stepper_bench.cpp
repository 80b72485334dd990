// How fast a simulated stepper carries out a 600-step calculated ramp, every
// step published into the network: as a plain move and as a move watching
// for an edge (recorded first, then played back). Moves go forth and back so
// that the axis stays within its limits. Counters report moves and steps per
// second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "../core/bench_threads.h"
#include "../io/prepared_ramp.h"
#include "emulator/pfe/network_file.h"
#include "emulator/pfe/stepper_point.h"
#include "io/iopi/ramp_strategies.h"

namespace stepper_bench {

namespace {

using namespace vyxtest::pfe;  // NOLINT: the network builders

constexpr std::int32_t kSteps = 600;

class CMotionDone final : public IOPI::IStepper::IStepperMotionDoneCB {
 public:
  void onMotionDone(bool completed, std::int32_t steps) override { sum += completed ? 1 + steps : 0; }
  std::int64_t sum = 0;
};

// One stepper, "Axis", with a node that follows it.
std::string stepperNetwork() {
  const std::string stepper =
      node("StepperOutputPoint",
           attribute("PointId", "String", "stBench") + attribute("Description", "String", "bench") +
               attribute("RangeMin", "UnsignedInteger", "0") + attribute("RangeMax", "UnsignedInteger", "65535") +
               attribute("SynchStep", "UnsignedInteger", "0") + attribute("Reduction", "Float", "1") +
               attribute("InitialValue", "Float", "0") + attribute("MinValue", "Float", "-1000") +
               attribute("MaxValue", "Float", "1000"));
  return network(entry("Axis", stepper) +
                 entry("Twice", node("Addition", "", entry("SummandA", reference("Axis")) +
                                                         entry("SummandB", reference("Axis")))));
}

void moves(benchmark::State& state, bool untilEdge) {
  benchsupport::CWorkingThreads world{"PFE"};
  std::unique_ptr<PFE::CExpressionNamespace> space;
  world.runner(0).run([&] {
    registerTestKinds();
    space = std::make_unique<PFE::CExpressionNamespace>();
    readText(*space, stepperNetwork());
    space->link();
  });
  if (!space->getFault().empty()) {
    state.SkipWithError(space->getFault().c_str());
    world.runner(0).run([&] { space.reset(); });
    return;
  }
  auto& stepper = dynamic_cast<PFE::CStepperOutputPoint&>(space->find("Axis"));
  // Quarter steps on a table of 16 positions, selected for use.
  stepper.setMotionStrategy(IOPI::TStepperRampStrategyPtr(new benchsupport::CPreparedRamp(
      IOPI::TStepperRampStrategyPtr(new IOPI::CStepperRampStrategyCalculatedRamp("Ramp", 2000, 500)), 16, 4, true)));
  CMotionDone done;
  std::int32_t direction = 1;
  for (auto _ : state) {
    (void)stepper.doPrepareMotion(direction * kSteps, 0);
    const bool moved = untilEdge ? stepper.doExecuteMotion(IOPI::IStepper::eEndConditionNone, nullptr, &done)
                                 : stepper.doExecuteMotion(nullptr);
    if (!moved) {
      state.SkipWithError("the move failed");
      break;
    }
    direction = -direction;
  }
  benchmark::DoNotOptimize(done.sum);
  state.counters["moves/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["steps/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kSteps, benchmark::Counter::kIsRate);
  world.runner(0).run([&] { space.reset(); });
}

void BM_StepperCalculatedRampExecuteMotion(benchmark::State& state) { moves(state, false); }
void BM_StepperCalculatedRampMoveUntilEdge(benchmark::State& state) { moves(state, true); }

BENCHMARK(BM_StepperCalculatedRampExecuteMotion);
BENCHMARK(BM_StepperCalculatedRampMoveUntilEdge);

}  // namespace

BENCHMARK_MAIN();

}  // namespace stepper_bench
