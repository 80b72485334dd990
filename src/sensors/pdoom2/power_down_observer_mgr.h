// The power-down observer's manager ("PDO"). So far it only takes part in the life
// cycle, answering every phase at once; its work comes with the sensors.
#pragma once

#include "sensors/pdoi/power_down_observer_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace PDOOM2 {

class CPowerDownObserverMGR final : public SYMI::TPassiveSubSystemMGR<PDOI::IPowerDownObserverMGR> {
 public:
  CPowerDownObserverMGR() : TPassiveSubSystemMGR({"PDO", 0}) {}
};

}  // namespace PDOOM2
