// The design feed's cost on a design of 1,000,000 stitch records (stitches,
// a jump every 50th record, a layer end every 10,000th, the end of the
// design last): the layer-time estimate when the stitch data arrives, then
// `loadBuffer` and one `processBuffer` per record, beside a bare loop over
// the same records in the same run (their offsets summed, their types
// counted). Goal: at most 100 times the bare loop's time per record
// ("to_bare" beside "goal_to_bare").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "../core/bench_threads.h"
#include "embroidery/ebyi/eby_messages.h"
#include "embroidery/ebyi/eby_stitches.h"
#include "embroidery/emmcmd/drive_speed_item.h"
#include "embroidery/emmcmd/eby_design.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"

namespace design_feed_bench {

namespace {

constexpr std::uint32_t kRecords = 1'000'000;
constexpr double kGoalToBare = 100.0;

// A feed whose stitches take 100 ms and whose speed falls with the length.
class CBenchFeed final : public EMMCmd::CEbyDesign {
 public:
  explicit CBenchFeed(oxf::OMThread* thread) : MSGI::IMsgReceiverThread(thread), CEbyDesign(thread) {}
  void doInitialize(SYMI::TConfirmationTokenPtr token) override { initializeFeed(token); }
  double getLayerTimeFactor() override { return 1.1; }
  std::int32_t getDriveSpeedForStitchOffsets(std::int32_t dx, std::int32_t dy) override {
    return std::max(100, 1000 - 10 * std::max(std::abs(dx), std::abs(dy)));
  }
  double getStitchDuration(std::int32_t /*dx*/, std::int32_t /*dy*/) override { return 100.0; }
  double getStandardLayerExtraTime() override { return 5.0; }
  void calculateDriveSpeed(EMMCmd::CDriveSpeedItem& item) override {
    item.setDriveSpeed(getDriveSpeedForStitchOffsets(item.OffsetX, item.OffsetY));
  }
};

EBYI::CEbyStitches* makeDesign() {
  auto* const stitches = new EBYI::CEbyStitches(kRecords);
  std::int32_t first = 0;
  for (std::uint32_t i = 0; i < kRecords; ++i) {
    const std::uint8_t layer = static_cast<std::uint8_t>(i / 10'000);
    std::uint8_t type = i % 50 == 49 ? 1 : 0;
    if (i % 10'000 == 9'999) type = 2;
    if (i + 1 == kRecords) type = 3;
    const auto dx = static_cast<std::int8_t>(static_cast<int>(i % 61) - 30);
    const auto dy = static_cast<std::int8_t>(static_cast<int>(i % 37) - 18);
    stitches->addStitch({dx, dy, type, layer});
    if (type >= 2) {
      EBYI::CEbyLayerRecord record;
      record.firstStitch = first;
      record.lastStitch = static_cast<std::int32_t>(i);
      stitches->addLayer(record);
      first = static_cast<std::int32_t>(i) + 1;
    }
  }
  return stitches;
}

// The bare loop: every record read once.
std::int64_t bareLoop(const EBYI::CEbyStitches& stitches) {
  std::int64_t sum = 0;
  for (std::uint32_t i = 0; i < stitches.getStitchCount(); ++i) {
    const EBYI::CEbyStitchRecord& record = stitches.getStitch(i);
    sum += record.offsetX + record.offsetY + (record.type == 1 ? 1000 : 0);
  }
  return sum;
}

void BM_FeedADesign(benchmark::State& state) {
  benchsupport::CWorkingThreads threads{"EBY"};
  benchsupport::CRunner& runner = threads.runner(0);
  std::unique_ptr<CBenchFeed> feed;
  runner.run([&] { feed = std::make_unique<CBenchFeed>(runner.getReactiveThread()); });
  EBYI::CEbyStitches* const stitches = makeDesign();
  stitches->addRef();
  PARI::detail::rememberLastParameterValue(
      PARI::TParameterConstPtr(new PARI::CParameter(PARI::EBY_STITCH_INDEX, new PARI::CVariant(std::int32_t{0}))));
  double feedNs = 0.0;
  double bareNs = 0.0;
  std::int64_t items = 0;
  for (auto _ : state) {
    runner.run([&] {
      const auto start = std::chrono::steady_clock::now();
      EBYI::CMsgEBYStitchData message(stitches);
      feed->onMsgEBYStitchData(message);
      feed->emptyBuffer();
      feed->loadBuffer();
      for (std::uint32_t i = 0; i < kRecords; ++i) feed->processBuffer();
      const auto fed = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(bareLoop(*stitches));
      const auto bare = std::chrono::steady_clock::now();
      feedNs += std::chrono::duration<double, std::nano>(fed - start).count();
      bareNs += std::chrono::duration<double, std::nano>(bare - fed).count();
      items += static_cast<std::int64_t>(feed->getQueue().size());
    });
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["feed_ns_per_record"] = feedNs / runs / kRecords;
  state.counters["bare_ns_per_record"] = bareNs / runs / kRecords;
  state.counters["to_bare"] = bareNs > 0.0 ? feedNs / bareNs : 0.0;
  state.counters["goal_to_bare"] = kGoalToBare;
  state.counters["queued_at_end"] = static_cast<double>(items) / runs;
  runner.run([&] { feed.reset(); });
  stitches->release();
}
BENCHMARK(BM_FeedADesign)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

}  // namespace design_feed_bench
