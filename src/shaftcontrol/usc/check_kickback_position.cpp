/*
 * Follows one shaft window for the control: `watch` subscribes, each report updates `inWindow_`
 * and is passed on, and `stopWatching` unsubscribes.
 */
#include "shaftcontrol/usc/check_kickback_position.h"

#include "shaftcontrol/usc/upper_shaft_control.h"

namespace USC {

CCheckKickbackPosition::~CCheckKickbackPosition() { unregisterWindow(kKickbackWindow); }

void CCheckKickbackPosition::watch(CUpperShaftControl* owner) {
  windowName_ = kKickbackWindow;
  // Set before registering, or a report that comes at once would reach no owner.
  owner_ = owner;
  registerWindow(kKickbackWindow, 0);
}

void CCheckKickbackPosition::stopWatching() {
  if (!windowName_.empty()) unregisterWindow(windowName_);
  windowName_.clear();
}

void CCheckKickbackPosition::onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached& message) {
  inWindow_ = message.isInWindow();
  if (owner_ != nullptr) owner_->onKickbackPosition(inWindow_);
}

}  // namespace USC
