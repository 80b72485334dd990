// The stitch regulator's manager ("ASL"). So far it only takes part in the life
// cycle, answering every phase at once; its work comes with the stitch regulator.
#pragma once

#include "system/symi/passive_sub_system_mgr.h"

namespace ASL {

class CAutomaticStitchLengthMGR final
    : public SYMI::TPassiveSubSystemMGR<SYMI::ISubSystemMGR, CAutomaticStitchLengthMGR> {
 public:
  CAutomaticStitchLengthMGR() : TPassiveSubSystemMGR({"ASL", 9}) {}

  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(CAutomaticStitchLengthMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static CAutomaticStitchLengthMGR* instance();
};

}  // namespace ASL
