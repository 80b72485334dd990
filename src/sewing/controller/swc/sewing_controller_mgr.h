// The sewing controller's manager ("SWC"). So far it only takes part in the life
// cycle, answering every phase at once; its work comes with the sewing controller.
#pragma once

#include "sewing/controller/swci/sewing_controller_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace SWC {

class CSewingControllerMGR final : public SYMI::TPassiveSubSystemMGR<SWCI::ISewingControllerMGR> {
 public:
  CSewingControllerMGR() : TPassiveSubSystemMGR({"SWC", 13}) {}
};

}  // namespace SWC
