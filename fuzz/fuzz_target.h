// One target of the fuzz program: its name, what it does with one input, and
// what it sets up before the first. Every target file ends with
// VYX_FUZZ_TARGET(name, test, initialize); the program (fuzz_program.cpp)
// runs the target its name is called by.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vyxfuzz {

using TestOneInput = int (*)(const std::uint8_t* data, std::size_t size);
using Initialize = int (*)(int* argc, char*** argv);

// Adds a target to the program at start-up; true, so that it can set a
// static. A second target of one name is a fault of the build: it aborts.
bool registerTarget(const char* name, TestOneInput test, Initialize initialize);

}  // namespace vyxfuzz

#define VYX_FUZZ_TARGET(name, test, initialize)                            \
  [[maybe_unused]] static const bool vyxFuzzTargetRegistered_##name =      \
      ::vyxfuzz::registerTarget(#name, test, initialize)
