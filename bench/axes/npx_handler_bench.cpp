// CPU of one stitch's needle swing on the needle position X axis, from the
// send of the move in mm to the started stepper move: the request crosses
// to the NPX thread, the handler converts it over the published state,
// chooses the ramp and queues the move, the runner prepares it and, the
// shaft resting inside "NPX_Enable", executes it at once. The end of the
// motion and the handler's settling time are outside the measurement. The
// time is the process's CPU time (the path runs on three threads).
//
// A stitch has 46 ms at 1300 stitches per minute.
#include <benchmark/benchmark.h>
#include <gmock/gmock.h>

#include "axes/npxom2/npx_fixture.h"

namespace npx_handler_bench {

namespace {

class CBenchRuntime final : public vyxtest::NpxHandlerRuntime {
 public:
  void TestBody() override {}
  void up() {
    SetUp();
    makeCalibratedNpxHandler();
    enterWindow("NPX_Enable", 50000);
  }
  void down() { TearDown(); }
  // One swing to its started move; false when it did not start.
  bool swing(float mm) {
    const int before = needle.executions();
    onNpxSide([mm](auto& r) { (void)r.mm.send(mm, 0); });
    return needle.executions() == before + 1;
  }
  void finish() {
    endSwing();
    oxf::VirtualClock::advance(NPXOM2::CNPXHandler::kSettleMs);
  }
};

void BM_SwingRequestToStartedMove(benchmark::State& state) {
  CBenchRuntime runtime;
  runtime.up();
  float mm = 4.0F;
  for (auto _ : state) {
    if (!runtime.swing(mm)) state.SkipWithError("the move did not start");
    state.PauseTiming();
    runtime.finish();
    mm = -mm;
    state.ResumeTiming();
  }
  runtime.down();
}

}  // namespace

BENCHMARK(BM_SwingRequestToStartedMove)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

}  // namespace npx_handler_bench
