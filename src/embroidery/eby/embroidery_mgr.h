// The embroidery control's manager ("EBY", default priority 13): takes
// everything embroidery-related through the life cycle on its working
// thread.
//
// create: the installed module command manager makes the module variant's
// objects, among them the design feed (on this thread) and the hoop object,
// which are installed; then the embroidery control (with its thread-tension
// controller), the EEPROM writer and the machine observer. read
// configuration: the control's, then the module's and the feed's (a failure
// of these two is traced and does not stop the start). resolve relations:
// the persistence manager and the power-down observer's manager (without
// it the machine observer is dropped), then the feed and the module.
// initialise: the thread-tension statechart, then the feed. calibrate: the
// module connection check, which holds the phase open while it runs. Every
// run-mode entry: the thread tension learns the mode, the token goes at
// once. prepare terminate: the control's scripts end, then the feed, then
// the module objects. terminate: the upper shaft control a script took on
// this thread is given back, then the writer, the observer, the control,
// then the feed and the hoop object this manager installed.
#pragma once

#include <memory>

#include "embroidery/ebyi/embroidery_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace EBY {

class CEbyControl;
class CEbyMachineObserver;
class CEbyWriteToEeprom;

class CEmbroideryMGR final : public SYMI::TPassiveSubSystemMGR<EBYI::IEmbroideryMGR> {
 public:
  static constexpr const char* kConfigurationFailed = "pModuleCmdMgr-> or pEbyDesign->doReadConfiguration() failed";

  CEmbroideryMGR();
  ~CEmbroideryMGR() override;

  void doCreateSubSystem() override;
  bool doReadConfiguration() override;
  bool doResolveRelations() override;
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  void doCalibrate(SYMI::TConfirmationTokenPtr token) override;
  void doEnterAnyRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                         SYMI::TConfirmationTokenPtr token) override;
  void doPrepareTerminate(SYMI::TConfirmationTokenPtr token) override;
  void doTerminate() override;

  // Null before creation and after termination; the observer also after
  // relations found no power-down observer manager.
  CEbyControl* getControl() const noexcept { return control_.get(); }
  CEbyMachineObserver* getMachineObserver() const noexcept { return machineObserver_.get(); }
  CEbyWriteToEeprom* getEepromWriter() const noexcept { return eepromWriter_.get(); }

 private:
  std::unique_ptr<CEbyControl> control_;
  std::unique_ptr<CEbyMachineObserver> machineObserver_;
  std::unique_ptr<CEbyWriteToEeprom> eepromWriter_;
};

}  // namespace EBY
