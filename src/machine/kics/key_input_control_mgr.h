// The key input's manager ("KIC"). So far it only takes part in the life
// cycle, answering every phase at once; its work comes with the machine control.
#pragma once

#include "machine/kici/key_input_control_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace KICS {

class CKeyInputControlMGR final : public SYMI::TPassiveSubSystemMGR<KICI::IKeyInputControlMGR> {
 public:
  CKeyInputControlMGR() : TPassiveSubSystemMGR({"KIC", 11}) {}
};

}  // namespace KICS
