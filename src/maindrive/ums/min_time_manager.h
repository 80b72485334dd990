// The minimum window time manager: turns the windows' minimum times into
// speed limits and temporary stops.
//
// So far it only takes part in the manager's phases: it keeps the position
// controller, hands out its window-time callback and reads no
// configuration; knowing no minimum time, it lets every start go ahead at
// once (posted, as the controller asks for it inside a transition).
#pragma once

#include "maindrive/ums/position_controller.h"
#include "maindrive/ums/window_encoder_manager.h"
#include "platform/oxf/om_reactive.h"

namespace UMS {

class CMinTimeManager final : public oxf::OMReactive {
 public:
  explicit CMinTimeManager(oxf::OMThread* thread) : OMReactive(thread) {}

  void setPositionController(CPositionController* controller) noexcept { positionController_ = controller; }
  CPositionController* getPositionController() const noexcept { return positionController_; }
  CMinTimeCB* getMinTimeCB() noexcept { return &minTimeCB_; }
  bool readConfiguration() { return true; }

  void wantStart() { post(kWantStart); }
  void cancelStart() { post(kCancelStart); }
  oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override;

 private:
  static constexpr oxf::OMEventId kWantStart = 31001;
  static constexpr oxf::OMEventId kCancelStart = 31000;
  void post(oxf::OMEventId id) {
    auto* event = new oxf::OMEvent(id);
    if (!send(event)) delete event;
  }

  CPositionController* positionController_ = nullptr;
  CMinTimeCB minTimeCB_;
};

inline oxf::TakeEventStatus CMinTimeManager::handleEvent(oxf::OMEvent& ev) {
  if (ev.getId() != kWantStart) return oxf::eEventNotConsumed;
  if (positionController_ != nullptr) positionController_->onMinTimeElapsed();
  return oxf::eEventConsumed;
}

}  // namespace UMS
