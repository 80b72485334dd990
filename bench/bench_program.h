// One benchmark file of the benchmark program: every bench/**/*_bench.cpp is
// compiled into one Google Benchmark program, vyx_bench
// (bench_program.cpp), linked once instead of once a file. Each file keeps
// its own benchmarks and its own main under its name: build/.../bench/<name>
// is a link to the program, and the program runs the benchmarks of the file
// it is called by, through that file's main, and no other file's.
//
// Each file <name>.cpp keeps its code, after its includes, in namespace
// <name>: the files, compiled together as one, keep their helpers apart.
//
// The build includes this header first in every benchmark file. A file's
// name in the program is its file name without the extension, taken from
// where the macros below are written (so that files compiled a few at a time
// as one keep their own names). Google Benchmark's registering macros
// (BENCHMARK, BENCHMARK_CAPTURE, the template and fixture ones) keep their
// benchmarks for the file instead of registering them at start-up; the program registers the chosen file's before its main
// runs. A file's main is BENCHMARK_MAIN() (Google Benchmark's own: the flags
// read, the benchmarks run) or a function of the file's named by
// VYX_BENCH_MAIN(function), for a file that registers benchmarks or makes
// what they share around the run.
#pragma once

#include <benchmark/benchmark.h>

namespace vyxbench {

using Main = int (*)(int argc, char** argv);

// Keeps a benchmark of the file (its path, as __FILE__ gives it) until the
// program knows which file it runs, and returns it, so that its settings
// (->Arg(), ->Unit(), ...) follow.
benchmark::internal::Benchmark* keep(const char* path, benchmark::internal::Benchmark* benchmark);

// Names the file's main at start-up; true, so that it can set a static. A
// second main of one file is a fault of the build: it aborts.
bool registerMain(const char* path, Main main);

// Google Benchmark's own main: the flags read, the registered benchmarks run.
int runBenchmarks(int argc, char** argv);

}  // namespace vyxbench

#define VYX_BENCH_KEEP(benchmark) ::vyxbench::keep(__FILE__, benchmark)

#undef BENCHMARK
#define BENCHMARK(...)                     \
  BENCHMARK_PRIVATE_DECLARE(_benchmark_) = \
      VYX_BENCH_KEEP(new ::benchmark::internal::FunctionBenchmark(#__VA_ARGS__, &__VA_ARGS__))

#undef BENCHMARK_CAPTURE
#define BENCHMARK_CAPTURE(func, test_case_name, ...)                                             \
  BENCHMARK_PRIVATE_DECLARE(func) = VYX_BENCH_KEEP(new ::benchmark::internal::FunctionBenchmark( \
      #func "/" #test_case_name, [](::benchmark::State& st) { func(st, __VA_ARGS__); }))

#undef BENCHMARK_TEMPLATE1
#define BENCHMARK_TEMPLATE1(n, a) \
  BENCHMARK_PRIVATE_DECLARE(n) = VYX_BENCH_KEEP(new ::benchmark::internal::FunctionBenchmark(#n "<" #a ">", n<a>))

#undef BENCHMARK_TEMPLATE2
#define BENCHMARK_TEMPLATE2(n, a, b) \
  BENCHMARK_PRIVATE_DECLARE(n) =     \
      VYX_BENCH_KEEP(new ::benchmark::internal::FunctionBenchmark(#n "<" #a "," #b ">", n<a, b>))

#undef BENCHMARK_TEMPLATE
#define BENCHMARK_TEMPLATE(n, ...) \
  BENCHMARK_PRIVATE_DECLARE(n) =   \
      VYX_BENCH_KEEP(new ::benchmark::internal::FunctionBenchmark(#n "<" #__VA_ARGS__ ">", n<__VA_ARGS__>))

// The fixture macros (BENCHMARK_F, BENCHMARK_REGISTER_F, ...) all register
// through this one.
#undef BENCHMARK_PRIVATE_REGISTER_F
#define BENCHMARK_PRIVATE_REGISTER_F(TestName) BENCHMARK_PRIVATE_DECLARE(TestName) = VYX_BENCH_KEEP(new TestName())

#define VYX_BENCH_MAIN(function)                                              \
  [[maybe_unused]] static const bool BENCHMARK_PRIVATE_NAME(vyx_bench_main) = \
      ::vyxbench::registerMain(__FILE__, function)

#undef BENCHMARK_MAIN
#define BENCHMARK_MAIN() VYX_BENCH_MAIN(::vyxbench::runBenchmarks)
