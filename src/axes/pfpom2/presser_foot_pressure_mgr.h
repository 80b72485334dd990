// The presser-foot pressure's manager ("PFP"). So far it only takes part in the life
// cycle, answering every phase at once; its work comes with the stepper axes.
#pragma once

#include "axes/pfpi/presser_foot_pressure_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace PFPOM2 {

class CPresserFootPressureMGR final
    : public SYMI::TPassiveSubSystemMGR<PFPI::IPresserFootPressureMGR> {
 public:
  CPresserFootPressureMGR() : TPassiveSubSystemMGR({"PFP", 22}) {}
};

}  // namespace PFPOM2
