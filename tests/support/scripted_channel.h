// Test support: a communication channel whose far end the test plays (the
// host of the serial protocol, say). Bytes the test feeds while the channel
// is connected are handed to the receive asked for, once enough are there;
// what is sent is kept and confirmed at once unless the test holds the
// confirmations back. Between receives the receiving side may look at up to
// 64 KiB of the bytes fed and not yet taken and take a part of them
// (hostlink/spdi/read_ahead.h), unless the test turns that off. Any thread;
// the notifications run under the channel's lock, as the channel base wants.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "hostlink/spdi/read_ahead.h"
#include "io/iopi/communication_channel_abstract.h"

namespace vyxtest {

class CScriptedChannel final : public IOPI::CCommunicationChannelAbstract, public SPDI::IReadAheadChannel {
 public:
  // The host connects (after the channel was opened).
  void connect() {
    BTI::CMutexGuard guard(getMutex());
    ++connection_;
    notifyConnected();
  }
  // The host goes.
  void hangUp() {
    BTI::CMutexGuard guard(getMutex());
    ++connection_;
    if (isConnected()) notifyDisconnected();
  }
  // Whether the receiving side may look at the bytes fed (it may at first).
  void offerReadAhead(bool on) {
    BTI::CMutexGuard guard(getMutex());
    offersReadAhead_ = on;
  }
  // The bytes fed and not taken are shown as a copy, which only the
  // receiving side's next look replaces: feeding meanwhile moves nothing it
  // reads.
  SPDI::SReadAhead peekReadAhead() override {
    BTI::CMutexGuard guard(getMutex());
    if (!offersReadAhead_ || !isConnected() || buffer_ != nullptr) return {};
    viewed_.assign(inbound_, 0, std::min<std::size_t>(inbound_.size(), 64 * 1024));
    return SPDI::SReadAhead{viewed_.data(), viewed_.size(), connection_};
  }
  void consumeReadAhead(const SPDI::SReadAhead& view, std::size_t count) override {
    BTI::CMutexGuard guard(getMutex());
    if (view.connection != connection_ || !isConnected()) return;
    inbound_.erase(0, count);
    takenInPlace_ += count;
  }
  // The bytes the receiving side took from its looks so far.
  std::size_t takenInPlace() {
    BTI::CMutexGuard guard(getMutex());
    return takenInPlace_;
  }
  // Bytes the host sends; none arrive while no host is connected.
  void feed(std::string_view bytes) {
    BTI::CMutexGuard guard(getMutex());
    if (!isConnected()) return;
    inbound_.append(bytes);
    serve();
  }
  // Frames sent are confirmed only by `confirm` from now on, or again at
  // once.
  void holdConfirmations() { hold_ = true; }
  void confirmAtOnce() { hold_ = false; }
  void confirm() {
    BTI::CMutexGuard guard(getMutex());
    notifySent(static_cast<std::int32_t>(lastSent_));
  }
  std::string sentBytes() {
    BTI::CMutexGuard guard(getMutex());
    return sent_;
  }
  void clearSent() {
    BTI::CMutexGuard guard(getMutex());
    sent_.clear();
  }
  int opens() const { return opens_; }
  int closes() const { return closes_; }
  // Bytes fed that no receive has taken yet.
  std::size_t unread() {
    BTI::CMutexGuard guard(getMutex());
    return inbound_.size();
  }

 protected:
  void doOpen() override { ++opens_; }
  void doClose() override {
    ++closes_;
    ++connection_;
    buffer_ = nullptr;
    inbound_.clear();
    if (isConnected()) notifyDisconnected();
  }
  void doReceive(char* buffer, std::int32_t length) override {
    buffer_ = buffer;
    wanted_ = static_cast<std::size_t>(length);
    serve();
  }
  void doSend(const char* buffer, std::int32_t length) override {
    sent_.append(buffer, static_cast<std::size_t>(length));
    lastSent_ = static_cast<std::size_t>(length);
    if (!hold_) notifySent(length);
  }

 private:
  void serve() {
    if (buffer_ == nullptr || inbound_.size() < wanted_) return;
    inbound_.copy(buffer_, wanted_);
    inbound_.erase(0, wanted_);
    buffer_ = nullptr;
    notifyReceived(static_cast<std::int32_t>(wanted_));
  }

  std::string inbound_;
  char* buffer_ = nullptr;
  std::size_t wanted_ = 0;
  std::string sent_;
  std::size_t lastSent_ = 0;
  bool hold_ = false;
  bool offersReadAhead_ = true;
  std::uint32_t connection_ = 0;
  std::string viewed_;
  std::size_t takenInPlace_ = 0;
  int opens_ = 0;
  int closes_ = 0;
};

}  // namespace vyxtest
