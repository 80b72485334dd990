// Test support of the sensors' managers: the answers of their life-cycle
// tokens, counted, and the captured trace lines that end with a text.
#pragma once

#include <atomic>
#include <string>

#include "support/system_runtime.h"
#include "system/symi/sub_system_mgr.h"

namespace vyxtest {

class CPhaseCounter final : public SYMI::IManagerCB {
 public:
  void confirmDone() override { ++done; }
  void confirmFatalError() override { ++fatal; }
  std::atomic<int> done{0};
  std::atomic<int> fatal{0};
};

// How many captured lines end with the text.
inline int countLinesEnding(CLineCapture& lines, const std::string& text) {
  int n = 0;
  for (const std::string& line : lines.lines()) {
    if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0) ++n;
  }
  return n;
}

}  // namespace vyxtest
