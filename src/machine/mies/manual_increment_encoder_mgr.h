// The knobs' manager ("MIE"). So far it only takes part in the life
// cycle, answering every phase at once; its work comes with the machine control.
#pragma once

#include "machine/miei/manual_increment_encoder_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace MIES {

class CManualIncrementEncoderMGR final
    : public SYMI::TPassiveSubSystemMGR<MIEI::IManualIncrementEncoderMGR> {
 public:
  CManualIncrementEncoderMGR() : TPassiveSubSystemMGR({"MIE", 11}) {}
};

}  // namespace MIES
