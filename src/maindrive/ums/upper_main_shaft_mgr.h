// The main drive's manager ("UMS"). So far it only takes part in the life
// cycle, answering every phase at once; its work comes with the main drive.
#pragma once

#include "system/symi/passive_sub_system_mgr.h"

namespace UMS {

class CUpperMainShaftMGR final
    : public SYMI::TPassiveSubSystemMGR<SYMI::ISubSystemMGR, CUpperMainShaftMGR> {
 public:
  CUpperMainShaftMGR() : TPassiveSubSystemMGR({"UMS", 13}) {}

  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(CUpperMainShaftMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static CUpperMainShaftMGR* instance();
};

}  // namespace UMS
