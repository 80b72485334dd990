/*
 * Holds the gates a start has to pass: an inhibit set by message, a vote whose outcome is passed
 * on to the position controller, and a request to the safety circuit that is refused unless the
 * circuit was last reported active.
 */
#include "maindrive/ums/start_gates.h"

#include "maindrive/ums/position_controller.h"

namespace UMS {

// --- start inhibit ---

CDisableStartManager::CDisableStartManager() = default;

void CDisableStartManager::onDisableStart(UMSI::CMsgUMSDisableStart& message) {
  startDisabled_ = message.isSet();
  if (!startDisabled_) return;
  result_.send(startPending_ ? 1 : 0, static_cast<std::int32_t>(message.getSequenceNumber()));
}

bool CDisableStartManager::isStartDisabled() {
  // Asking has an effect: a start let through here makes a later inhibit answer 1 instead of 0.
  if (!startDisabled_) startPending_ = true;
  return startDisabled_;
}

// --- before-start vote ---

CImmediatelyBeforeStartControl::CImmediatelyBeforeStartControl(CPositionController& controller)
    : controller_(controller) {}

void CImmediatelyBeforeStartControl::requestStart() {
  CMsgUMSImmediatelyBeforeStartSender::send();
}

void CImmediatelyBeforeStartControl::onStartOk(UMSI::CMsgUMSImmediatelyBeforeStartOk&) {
  controller_.toConfirmStart();
}

void CImmediatelyBeforeStartControl::onStartFailed(UMSI::CMsgUMSImmediatelyBeforeStartFailed&) {
  controller_.toDenyStart();
}

// --- safety circuit ---

bool CUSSControl::request(bool hold) {
  if (USSI::CMsgUSSState::getLastActive()) {
    hold_ = hold;
    // Repeated requests renew `hold_` but send nothing more.
    if (!requested_) {
      CMsgUSSSetSender::send(true);
      requested_ = true;
    }
    return true;
  }
  CMsgUSSSetSender::send(false);
  hold_ = false;
  requested_ = false;
  return false;
}

void CUSSControl::release() {
  // After `request(true)` a release does nothing; a `request(false)` has to lift the hold first.
  if (hold_) return;
  CMsgUSSSetSender::send(false);
  requested_ = false;
}

}  // namespace UMS
