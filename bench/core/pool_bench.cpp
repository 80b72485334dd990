// What one allocation and release costs from a fixed pool, a class pool and a
// paged pool, against the counted global operator new and delete and against
// the C heap directly.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "core/mmu/paged_pool.h"
#include "core/mmu/pooled.h"
#include "core/mmu/untyped_mem_pool.h"

namespace pool_bench {

namespace {

// One size for all five benchmarks, so that their figures differ by allocator and not by request.
constexpr std::size_t kBlockSize = 64;

class CBenchMessage : public MMU::CPooled<CBenchMessage, "CBenchMessage"> {
 public:
  // Zeroed by each `new`, so the class pool's figure includes clearing these 64 bytes; the other
  // loops leave their blocks unwritten.
  char payload[kBlockSize] = {};
};

// Built on the first call, which the benchmark makes before its loop, so construction is not
// timed; the threads of a run share the one pool.
MMU::CUntypedMemPool& fixedPool() {
  static MMU::CUntypedMemPool pool(1000, kBlockSize, "benchPool");
  return pool;
}

MMU::CPagedPool& pagedPool() {
  static MMU::CPagedPool pool(kBlockSize);
  return pool;
}

void BM_FixedPoolAllocateFree(benchmark::State& state) {
  MMU::CUntypedMemPool& pool = fixedPool();
  for (auto _ : state) {
    void* block = pool.allocate();
    benchmark::DoNotOptimize(block);
    pool.free(block);
  }
}
// Runs once alone and once with four threads contending; each thread holds one block at a time, so
// at most four are out.
BENCHMARK(BM_FixedPoolAllocateFree)->Threads(1)->Threads(4);

void BM_ClassPoolNewDelete(benchmark::State& state) {
  for (auto _ : state) {
    auto* message = new CBenchMessage;
    benchmark::DoNotOptimize(message);
    delete message;
  }
}
BENCHMARK(BM_ClassPoolNewDelete)->Threads(1)->Threads(4);

void BM_PagedPoolAllocateFree(benchmark::State& state) {
  MMU::CPagedPool& pool = pagedPool();
  for (auto _ : state) {
    void* block = pool.allocate();
    benchmark::DoNotOptimize(block);
    pool.free(block);
  }
}
BENCHMARK(BM_PagedPoolAllocateFree)->Threads(1)->Threads(4);

void BM_CountedNewDelete(benchmark::State& state) {
  for (auto _ : state) {
    auto* block = new char[kBlockSize];
    // Without this the compiler may drop the paired new and delete, leaving an empty loop.
    benchmark::DoNotOptimize(block);
    delete[] block;
  }
}
BENCHMARK(BM_CountedNewDelete)->Threads(1)->Threads(4);

void BM_MallocFree(benchmark::State& state) {
  for (auto _ : state) {
    void* block = std::malloc(kBlockSize);
    benchmark::DoNotOptimize(block);
    std::free(block);
  }
}
BENCHMARK(BM_MallocFree)->Threads(1)->Threads(4);

}  // namespace

BENCHMARK_MAIN();

}  // namespace pool_bench
