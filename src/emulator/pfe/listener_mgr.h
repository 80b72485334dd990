// The platform emulator's listener manager ("PFE"). When the emulator is
// configured as mode master it registers as such while initialising and asks
// for Sewing when the system is ready; otherwise it only takes part in the
// life cycle. The emulator's configuration that sets the flag comes with the
// platform emulator, so the flag is clear unless set here.
#pragma once

#include "system/symi/passive_sub_system_mgr.h"

namespace PFE {

class CListenerMGR final : public SYMI::TPassiveSubSystemMGR<SYMI::ISubSystemMGR, CListenerMGR>,
                           public SYMI::IChangeRunModeCB {
 public:
  CListenerMGR() : TPassiveSubSystemMGR({"PFE", 13}) {}

  void setModeMaster(bool modeMaster) noexcept { modeMaster_ = modeMaster; }
  bool isModeMaster() const noexcept { return modeMaster_; }

  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  // Asserts that the flag is set; asks for Sewing.
  void onReadyForRunMode() override;
  // A mode master never asks while a change is under way.
  void onChangeRunModeBusy() override;

  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(CListenerMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static CListenerMGR* instance();

 private:
  bool modeMaster_ = false;
};

}  // namespace PFE
