// The fabric feed Y axis's manager ("FFY"). So far it only takes part in the life
// cycle, answering every phase at once; its work comes with the stepper axes.
#pragma once

#include "axes/ffyi/fabric_feed_y_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace FFYOM2 {

class CFabricFeedYMGR final : public SYMI::TPassiveSubSystemMGR<FFYI::IFabricFeedYMGR> {
 public:
  CFabricFeedYMGR() : TPassiveSubSystemMGR({"FFY", 1}) {}
};

}  // namespace FFYOM2
