// Test support: the serial protocol's manager with a host monitor played by
// the test. Ports keep every message sent on them; the test hands messages to
// a port as if the host had sent them and tells the port's callback.
#pragma once

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "hostlink/spdi/serial_protokoll_mgr.h"
#include "serialization/seri/buffer_writers.h"
#include "system/sym/manager_slot.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace vyxtest {

class CHostPort final : public SPDI::IProtokollPort, private SPDI::CSpdSender {
 public:
  CHostPort(std::uint8_t number, SPDI::IProtokollCB* callback) : number_(number), callback_(callback) {}

  std::uint8_t getNumber() const override { return number_; }
  SPDI::TWriterPtr openWriter() override {
    return SPDI::TWriterPtr(new SPDI::CSpdWriter(number_, callback_, *this));
  }
  SPDI::TReaderPtr takeMessage() override {
    std::lock_guard lk(m_);
    if (received_.empty()) return {};
    SPDI::TReaderPtr reader(new SPDI::CSpdReader(std::move(received_.front())));
    received_.pop_front();
    return reader;
  }

  // The host sends a message to the port.
  void receive(std::string bytes) {
    {
      std::lock_guard lk(m_);
      received_.push_back(std::move(bytes));
    }
    callback_->onReceived();
  }
  void failConnection() { callback_->onConnectionFailed(); }
  // The link dropped a message of the host's on its way (too large).
  void dropMessage() { callback_->onMessageDropped(); }
  void loseConnection() { callback_->onConnectionLost(); }
  void close() { callback_->onPortClosed(); }
  void confirmSent() { callback_->onSent(); }
  // From now on every message sent is confirmed at once, as a link does
  // that takes it (a sender that waits for the confirmation goes on).
  void confirmSends(bool on) { confirmSends_.store(on); }
  // From now on every message sent fails at once, as on a link that no host
  // is connected to (kept in `sent` all the same).
  void failSends(bool on) { failSends_.store(on); }
  std::vector<std::string> sent() {
    std::lock_guard lk(m_);
    return sent_;
  }
  void clearSent() {
    std::lock_guard lk(m_);
    sent_.clear();
  }

 private:
  bool send(std::uint8_t, std::string&& message, SPDI::IProtokollCB*) override {
    {
      std::lock_guard lk(m_);
      sent_.push_back(std::move(message));
    }
    if (failSends_.load()) {
      callback_->onConnectionFailed();
    } else if (confirmSends_.load()) {
      callback_->onSent();
    }
    return true;
  }
  // The parts of a message are joined into the one message the host sees.
  bool sendPart(std::uint8_t, std::string&& part, SPDI::IProtokollCB*, bool endsMessage) override {
    {
      std::lock_guard lk(m_);
      joining_ += part;
      ++parts_;
      largestPart_ = std::max(largestPart_, part.size());
      if (endsMessage) sent_.push_back(std::exchange(joining_, std::string()));
    }
    if (confirmSends_.load()) callback_->onSent();
    return true;
  }

  std::uint8_t number_;
  SPDI::IProtokollCB* callback_;
  std::mutex m_;
  std::deque<std::string> received_;
  std::vector<std::string> sent_;
  std::string joining_;
  std::atomic<bool> confirmSends_{false};
  std::atomic<bool> failSends_{false};

 public:
  // How many parts came, and the largest (parts of messages sent so).
  std::size_t parts() {
    std::lock_guard lk(m_);
    return parts_;
  }
  std::size_t largestPart() {
    std::lock_guard lk(m_);
    return largestPart_;
  }

 private:
  std::size_t parts_ = 0;
  std::size_t largestPart_ = 0;
};

class CHostDouble final : public SYMI::TPassiveSubSystemMGR<SPDI::ISerialProtokollMGR> {
 public:
  CHostDouble() : TPassiveSubSystemMGR({"SPD", 12}) {
    SYM::TManagerSlot<SPDI::ISerialProtokollMGR>::keep(this, "test/chostdouble");
  }
  // Closes the ports still open, as the serial protocol's manager does.
  ~CHostDouble() override {
    for (auto& [number, port] : ports_) port->close();
  }
  SPDI::IProtokollPort* openPort(std::uint8_t number, SPDI::IProtokollCB* callback) override {
    std::lock_guard lk(m_);
    auto& port = ports_[number];
    if (port) return nullptr;
    port = std::make_unique<CHostPort>(number, callback);
    return port.get();
  }
  void closePort(SPDI::IProtokollPort* port) override {
    if (port == nullptr) return;
    std::lock_guard lk(m_);
    ports_.erase(port->getNumber());
  }
  CHostPort* port(std::uint8_t number) {
    std::lock_guard lk(m_);
    auto it = ports_.find(number);
    return it == ports_.end() ? nullptr : it->second.get();
  }

 private:
  std::mutex m_;
  std::map<std::uint8_t, std::unique_ptr<CHostPort>> ports_;
};

// The bytes of one monitor message built with the binary buffer writer.
template <class F>
std::string message(F&& fill) {
  std::string bytes;
  {
    SERI::CBinaryBufferWriter w(bytes);
    fill(w);
  }
  return bytes;
}

}  // namespace vyxtest
