// Test support: the answers of a manager's phase, counted (done, fatal
// error), and a confirmation token that answers to it.
#pragma once

#include <atomic>

#include "system/symi/sub_system_mgr.h"

namespace vyxtest {

class CPhaseRecorder final : public SYMI::IManagerCB {
 public:
  void confirmDone() override { ++done; }
  void confirmFatalError() override { ++fatal; }
  // A new token of the phase: done once its last copy is gone.
  SYMI::TConfirmationTokenPtr token() { return SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(this)); }

  std::atomic<int> done{0};
  std::atomic<int> fatal{0};
};

}  // namespace vyxtest
