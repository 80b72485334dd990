// The needle position X axis's manager ("NPX"). So far it only takes part in the life
// cycle, answering every phase at once; its work comes with the stepper axes.
#pragma once

#include "axes/npxi/needle_position_x_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace NPXOM2 {

class CNeedlePositionXMGR final : public SYMI::TPassiveSubSystemMGR<NPXI::INeedlePositionXMGR> {
 public:
  CNeedlePositionXMGR() : TPassiveSubSystemMGR({"NPX", 1}) {}
};

}  // namespace NPXOM2
