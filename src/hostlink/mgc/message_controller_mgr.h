// The message controller's manager ("MGC") of the host link. So far it only takes part in the life
// cycle, answering every phase at once; its work comes with the host communication.
#pragma once

#include "system/symi/passive_sub_system_mgr.h"

namespace MGC {

class CMessageControllerMGR final
    : public SYMI::TPassiveSubSystemMGR<SYMI::ISubSystemMGR, CMessageControllerMGR> {
 public:
  CMessageControllerMGR() : TPassiveSubSystemMGR({"MGC", 13}) {}

  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(CMessageControllerMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static CMessageControllerMGR* instance();
};

}  // namespace MGC
