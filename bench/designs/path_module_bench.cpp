// The path calculation module over a generated design of 100,000 records
// (running stitches, zigzag columns and rows with jumps and colour changes
// between them): a bare pass that only moves the records through the
// provider, the module's copy at scale 1, and its regeneration at scale 2
// with length factor 1.5. Each reports records per second; one more runs
// the bare pass and the copy in turns and reports their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "designs/esp/generated_designs.h"
#include "designs/esp/path_module.h"

namespace path_module_bench {

namespace {

constexpr std::size_t kRecords = 100000;

const std::vector<vyxtest::SStitchRecord>& design() {
  static const std::vector<vyxtest::SStitchRecord> records = [] {
    std::vector<vyxtest::SStitchRecord> all;
    int x = 0, y = 0;
    for (std::uint32_t seed = 1; all.size() < kRecords; ++seed) {
      // Each part starts again near the middle, so that the design stays
      // inside a hoop.
      while (x != 0 || y != 0) {
        const int dx = std::clamp(-x, -120, 120), dy = std::clamp(-y, -120, 120);
        all.push_back({dx, dy, 1});
        x += dx;
        y += dy;
      }
      auto part = vyxtest::generateDesign(vyxtest::EDesignKind::eMixed, seed, 8);
      part.pop_back();  // the end record
      for (const vyxtest::SStitchRecord& r : part) {
        x += r.dx;
        y += r.dy;
      }
      all.insert(all.end(), part.begin(), part.end());
    }
    all.resize(kRecords - 1);
    all.push_back({0, 0, 3});
    return all;
  }();
  return records;
}

// Hands out the records and keeps what is written, in reserved room.
class CBenchProvider final : public ESP::IEspDataProvider {
 public:
  explicit CBenchProvider(const std::vector<vyxtest::SStitchRecord>& input) : input_(input) {
    output_.reserve(4 * input.size());
  }
  void rewind() {
    next_ = 0;
    output_.clear();
  }
  bool getNextStitch(int& dx, int& dy, int codes[5]) override {
    if (next_ >= input_.size()) {
      codes[0] = 3;
      return false;
    }
    const vyxtest::SStitchRecord& r = input_[next_++];
    dx = r.dx;
    dy = r.dy;
    codes[0] = r.type == 1 || r.type == 2 || r.type == 3 ? r.type : 0;
    codes[1] = codes[2] = codes[3] = codes[4] = 0;
    return true;
  }
  void addStitch(const int& dx, const int& dy, const int& code) override {
    output_.push_back({static_cast<std::int8_t>(dx), static_cast<std::int8_t>(dy), static_cast<std::int8_t>(code)});
  }
  std::size_t written() const { return output_.size(); }

 private:
  struct SOut {
    std::int8_t dx, dy, code;
  };
  const std::vector<vyxtest::SStitchRecord>& input_;
  std::size_t next_ = 0;
  std::vector<SOut> output_;
};

// Moves every record through the provider's interface, as the module
// reaches it, and nothing more.
void barePass(CBenchProvider& provider, ESP::IEspDataProvider* through) {
  provider.rewind();
  int dx = 0, dy = 0;
  int codes[5] = {};
  while (through->getNextStitch(dx, dy, codes)) through->addStitch(dx, dy, codes[0]);
  benchmark::DoNotOptimize(provider.written());
}

void BM_BarePass(benchmark::State& state) {
  CBenchProvider provider(design());
  ESP::IEspDataProvider* through = &provider;
  benchmark::DoNotOptimize(through);
  for (auto _ : state) barePass(provider, through);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * design().size()));
}
BENCHMARK(BM_BarePass)->Unit(benchmark::kMillisecond);

void BM_PathModule(benchmark::State& state, float scale, float lengthFactor) {
  CBenchProvider provider(design());
  for (auto _ : state) {
    provider.rewind();
    ESP::calculateStitchPath(scale, scale, lengthFactor, 0.0f, &provider);
    benchmark::DoNotOptimize(provider.written());
  }
  state.counters["written"] = static_cast<double>(provider.written());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * design().size()));
}
BENCHMARK_CAPTURE(BM_PathModule, CopyAtScaleOne, 1.0f, 1.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PathModule, RegenerationAtScaleTwo, 2.0f, 1.5f)->Unit(benchmark::kMillisecond);

// The bare pass and the copy at scale 1 in turns, each timed on its own, so
// that both see the same state of a busy machine; reports how many times
// longer the copy takes than the bare pass, beside the goal.
void BM_CopyBesideBarePass(benchmark::State& state) {
  CBenchProvider provider(design());
  ESP::IEspDataProvider* through = &provider;
  benchmark::DoNotOptimize(through);
  using TClock = std::chrono::steady_clock;
  TClock::duration bare{}, copy{};
  for (auto _ : state) {
    const TClock::time_point start = TClock::now();
    barePass(provider, through);
    const TClock::time_point between = TClock::now();
    provider.rewind();
    ESP::calculateStitchPath(1.0f, 1.0f, 1.0f, 0.0f, through);
    benchmark::DoNotOptimize(provider.written());
    bare += between - start;
    copy += TClock::now() - between;
  }
  state.counters["copy_to_bare"] =
      std::chrono::duration<double>(copy).count() / std::chrono::duration<double>(bare).count();
  state.counters["goal_at_most"] = 3.0;
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * design().size()));
}
BENCHMARK(BM_CopyBesideBarePass)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

}  // namespace path_module_bench
