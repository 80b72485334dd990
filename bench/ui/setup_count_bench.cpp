// The count of the personal sewing entries, which a widget bound to it
// redoes each time it draws: with 1000 entries on the device "Personal"
// beside an empty one, in the same run. The count opens and counts the
// device blocking on the drawing thread, so its time is the storage
// device's round trips and the walk over the entries.
//
// Counters: none_us and many_us (microseconds per recount) and ratio
// (many / none).
#include <benchmark/benchmark.h>

#include <chrono>

#include "ui/service/uicstp/stp_fixture.h"

namespace setup_count_bench {

namespace {

using Clock = std::chrono::steady_clock;

class CBenchRuntime final : public uicstptest::SetupRuntime {
 public:
  void TestBody() override {}
  void up() { SetUp(); }
  void down() { TearDown(); }
  // Microseconds of `rounds` recounts with that many "Personal" entries.
  double recounts(std::int32_t entries, int rounds, std::int32_t& counted) {
    renewTrees(entries);
    bringUp();
    show(UICStp::CUICStpApp::kSubModeResetToFactory);
    UICStp::CUICStpWinSetup::CModelNrOfPersonalSewingEntries* model = window_->getModelNrOfPersonalSewingEntries();
    double us = 0.0;
    ui_->run([&] {
      const auto t0 = Clock::now();
      for (int i = 0; i < rounds; ++i) model->onDraw(nullptr);
      us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
      counted = model->getCount();
    });
    bringDown();
    return us;
  }
};

constexpr std::int32_t kMany = 1000;
constexpr int kRounds = 20;

void BM_CountWithManyEntriesBesideNone(benchmark::State& state) {
  CBenchRuntime runtime;
  runtime.up();
  double none = 0.0;
  double many = 0.0;
  std::int32_t counted = 0;
  for (auto _ : state) {
    none += runtime.recounts(0, kRounds, counted);
    if (counted != 2) state.SkipWithError("the empty device counted wrong");
    many += runtime.recounts(kMany, kRounds, counted);
    if (counted != kMany + 2) state.SkipWithError("the full device counted wrong");
  }
  const double n = static_cast<double>(state.iterations()) * kRounds;
  state.counters["none_us"] = none / n;
  state.counters["many_us"] = many / n;
  state.counters["ratio"] = none > 0.0 ? many / none : 0.0;
  runtime.down();
}

}  // namespace

BENCHMARK(BM_CountWithManyEntriesBesideNone)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();

}  // namespace setup_count_bench
