// The update and backup manager ("AUC"). It does no work of its own: it
// makes the update controller on its thread in the creation phase, hands
// every later phase to it, deletes it at termination and hands it out to the
// start-up, which asks it for the preferred mode after a software update.
//
// Every forwarded phase needs the controller (an assertion failure without
// one); a token is passed on as a copy, so a phase ends when the controller
// lets its copy go.
#pragma once

#include <memory>

#include "system/symi/passive_sub_system_mgr.h"
#include "update/auc/automatic_update_controller.h"
#include "update/auci/automatic_update_controller_mgr.h"

namespace AUC {

class CAutomaticUpdateControllerMGR final
    : public SYMI::TPassiveSubSystemMGR<AUCI::IAutomaticUpdateControllerMGR> {
 public:
  // What makes the controller on the manager's thread; tests give their own.
  using TControllerFactory = std::unique_ptr<CAutomaticUpdateController> (*)(oxf::OMThread* thread);

  explicit CAutomaticUpdateControllerMGR(TControllerFactory factory = nullptr);
  ~CAutomaticUpdateControllerMGR() override;

  void doCreateSubSystem() override;
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  void doPrepareModeChange(SYMI::TConfirmationTokenPtr token) override;
  using TPassiveSubSystemMGR::doPrepareModeChange;
  void doPrepareTerminate(SYMI::TConfirmationTokenPtr token) override;
  bool doReadConfiguration() override;
  bool doResolveRelations() override;
  void doStart() override;
  // Without a controller (never made, or terminated) it does nothing.
  void doTerminate() override;
  void doEnterAnyRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                         SYMI::TConfirmationTokenPtr token) override;
  AUCI::IAutomaticUpdateController* getAutomaticUpdateController() override { return controller_.get(); }

  CAutomaticUpdateController* getController() const noexcept { return controller_.get(); }

 private:
  CAutomaticUpdateController& controller() const;

  const TControllerFactory factory_;
  std::unique_ptr<CAutomaticUpdateController> controller_;
};

}  // namespace AUC
