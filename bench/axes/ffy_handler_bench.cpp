// CPU of one stitch's feed request on the fabric feed Y axis, from the send
// of the work feed to the started stepper move: the request crosses to the
// FFY thread, the handler maps it and queues the move, the runner prepares it
// and, the shaft resting inside "FFY_Enable", executes it at once. The end
// of the motion and the handler's settling time are outside the measurement.
// The time is the process's CPU time (the path runs on three threads).
//
// A stitch has 46 ms at 1300 stitches per minute.
#include <benchmark/benchmark.h>
#include <gmock/gmock.h>

#include "axes/ffyom2/ffy_fixture.h"

namespace ffy_handler_bench {

namespace {

class CBenchRuntime final : public vyxtest::FfyHandlerRuntime {
 public:
  void TestBody() override {}
  void up() {
    SetUp();
    makeCalibratedHandler();
    enterWindow("FFY_Enable", 50000);
  }
  void down() { TearDown(); }
  // One feed to its started move; false when it did not start.
  bool feed(float mm) {
    const int before = stepper.executions();
    onObserver([mm](auto& r) { (void)r.feed.send(mm); });
    return stepper.executions() == before + 1;
  }
  void finish() {
    endMotion();
    oxf::VirtualClock::advance(10);
  }
};

void BM_FeedRequestToStartedMove(benchmark::State& state) {
  CBenchRuntime runtime;
  runtime.up();
  float mm = 2.5F;
  for (auto _ : state) {
    if (!runtime.feed(mm)) state.SkipWithError("the move did not start");
    state.PauseTiming();
    runtime.finish();
    mm = -mm;
    state.ResumeTiming();
  }
  runtime.down();
}

}  // namespace

BENCHMARK(BM_FeedRequestToStartedMove)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

}  // namespace ffy_handler_bench
