// How fast the calculated ramp computes the steps of a 600-step move: as a
// dry run (counting only), into a callback that takes every step, and into
// the step recorder of a stepper point. Counters report steps per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "io/iopi/ramp_strategies.h"
#include "io/iopi/stepper_ramp_single_step.h"
#include "prepared_ramp.h"

namespace ramp_bench {

namespace {

constexpr std::int32_t kSteps = 600;

IOPI::TStepperRampStrategyPtr makeRamp() {
  return IOPI::TStepperRampStrategyPtr(new IOPI::CStepperRampStrategyCalculatedRamp("Ramp", 2000, 500));
}

// Takes the step times and nothing else.
class CStepSink final : public IOPI::IStepperRampStrategy::IStepperRampCB {
 public:
  void addStep(std::uint16_t us) override { sum += us; }
  std::uint64_t sum = 0;
};

void BM_CalculatedRampDryRun(benchmark::State& state) {
  const IOPI::TStepperRampStrategyPtr ramp = makeRamp();
  for (auto _ : state) {
    std::int32_t steps = kSteps;
    std::int32_t timeUs = 0;
    ramp->run(steps, timeUs, nullptr);
    benchmark::DoNotOptimize(timeUs);
  }
  state.counters["steps/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kSteps, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CalculatedRampDryRun);

void BM_CalculatedRampEmitted(benchmark::State& state) {
  const IOPI::TStepperRampStrategyPtr ramp = makeRamp();
  CStepSink sink;
  for (auto _ : state) {
    std::int32_t steps = kSteps;
    std::int32_t timeUs = 0;
    ramp->run(steps, timeUs, &sink);
    benchmark::DoNotOptimize(sink.sum);
  }
  state.counters["steps/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kSteps, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CalculatedRampEmitted);

void BM_CalculatedRampRecorded(benchmark::State& state) {
  const IOPI::TStepperRampStrategyPtr ramp(new benchsupport::CPreparedRamp(makeRamp(), 32, 4, false));
  auto recorder = std::make_unique<IOPI::CStepperRampSingleStep>();
  for (auto _ : state) {
    const bool complete = recorder->start(ramp, kSteps, 0);
    benchmark::DoNotOptimize(complete);
  }
  state.counters["steps/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kSteps, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CalculatedRampRecorded);

}  // namespace

BENCHMARK_MAIN();

}  // namespace ramp_bench
