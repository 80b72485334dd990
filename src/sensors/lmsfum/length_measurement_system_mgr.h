// The length measurement's manager ("LMS"). So far it only takes part in the life
// cycle, answering every phase at once; its work comes with the sensors.
#pragma once

#include "sensors/lmsi/length_measurement_system_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace LMSFum {

class CLengthMeasurementSystemMGR final
    : public SYMI::TPassiveSubSystemMGR<LMSI::ILengthMeasurementSystemMGR> {
 public:
  CLengthMeasurementSystemMGR() : TPassiveSubSystemMGR({"LMS", 5}) {}
};

}  // namespace LMSFum
