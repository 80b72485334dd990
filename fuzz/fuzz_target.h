// One target of the fuzz program: its name, what it does with one input, and
// what it sets up before the first. Every target file <name>.cpp keeps its
// code, after its includes, in namespace <name> (several target files are
// compiled as one, and their entry points and helpers share names), and ends
// it with VYX_FUZZ_TARGET(name, test, initialize); the program
// (fuzz_program.cpp) runs the target its name is called by.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace vyxfuzz {

// A rule of the target broke: the fuzzer reports the abort.
inline void check(bool rule) {
  if (!rule) std::abort();
}

using TestOneInput = int (*)(const std::uint8_t* data, std::size_t size);
using Initialize = int (*)(int* argc, char*** argv);

// Adds a target to the program at start-up; true, so that it can set a
// static. A second target of one name is a fault of the build: it aborts.
bool registerTarget(const char* name, TestOneInput test, Initialize initialize);

}  // namespace vyxfuzz

#define VYX_FUZZ_TARGET(name, test, initialize)                            \
  [[maybe_unused]] static const bool vyxFuzzTargetRegistered_##name =      \
      ::vyxfuzz::registerTarget(#name, test, initialize)
