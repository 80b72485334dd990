// The thread tension axis's manager ("TTA"). So far it only takes part in the life
// cycle, answering every phase at once; its work comes with the stepper axes.
#pragma once

#include "axes/ttai/thread_tension_adjustment_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace TTANG1 {

class CThreadingRegulationMGR final
    : public SYMI::TPassiveSubSystemMGR<TTAI::IThreadTensionAdjustmentMGR> {
 public:
  CThreadingRegulationMGR() : TPassiveSubSystemMGR({"TTA", 1}) {}
};

}  // namespace TTANG1
