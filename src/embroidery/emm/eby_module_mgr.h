// The embroidery module link's manager ("EMM"). So far it only takes part in the life
// cycle, answering every phase at once; its work comes with the embroidery control.
#pragma once

#include "system/symi/passive_sub_system_mgr.h"

namespace EMM {

class CEbyModuleMGR final : public SYMI::TPassiveSubSystemMGR<SYMI::ISubSystemMGR, CEbyModuleMGR> {
 public:
  CEbyModuleMGR() : TPassiveSubSystemMGR({"EMM", 20}) {}

  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(CEbyModuleMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static CEbyModuleMGR* instance();
};

}  // namespace EMM
