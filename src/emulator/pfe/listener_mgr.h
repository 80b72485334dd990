// The platform emulator's subsystem manager ("PFE"), which the system manager
// takes through the life cycle. In the initialisation phase it lets the
// network's operating items announce themselves, and it reports a fatal
// error when the network file was at fault. It owns the script activator:
// made with the subsystem, its activations read with the configuration,
// started once the system is initialised and stopped when it prepares to end.
// It is never the run-mode master and asks for no run-mode change; every
// other phase is done at once.
#pragma once

#include <memory>

#include "emulator/pfe/script_activator.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace PFE {

class CListenerMGR final : public SYMI::TPassiveSubSystemMGR<SYMI::ISubSystemMGR, CListenerMGR>,
                           public SYMI::IChangeRunModeCB {
 public:
  CListenerMGR() : TPassiveSubSystemMGR({"PFE", 13}) {}

  // The emulator's operating items announce themselves; a network file at
  // fault is confirmed as a fatal error. Without an emulator: done at once.
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  void doCreateSubSystem() override;
  // The activator's `readConfiguration`.
  bool doReadConfiguration() override;
  void onSystemInitialized() override;
  void doPrepareTerminate(SYMI::TConfirmationTokenPtr token) override;
  // Never asked: the manager asks for no change.
  void onReadyForRunMode() override {}
  void onChangeRunModeBusy() override {}

  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(CListenerMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static CListenerMGR* instance();

  // Null before `doCreateSubSystem`.
  CScriptActivator* getScriptActivator() const noexcept { return activator_.get(); }

 private:
  std::unique_ptr<CScriptActivator> activator_;
};

}  // namespace PFE
