// The embroidery control's manager ("EBY"). So far it only takes part in the life
// cycle, answering every phase at once; its work comes with the embroidery control.
#pragma once

#include "embroidery/ebyi/embroidery_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace EBY {

class CEmbroideryMGR final : public SYMI::TPassiveSubSystemMGR<EBYI::IEmbroideryMGR> {
 public:
  CEmbroideryMGR() : TPassiveSubSystemMGR({"EBY", 13}) {}
};

}  // namespace EBY
