// The update and backup manager ("AUC"). So far it only takes part in the life
// cycle, answering every phase at once; its work comes with the update and backup.
#pragma once

#include "system/symi/passive_sub_system_mgr.h"
#include "update/auci/automatic_update_controller_mgr.h"

namespace AUC {

class CAutomaticUpdateControllerMGR final
    : public SYMI::TPassiveSubSystemMGR<AUCI::IAutomaticUpdateControllerMGR> {
 public:
  CAutomaticUpdateControllerMGR() : TPassiveSubSystemMGR({"AUC", 20}) {}
};

}  // namespace AUC
