// The screen's manager ("UUI"), on the window thread: it takes the window
// thread's window loop through the life cycle. Its initialisation opens the
// screen window (the phase completes when the window is up and the kit's
// loop waits for its first message); prepare-terminate and terminate end the
// loop again, and the thread goes on without a screen.
#pragma once

#include "system/symi/passive_sub_system_mgr.h"
#include "ui/framework/uuii/uui_mgr.h"

namespace UUIWin32 {

class CUUIWin32MGR final : public SYMI::TPassiveSubSystemMGR<UUII::IUUIMGR> {
 public:
  CUUIWin32MGR() : TPassiveSubSystemMGR({"UUI", 29, 0, true, true}) {}

  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  void doPrepareTerminate(SYMI::TConfirmationTokenPtr token) override;
  void doTerminate() override;
  oxf::OMThread* getWinThread() override;
};

}  // namespace UUIWin32
