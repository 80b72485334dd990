// Test support: turns assertion reports into a test-only exception so that a
// test can see which check fired instead of the test program ending.
//
// A `CAssertionCatcher` installs itself as the assertion sink for its scope
// and restores the previous sink when it goes. Its exception unwinds out of
// the failing code; only code written to survive that (no noexcept frame in
// between) can be tested this way. Destructors are noexcept: checks inside
// them are tested with death tests instead.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "system/tcsi/assertion.h"

namespace vyxtest {

// What a caught assertion reported.
struct CAssertionReport {
  std::string sourcePath;
  std::int32_t line = 0;
};

class CAssertionCatcher final : public TCSI::IAssertionSink {
 public:
  CAssertionCatcher() : previous_(TCSI::setAssertionSink(this)) {}
  ~CAssertionCatcher() override { TCSI::setAssertionSink(previous_); }
  CAssertionCatcher(const CAssertionCatcher&) = delete;
  CAssertionCatcher& operator=(const CAssertionCatcher&) = delete;

  void onAssertionFailed(std::uint32_t, const char* sourcePath, std::int32_t line) override {
    throw CAssertionReport{sourcePath ? sourcePath : "", line};
  }

 private:
  TCSI::IAssertionSink* previous_;
};

// Runs the action under a catcher and answers the source path of the
// assertion it raised, or "" when it raised none.
template <class F>
std::string assertionSourceOf(F&& action) {
  CAssertionCatcher catcher;
  try {
    std::forward<F>(action)();
  } catch (const CAssertionReport& report) {
    return report.sourcePath;
  }
  return {};
}

}  // namespace vyxtest
