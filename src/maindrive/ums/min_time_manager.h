// The minimum window time manager: turns the windows' minimum times into
// speed limits and temporary stops.
//
// So far it only takes part in the manager's phases: it keeps the position
// controller, hands out its window-time callback and reads no
// configuration.
#pragma once

#include "maindrive/ums/window_encoder_manager.h"
#include "platform/oxf/om_reactive.h"

namespace UMS {

class CPositionController;

class CMinTimeManager final : public oxf::OMReactive {
 public:
  explicit CMinTimeManager(oxf::OMThread* thread) : OMReactive(thread) {}

  void setPositionController(CPositionController* controller) noexcept { positionController_ = controller; }
  CPositionController* getPositionController() const noexcept { return positionController_; }
  CMinTimeCB* getMinTimeCB() noexcept { return &minTimeCB_; }
  bool readConfiguration() { return true; }

 private:
  CPositionController* positionController_ = nullptr;
  CMinTimeCB minTimeCB_;
};

}  // namespace UMS
