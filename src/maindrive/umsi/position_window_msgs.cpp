#include "maindrive/umsi/position_window_msgs.h"

#include <utility>

#include "maindrive/umsi/umsi_attributes.h"
#include "maindrive/umsi/umsi_statics.h"
#include "maindrive/umsi/window_manager.h"
#include "serialization/bti/mutex.h"
#include "system/tcsi/trace_source.h"

namespace UMSI {
namespace {

using CWindowReceiver = CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver;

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

namespace {

// The window messages alive, newest first, for the pending list.
struct SAliveWindowMessages {
  BTI::CMutex lock;
  CMsgUMSPositionWindowReached* newest = nullptr;
};

SAliveWindowMessages& aliveWindowMessages() {
  static SAliveWindowMessages alive;
  return alive;
}

constexpr std::int32_t kDelayReportUs = 10000;

}  // namespace

CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReached() : name_(&WindowName) { enterAlive(); }

CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReached(const std::string& windowName, bool inWindow,
                                                           std::int32_t direction, std::int32_t windowTimeUs,
                                                           CWindow2ReceiverList* receivers)
    : InWindow(inWindow),
      Direction(direction),
      WindowTimeUs(windowTimeUs),
      name_(&windowName),
      receivers_(receivers) {
  enterAlive();
}

void CMsgUMSPositionWindowReached::enterAlive() {
  SAliveWindowMessages& alive = aliveWindowMessages();
  BTI::CMutexGuard guard(alive.lock);
  nextAlive_ = std::exchange(alive.newest, this);
  if (nextAlive_ != nullptr) nextAlive_->previousAlive_ = this;
}

CMsgUMSPositionWindowReached::~CMsgUMSPositionWindowReached() {
  SAliveWindowMessages& alive = aliveWindowMessages();
  BTI::CMutexGuard guard(alive.lock);
  if (previousAlive_ != nullptr) {
    previousAlive_->nextAlive_ = nextAlive_;
  } else {
    alive.newest = nextAlive_;
  }
  if (nextAlive_ != nullptr) nextAlive_->previousAlive_ = previousAlive_;
}

void CMsgUMSPositionWindowReached::describe(SERI::ISerContext& context) {
  // Writing reads the referenced name; reading fills the message's own
  // name, which a message made for reading refers to.
  addMandatory(context, "WindowName", const_cast<std::string*>(name_));
  addMandatory(context, "InWindow", &InWindow);
  addMandatory(context, "Direction", &Direction);
  addMandatory(context, "WindowTimeUs", &WindowTimeUs);
}

void CMsgUMSPositionWindowReached::dispatchTo(MSGI::IMsgReceiver& receiver) {
  const std::int32_t elapsedUs = getProcessingTime();
  if (elapsedUs > kDelayReportUs && TCSI::isTraceEnabled(getTraceSource(), TCSI::eTraceInfo)) {
    TCSI::openTraceLine(getTraceSource(), TCSI::eTraceInfo, TCSI::eKindDefault)
        ->writeCString("CMsgUMSPositionWindowReached: ")
        .writeString(*name_)
        .writeCString(" delayed: ")
        .writeLong(elapsedUs / 1000)
        .writeCString(" ms");
  }
  static_cast<CWindowReceiver&>(receiver).onCMsgUMSPositionWindowReached(*this);
}

bool CMsgUMSPositionWindowReached::deliverTo(MSGI::IMsgReceiverList&, MSGI::IMsgReceiver* receiver) {
  return CWindowManager::instance().deliver(*this, receiver);
}

void CMsgUMSPositionWindowReached::traceSent(TCSI::CTraceSource& source) {
  IMessage::traceSent(source);
  if (TCSI::isTraceEnabled(source, TCSI::eTraceInfo)) tracePendingMessages(source);
}

void CMsgUMSPositionWindowReached::tracePendingMessages(TCSI::CTraceSource& source) {
  const std::int32_t level = source.getLevel();
  if (!TCSI::isTraceEnabled(source, level)) return;
  TCSI::openTraceLine(source, level, TCSI::eKindDefault)->writeCString("Pending Messages: ");
  SAliveWindowMessages& alive = aliveWindowMessages();
  BTI::CMutexGuard guard(alive.lock);
  std::int32_t index = 0;
  for (const CMsgUMSPositionWindowReached* message = alive.newest; message != nullptr;
       message = message->nextAlive_, ++index) {
    TCSI::openTraceLine(source, level, TCSI::eKindDefault)
        ->writeCString(" - Msg ")
        .writeLong(index)
        .writeCString(" WindowName: ")
        .writeString(*message->name_)
        .writeCString(" Dir: ")
        .writeLong(message->Direction)
        .writeCString(" In: ")
        .writeBool(message->InWindow);
  }
}

CWindowReceiver::~CMsgUMSPositionWindowReachedReceiver() { unregisterWindow(""); }

void CWindowReceiver::registerWindow(const std::string& windowName, std::uint32_t minTimeUs) {
  CWindowManager::instance().registerReceiver(windowName, this, rank_);
  if (minTimeUs != 0) CMsgUMSPositionSetMinWindowTimeSender::send(minTimeUs, windowName);
}

void CWindowReceiver::unregisterWindow(const std::string& windowName) {
  CWindowManager::instance().unregisterReceiver(windowName, this);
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
