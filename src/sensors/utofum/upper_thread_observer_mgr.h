// The upper thread observer's manager ("UTO"). So far it only takes part in the life
// cycle, answering every phase at once; its work comes with the sensors.
#pragma once

#include "sensors/utoi/upper_thread_observer_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace UTOFum {

class CUpperThreadObserverMGR final
    : public SYMI::TPassiveSubSystemMGR<UTOI::IUpperThreadObserverMGR> {
 public:
  CUpperThreadObserverMGR() : TPassiveSubSystemMGR({"UTO", 5}) {}
};

}  // namespace UTOFum
