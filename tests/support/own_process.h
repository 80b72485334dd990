// Test support: the tests that cannot share their process with others. The
// test programs run their tests a few processes at a time, each process
// running many tests one after the other; a test that needs what only a fresh
// process has (statics nobody may have touched before it, say) is named here
// with the reason, and then runs alone in a process of its own.
//
//   VYX_NEEDS_OWN_PROCESS("StaticSeries.*", "checks what exists before main");
//
// The pattern takes `*` (any characters) and `?` (one character) and is
// matched, as the machine matches file names, against the test's full name
// "Suite.Test" (with its parameter suffix, if any). Prefer resetting the state a test touches: a process of its
// own costs the program's whole start.
#pragma once

namespace vyxtest {

// Registers the pattern; always true (for the static that holds the call).
bool needsOwnProcess(const char* pattern, const char* reason);

}  // namespace vyxtest

#define VYX_OWN_PROCESS_JOIN2(a, b) a##b
#define VYX_OWN_PROCESS_JOIN(a, b) VYX_OWN_PROCESS_JOIN2(a, b)
#define VYX_NEEDS_OWN_PROCESS(pattern, reason)                                 \
  [[maybe_unused]] static const bool VYX_OWN_PROCESS_JOIN(vyxOwnProcess_, __COUNTER__) = \
      ::vyxtest::needsOwnProcess(pattern, reason)
