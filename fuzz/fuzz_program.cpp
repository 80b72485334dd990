// The fuzz program: every fuzz target in one libFuzzer program, linked once
// instead of once a target. It runs the target it is called by: each target
// is a link of that name to the program (build/.../fuzz/<target>).
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "fuzz_target.h"

namespace {

struct Target {
  vyxfuzz::TestOneInput test;
  vyxfuzz::Initialize initialize;
};

std::map<std::string, Target>& targets() {
  static std::map<std::string, Target> all;
  return all;
}

const Target* chosen = nullptr;

std::string calledAs(const char* path) {
  std::string name = path == nullptr ? "" : path;
  const auto slash = name.find_last_of('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

bool vyxfuzz::registerTarget(const char* name, TestOneInput test, Initialize initialize) {
  if (!targets().emplace(name, Target{test, initialize}).second) {
    std::fprintf(stderr, "fuzz program: two targets named %s\n", name);
    std::abort();
  }
  return true;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const std::string name = calledAs(*argc > 0 ? (*argv)[0] : nullptr);
  const auto found = targets().find(name);
  if (found == targets().end()) {
    std::fprintf(stderr, "fuzz program: no target named \"%s\"; call it by a target's name (a link to it):\n",
                 name.c_str());
    for (const auto& [known, target] : targets()) std::fprintf(stderr, "  %s\n", known.c_str());
    std::exit(2);
  }
  chosen = &found->second;
  return chosen->initialize == nullptr ? 0 : chosen->initialize(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return chosen->test(data, size);
}
