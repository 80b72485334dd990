// The update controller's answer to the start-up's question for the first
// run mode: whether a restore of the user settings is due after a software
// update, and in which run mode and sub mode it runs.
#pragma once

#include <cstdint>

namespace AUCI {

class IAUCPreferredModeCB {
 public:
  virtual ~IAUCPreferredModeCB() = default;
  // Wanted: enter (run mode, sub mode) first; otherwise no preference.
  virtual void onPreferredMode(bool wanted, std::int32_t subMode, std::int32_t runMode) = 0;
};

}  // namespace AUCI
