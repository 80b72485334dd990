// The embroidery stitch processor's manager ("ESP"). So far it only takes part in the life
// cycle, answering every phase at once; its work comes with the embroidery designs.
#pragma once

#include "designs/espi/embroidery_stitch_processor_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace ESP {

class CEmbroideryStitchProcessorMGR final
    : public SYMI::TPassiveSubSystemMGR<ESPI::IEmbroideryStitchProcessorMGR> {
 public:
  CEmbroideryStitchProcessorMGR() : TPassiveSubSystemMGR({"ESP", 20}) {}
};

}  // namespace ESP
