// The embroidery control's manager ("EBY"). So far it only takes part in the life
// cycle, answering every phase at once, and says while initialising that no
// embroidery module is attached (condition item `AttachEmbroideryModule` not
// fulfilled): there is no module link yet that could find one, and the
// start-up chooses Embroidery as the first run mode only for an attached
// module. Its work comes with the embroidery control.
#pragma once

#include "embroidery/ebyi/embroidery_mgr.h"
#include "machine/ccvi/condition_items.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace EBY {

class CEmbroideryMGR final : public SYMI::TPassiveSubSystemMGR<EBYI::IEmbroideryMGR> {
 public:
  CEmbroideryMGR() : TPassiveSubSystemMGR({"EBY", 13}) {}
  void doInitialize(SYMI::TConfirmationTokenPtr /*token*/) override {
    (void)moduleState_.send(CCVI::kAttachEmbroideryModule, false, false);
  }

 private:
  CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender moduleState_;
};

}  // namespace EBY
