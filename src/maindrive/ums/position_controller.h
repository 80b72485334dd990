// The position controller: takes the move requests, passes them through the
// start gates, ramps the drive and stops the shaft in the requested window.
//
// So far it only takes part in the manager's phases: it keeps its relations,
// reads no configuration, takes no move request and never calls the drive.
#pragma once

#include "maindrive/ums/window_encoder_manager.h"
#include "platform/oxf/om_reactive.h"
#include "system/symi/sub_system_mgr.h"

namespace UMS {

class CDrive;
class CMinTimeManager;

class CPositionController final : public oxf::OMReactive {
 public:
  explicit CPositionController(oxf::OMThread* thread) : OMReactive(thread) {}

  void setDrive(CDrive* drive) noexcept { drive_ = drive; }
  void setMinTimeManager(CMinTimeManager* manager) noexcept { minTimeManager_ = manager; }
  CDrive* getDrive() const noexcept { return drive_; }
  CMinTimeManager* getMinTimeManager() const noexcept { return minTimeManager_; }
  // The window callback through which it follows the windows.
  CWindowCB& getWindowCB() noexcept { return windowCB_; }

  bool readConfiguration() { return true; }
  void initialize(SYMI::TConfirmationTokenPtr) {}
  // A fatal error of the system: no move is running yet to stop.
  void stopForFatalError() {}

 private:
  CDrive* drive_ = nullptr;
  CMinTimeManager* minTimeManager_ = nullptr;
  CWindowCB windowCB_;
};

}  // namespace UMS
