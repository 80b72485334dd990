// The benchmark program: every benchmark file in one Google Benchmark
// program, linked once instead of once a file (bench_program.h). It runs the
// file it is called by: each file is a link of the file's name to the program
// (build/.../bench/<name>), or the program is called with the file's name
// first (`vyx_bench <name> [flags]`). Only that file's benchmarks are
// registered, and its main runs them as the file's own program did.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_program.h"

namespace {

constexpr const char* kProgram = "vyx_bench";

struct SFile {
  std::vector<std::unique_ptr<benchmark::internal::Benchmark>> benchmarks;
  vyxbench::Main main = nullptr;
};

std::map<std::string, SFile>& files() {
  static std::map<std::string, SFile> all;
  return all;
}

std::string calledAs(const char* path) {
  std::string name = path == nullptr ? "" : path;
  const auto slash = name.find_last_of('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// A file's name in the program: its file name without the extension.
std::string fileName(const char* path) {
  std::string name = calledAs(path);
  return name.substr(0, name.find_last_of('.'));
}

int unknown(const std::string& name) {
  std::fprintf(stderr,
               "benchmark program: no benchmark file named \"%s\"; call it by a file's name (a link to it), "
               "or as %s <name>:\n",
               name.c_str(), kProgram);
  for (const auto& [known, file] : files()) std::fprintf(stderr, "  %s\n", known.c_str());
  return 2;
}

}  // namespace

benchmark::internal::Benchmark* vyxbench::keep(const char* path, benchmark::internal::Benchmark* benchmark) {
  files()[fileName(path)].benchmarks.emplace_back(benchmark);
  return benchmark;
}

bool vyxbench::registerMain(const char* path, Main main) {
  SFile& entry = files()[fileName(path)];
  if (entry.main != nullptr) {
    std::fprintf(stderr, "benchmark program: two mains for %s\n", path);
    std::abort();
  }
  entry.main = main;
  return true;
}

int vyxbench::runBenchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

int main(int argc, char** argv) {
  std::string name = calledAs(argc > 0 ? argv[0] : nullptr);
  if (name == kProgram) {
    if (argc < 2 || argv[1][0] == '-') return unknown("");
    // The file's name stands in for the program's from here on.
    name = argv[1];
    argv[1] = argv[0];
    ++argv;
    --argc;
  }
  const auto found = files().find(name);
  if (found == files().end()) return unknown(name);
  SFile& file = found->second;
  if (file.main == nullptr) {
    // Its benchmarks were kept, but nothing would run them.
    std::fprintf(stderr, "benchmark program: %s has no main (BENCHMARK_MAIN() or VYX_BENCH_MAIN)\n", name.c_str());
    return 2;
  }
  for (auto& benchmark : file.benchmarks) benchmark::internal::RegisterBenchmarkInternal(benchmark.release());
  file.benchmarks.clear();
  return file.main(argc, argv);
}
