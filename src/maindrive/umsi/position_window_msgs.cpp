#include "maindrive/umsi/position_window_msgs.h"

#include "core/msgi/keyed_receivers.h"
#include "maindrive/umsi/umsi_attributes.h"
#include "serialization/bti/mutex.h"

namespace UMSI {
namespace {

using CWindowReceiver = CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver;

// The receivers of each window, by window name.
MSGI::CKeyedReceiverLists& windowSubscriptions() {
  static MSGI::CKeyedReceiverLists subscriptions(CMsgUMSPositionWindowReached::channel());
  return subscriptions;
}

// Guarded by the drive-state channel's lock.
std::int32_t gLastDriveState = 0;

}  // namespace

// --- minimum window time ---

void CMsgUMSPositionSetMinWindowTime::describe(SERI::ISerContext& context) {
  addMandatory(context, "WindowName", &WindowName);
  addMandatory(context, "MinTimeUs", &MinTimeUs);
  addUseBrake(context, &UseBrake);
}

void CMsgUMSPositionSetMinWindowTime::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgUMSPositionSetMinWindowTimeReceiver&>(receiver).onCMsgUMSPositionSetMinWindowTime(*this);
}

// --- window reached ---

void CMsgUMSPositionWindowReached::describe(SERI::ISerContext& context) {
  addMandatory(context, "WindowName", &WindowName);
  addMandatory(context, "InWindow", &InWindow);
  addMandatory(context, "Direction", &Direction);
  addMandatory(context, "WindowTimeUs", &WindowTimeUs);
}

void CMsgUMSPositionWindowReached::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CWindowReceiver&>(receiver).onCMsgUMSPositionWindowReached(*this);
}

bool CMsgUMSPositionWindowReached::deliverTo(MSGI::IMsgReceiverList&, MSGI::IMsgReceiver* receiver) {
  // The channel holds its lock while it delivers.
  return windowSubscriptions().deliver(WindowName, *this, receiver);
}

CWindowReceiver::~CMsgUMSPositionWindowReachedReceiver() { unregisterWindow(""); }

void CWindowReceiver::registerWindow(const std::string& windowName, std::uint32_t minTimeUs) {
  windowSubscriptions().add(windowName, this);
  if (minTimeUs != 0) CMsgUMSPositionSetMinWindowTimeSender::send(minTimeUs, windowName);
}

void CWindowReceiver::unregisterWindow(const std::string& windowName) {
  if (windowName.empty()) {
    windowSubscriptions().removeEverywhere(this);
  } else {
    windowSubscriptions().remove(windowName, this);
  }
}

// --- window registration ---

void CMsgUMSPositionRegisterWindow::describe(SERI::ISerContext& context) {
  addMandatory(context, "WindowName", &WindowName);
  addMandatory(context, "Add", &Add);
}

void CMsgUMSPositionRegisterWindow::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgUMSPositionRegisterWindowReceiver&>(receiver).onCMsgUMSPositionRegisterWindow(*this);
}

// --- drive state ---

void CMsgUMSDriveState::describe(SERI::ISerContext& context) { addMandatory(context, "State", &State); }

void CMsgUMSDriveState::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgUMSDriveStateReceiver&>(receiver).onCMsgUMSDriveState(*this);
}

bool CMsgUMSDriveState::deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) {
  // Under the channel's lock, which the channel holds while it delivers.
  gLastDriveState = State;
  return IMessage::deliverTo(receivers, receiver);
}

std::int32_t CMsgUMSDriveState::getLastState() {
  BTI::CMutexGuard guard(channel().getLock());
  return gLastDriveState;
}

}  // namespace UMSI
