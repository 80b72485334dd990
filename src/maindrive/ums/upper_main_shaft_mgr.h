// The main drive's manager ("UMS"): owns the subsystem's six active objects,
// creates them on its working thread, has each read its own configuration,
// wires their relations and initialises and starts them as the system
// manager takes it through the life cycle. It has no statechart and no
// configuration of its own.
//
// Relations are resolved before configuration is read, so the drive's
// companions exist when the drive's configuration (with their nested
// objects) is read. Every phase runs on the manager's working thread, where
// the six objects then run.
#pragma once

#include <memory>

#include "system/symi/passive_sub_system_mgr.h"

namespace UMS {

class CCurrentObserver;
class CDrive;
class CMinTimeManager;
class CPositionController;
class CSpeedMsgHandler;
class CWindowEncoderManager;

class CUpperMainShaftMGR final
    : public SYMI::TPassiveSubSystemMGR<SYMI::ISubSystemMGR, CUpperMainShaftMGR> {
 public:
  static constexpr const char* kSourceFile = "ums/defaultconfig/cuppermainshaftmgr";

  CUpperMainShaftMGR();
  ~CUpperMainShaftMGR() override;

  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(CUpperMainShaftMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static CUpperMainShaftMGR* instance();

  void doCreateSubSystem() override;
  bool doResolveRelations() override;
  // Every object reads, whatever the others answered; true when all did.
  bool doReadConfiguration() override;
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  void doTerminate() override;
  void onFatalError() override;

  CCurrentObserver* getCurrentObserver() const noexcept { return currentObserver_.get(); }
  CDrive* getDrive() const noexcept { return drive_.get(); }
  CMinTimeManager* getMinTimeManager() const noexcept { return minTimeManager_.get(); }
  CPositionController* getPositionController() const noexcept { return positionController_.get(); }
  CSpeedMsgHandler* getSpeedMsgHandler() const noexcept { return speedMsgHandler_.get(); }
  CWindowEncoderManager* getWindowEncoderManager() const noexcept { return windowEncoderManager_.get(); }

 private:
  std::unique_ptr<CCurrentObserver> currentObserver_;
  std::unique_ptr<CDrive> drive_;
  std::unique_ptr<CMinTimeManager> minTimeManager_;
  std::unique_ptr<CPositionController> positionController_;
  std::unique_ptr<CSpeedMsgHandler> speedMsgHandler_;
  std::unique_ptr<CWindowEncoderManager> windowEncoderManager_;
};

}  // namespace UMS
