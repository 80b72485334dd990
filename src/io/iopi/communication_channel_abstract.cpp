#include "io/iopi/communication_channel_abstract.h"

#include "system/tcsi/assertion.h"

namespace IOPI {
namespace {

constexpr const char* kSource = "iopi/defaultconfig/ccommunicationchannelabstract";

}  // namespace

bool CCommunicationChannelAbstract::deactivate() {
  BTI::CMutexGuard guard(mutex_);
  if (!open_) return false;
  doClose();
  open_ = false;
  return true;
}

bool CCommunicationChannelAbstract::activate() {
  BTI::CMutexGuard guard(mutex_);
  if (callback_ == nullptr || open_) return false;
  doOpen();
  open_ = true;
  return true;
}

bool CCommunicationChannelAbstract::receive(char* buffer, std::int32_t length) {
  BTI::CMutexGuard guard(mutex_);
  return startTransfer(
      receivePending_, buffer != nullptr, length, [&] { doReceive(buffer, length); },
      [&] { notifyReceived(0); });
}

bool CCommunicationChannelAbstract::send(const char* buffer, std::int32_t length) {
  BTI::CMutexGuard guard(mutex_);
  return startTransfer(
      sendPending_, buffer != nullptr, length, [&] { doSend(buffer, length); }, [&] { notifySent(0); });
}

template <class Start, class CompleteEmpty>
bool CCommunicationChannelAbstract::startTransfer(bool& pending, bool hasBuffer, std::int32_t length,
                                                  Start start, CompleteEmpty completeEmpty) {
  TCSI::assertThat(length == 0 || hasBuffer, kSource);
  if (!open_ || !connected_ || pending) return false;
  pending = true;
  if (length != 0) {
    start();
  } else {
    completeEmpty();
  }
  return true;
}

bool CCommunicationChannelAbstract::setCallback(ICommunicationChannelCB* cb) {
  BTI::CMutexGuard guard(mutex_);
  TCSI::assertThat(cb != nullptr, kSource);
  if (callback_ != nullptr) return false;
  callback_ = cb;
  return true;
}

bool CCommunicationChannelAbstract::removeCallback(ICommunicationChannelCB* cb) {
  BTI::CMutexGuard guard(mutex_);
  TCSI::assertThat(cb != nullptr, kSource);
  if (cb != callback_) return false;
  callback_ = nullptr;
  return true;
}

bool CCommunicationChannelAbstract::configure(std::int32_t first, std::int32_t second) {
  BTI::CMutexGuard guard(mutex_);
  if (!open_) (void)doConfigure(first, second);
  return true;
}

bool CCommunicationChannelAbstract::isOpen() const {
  BTI::CMutexGuard guard(mutex_);
  return open_;
}

bool CCommunicationChannelAbstract::isConnected() const {
  BTI::CMutexGuard guard(mutex_);
  return connected_;
}

void CCommunicationChannelAbstract::notifyConnected() {
  BTI::CMutexGuard guard(mutex_);
  TCSI::assertThat(callback_ != nullptr && !connected_, kSource);
  connected_ = true;
  callback_->onConnected();
}

void CCommunicationChannelAbstract::notifyDisconnected() {
  BTI::CMutexGuard guard(mutex_);
  TCSI::assertThat(callback_ != nullptr, kSource);
  connected_ = false;
  open_ = false;
  receivePending_ = false;
  sendPending_ = false;
  callback_->onDisconnected();
}

void CCommunicationChannelAbstract::notifyReceived(std::int32_t length) {
  BTI::CMutexGuard guard(mutex_);
  TCSI::assertThat(callback_ != nullptr && receivePending_, kSource);
  receivePending_ = false;
  callback_->onReceived(length);
}

void CCommunicationChannelAbstract::notifySent(std::int32_t length) {
  BTI::CMutexGuard guard(mutex_);
  TCSI::assertThat(callback_ != nullptr && sendPending_, kSource);
  sendPending_ = false;
  callback_->onSent(length);
}

void CCommunicationChannelAbstract::notifyTransmissionError() {
  BTI::CMutexGuard guard(mutex_);
  TCSI::assertThat(callback_ != nullptr, kSource);
  callback_->onTransmissionError();
}

}  // namespace IOPI
