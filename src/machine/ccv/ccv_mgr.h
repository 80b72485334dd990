// The sewing-condition evaluation's manager ("CCV"). So far it only takes part in the life
// cycle, answering every phase at once; its work comes with the machine control.
#pragma once

#include "machine/ccvi/ccv_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace CCV {

class CCCVMGR final : public SYMI::TPassiveSubSystemMGR<CCVI::ICCVMGR> {
 public:
  CCCVMGR() : TPassiveSubSystemMGR({"CCV", 20}) {}
};

}  // namespace CCV
