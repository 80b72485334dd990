// The presser-foot recognition's manager ("PFRSorel2"). So far it only takes part in the life
// cycle, answering every phase at once; its work comes with the sensors.
#pragma once

#include "system/symi/passive_sub_system_mgr.h"

namespace PFRSorel2 {

class CPFRecognitionMGR final
    : public SYMI::TPassiveSubSystemMGR<SYMI::ISubSystemMGR, CPFRecognitionMGR> {
 public:
  CPFRecognitionMGR() : TPassiveSubSystemMGR({"PFRSorel2", 11}) {}

  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(CPFRecognitionMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static CPFRecognitionMGR* instance();
};

}  // namespace PFRSorel2
