// The safety circuit's manager ("USS"). So far it only takes part in the life
// cycle, answering every phase at once; its work comes with the shaft control.
#pragma once

#include "system/symi/passive_sub_system_mgr.h"

namespace USSOM2 {

class CUpperShaftSecurityMGR final
    : public SYMI::TPassiveSubSystemMGR<SYMI::ISubSystemMGR, CUpperShaftSecurityMGR> {
 public:
  CUpperShaftSecurityMGR() : TPassiveSubSystemMGR({"USS", 11}) {}

  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(CUpperShaftSecurityMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static CUpperShaftSecurityMGR* instance();
};

}  // namespace USSOM2
