// The lower thread observer's manager ("LTO"). So far it only takes part in the life
// cycle, answering every phase at once; its work comes with the sensors.
#pragma once

#include "sensors/ltoi/lower_thread_observer_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace LTOOM3 {

class CLowerThreadObserverMGR final
    : public SYMI::TPassiveSubSystemMGR<LTOI::ILowerThreadObserverMGR> {
 public:
  CLowerThreadObserverMGR() : TPassiveSubSystemMGR({"LTO", 15, 0, true, false}) {}
};

}  // namespace LTOOM3
