// The embroidery control's manager ("EBY"). It takes the module variant's
// objects through the life cycle: when created it has the installed module
// command manager make the module's command creator, EEPROM parameter list,
// design feed (on this manager's thread) and hoop object, and installs the
// feed and the hoop; it reads their configuration, resolves their relations,
// initialises the feed, lets it prepare termination and ends them.
//
// The rest of the embroidery control is not built yet: while initialising
// it says that no embroidery module is attached (condition item
// `AttachEmbroideryModule` not fulfilled), since no connection check runs
// that could find one, and the start-up chooses Embroidery as the first run
// mode only for an attached module.
#pragma once

#include "embroidery/ebyi/embroidery_mgr.h"
#include "machine/ccvi/condition_items.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace EBY {

class CEmbroideryMGR final : public SYMI::TPassiveSubSystemMGR<EBYI::IEmbroideryMGR> {
 public:
  static constexpr const char* kConfigurationFailed = "pModuleCmdMgr-> or pEbyDesign->doReadConfiguration() failed";

  CEmbroideryMGR() : TPassiveSubSystemMGR({"EBY", 13}) {}

  // The module objects, without a module command manager none.
  void doCreateSubSystem() override;
  // The module command manager's and the feed's configuration, both asked;
  // a failure is traced and does not stop the start.
  bool doReadConfiguration() override;
  // The feed's and the module command manager's relations.
  bool doResolveRelations() override;
  // Reports the module as not attached, then initialises the feed.
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  // The feed prepares its end; the module objects are deleted.
  void doPrepareTerminate(SYMI::TConfirmationTokenPtr token) override;
  // Ends the feed and the hoop object this manager installed.
  void doTerminate() override;

 private:
  CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender moduleState_;
};

}  // namespace EBY
