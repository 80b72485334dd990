// Allocations and frees of the UI framework's small objects, beside the
// counted global operator new and delete in the same run.
//
// Runs/<size>: 256 objects of one size allocated, then freed in the order of
// their allocation (a screen built and torn down).
// Interleaved/<size>: a window of 64 live objects; each step frees one of
// them, chosen by a fixed pseudo-random walk, and allocates its replacement
// (objects made and dropped while a screen is redrawn).
// Mixed: the interleaved walk over 24-, 40- and 64-byte objects at once.
// The *Global variants do the same through ::operator new and delete.
//
// Counters: pairs (allocation and free pairs per second) and per_copy (how
// many pairs fit in the time of one copy of the 480 x 273 frame buffer,
// measured in the same run). The goal is to hold per_copy.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <new>
#include <vector>

#include "support/frame_copy_timing.h"
#include "ui/framework/uif/small_obj_allocator.h"

namespace uif_alloc_bench {

namespace {

using Clock = std::chrono::steady_clock;

double secondsPerCopy() { return vyxbench::secondsPerFrameCopy(200); }

struct SSmall {
  static void* take(std::size_t size) { return UIF::CUIFSmallObjAllocator::instance().allocate(size); }
  static void give(void* p, std::size_t size) { UIF::CUIFSmallObjAllocator::instance().deallocate(p, size); }
};

struct SGlobal {
  static void* take(std::size_t size) { return ::operator new(size); }
  static void give(void* p, std::size_t) { ::operator delete(p); }
};

void report(benchmark::State& state, std::int64_t pairs, double seconds) {
  state.counters["pairs"] = benchmark::Counter(static_cast<double>(pairs) / seconds);
  state.counters["per_copy"] = static_cast<double>(pairs) / seconds * secondsPerCopy();
}

template <class A>
void runs(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  std::array<void*, 256> held{};
  std::int64_t pairs = 0;
  const auto t0 = Clock::now();
  for (auto _ : state) {
    for (void*& p : held) p = A::take(size);
    benchmark::DoNotOptimize(held.data());
    for (void* p : held) A::give(p, size);
    pairs += static_cast<std::int64_t>(held.size());
  }
  report(state, pairs, std::chrono::duration<double>(Clock::now() - t0).count());
}

template <class A>
void interleaved(benchmark::State& state, const std::vector<std::size_t>& sizes) {
  constexpr std::size_t kWindow = 64;
  std::array<void*, kWindow> held{};
  std::array<std::size_t, kWindow> heldSize{};
  for (std::size_t i = 0; i < kWindow; ++i) {
    heldSize[i] = sizes[i % sizes.size()];
    held[i] = A::take(heldSize[i]);
  }
  std::uint32_t walk = 12345;
  std::int64_t pairs = 0;
  const auto t0 = Clock::now();
  for (auto _ : state) {
    for (int step = 0; step < 256; ++step) {
      walk = walk * 1664525u + 1013904223u;
      const std::size_t i = (walk >> 16) % kWindow;
      A::give(held[i], heldSize[i]);
      heldSize[i] = sizes[(walk >> 8) % sizes.size()];
      held[i] = A::take(heldSize[i]);
    }
    benchmark::DoNotOptimize(held.data());
    pairs += 256;
  }
  report(state, pairs, std::chrono::duration<double>(Clock::now() - t0).count());
  for (std::size_t i = 0; i < kWindow; ++i) A::give(held[i], heldSize[i]);
}

void Runs(benchmark::State& state) { runs<SSmall>(state); }
void RunsGlobal(benchmark::State& state) { runs<SGlobal>(state); }
void Interleaved(benchmark::State& state) {
  interleaved<SSmall>(state, {static_cast<std::size_t>(state.range(0))});
}
void InterleavedGlobal(benchmark::State& state) {
  interleaved<SGlobal>(state, {static_cast<std::size_t>(state.range(0))});
}
void Mixed(benchmark::State& state) { interleaved<SSmall>(state, {24, 40, 64}); }
void MixedGlobal(benchmark::State& state) { interleaved<SGlobal>(state, {24, 40, 64}); }

BENCHMARK(Runs)->Arg(24)->Arg(40)->Arg(64);
BENCHMARK(RunsGlobal)->Arg(24)->Arg(40)->Arg(64);
BENCHMARK(Interleaved)->Arg(24)->Arg(40)->Arg(64);
BENCHMARK(InterleavedGlobal)->Arg(24)->Arg(40)->Arg(64);
BENCHMARK(Mixed);
BENCHMARK(MixedGlobal);

}  // namespace

BENCHMARK_MAIN();

}  // namespace uif_alloc_bench
