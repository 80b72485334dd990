// The white list of run-mode changes: which run modes may follow which. It
// restricts no change: every pair of run modes is allowed.
#pragma once

#include <cstdint>

namespace MAC {

class CModeChangeRestrictor {
 public:
  bool isModeChangeAllowed(std::int32_t /*fromRunMode*/, std::int32_t /*toRunMode*/) const noexcept {
    return true;
  }
};

}  // namespace MAC
