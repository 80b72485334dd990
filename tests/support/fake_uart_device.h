// Test support: a UART point whose other end is a script. Each write is
// answered by the next scripted answer (or by the responder, when none is
// scripted): at once, inside the write, as a device that answers fast; held
// on the line until the test releases it; or not at all. The test can also
// raise a line error or put bytes on the line itself.
//
// The point behaves as a port does: bytes on the line wait in its receive
// buffer until a read asks for them; a read completes (`onDataReceived`)
// once it has every byte it asked for, inside `read` when they are there
// already, or when the last of them arrives. A write is confirmed
// (`onDataSent`) inside `write` unless the test holds the confirmations.
// `deactivate` drops the receive buffer and the pending read; what is held
// on the line stays there.
//
// Threads: the users call the point on theirs, the test on its own. The
// state is behind a lock; callbacks are called outside it.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "io/iopi/uart_device.h"

namespace vyxtest {

class CFakeUartDevice final : public IOPI::IUartDevice {
 public:
  enum class EDelivery { eInCall, eLater, eSilent };
  using TResponder = std::function<std::string(const std::string& request)>;

  // --- the script ---
  // The next write unanswered by the script is answered within the call.
  void answer(const std::string& bytes) { script(bytes, EDelivery::eInCall); }
  // ... held on the line until `release`.
  void answerLater(const std::string& bytes) { script(bytes, EDelivery::eLater); }
  // ... not answered.
  void stayQuiet() { script({}, EDelivery::eSilent); }
  // Answers every write that the script does not, within the call (an
  // empty answer is silence).
  void respondWith(TResponder responder) {
    std::lock_guard lk(m_);
    responder_ = std::move(responder);
  }
  // Writes are confirmed only by `confirmWrites` (true) or at once (false).
  void holdWriteConfirmations(bool hold) {
    std::lock_guard lk(m_);
    holdConfirmations_ = hold;
  }

  // --- the test's actions, any thread ---
  // Puts what is held on the line into the receive buffer.
  void release() {
    std::string held;
    {
      std::lock_guard lk(m_);
      held.swap(held_);
    }
    feed(held);
  }
  // Confirms the writes whose confirmation was held.
  void confirmWrites() {
    int count = 0;
    {
      std::lock_guard lk(m_);
      count = std::exchange(unconfirmed_, 0);
    }
    for (int i = 0; i < count; ++i) dataSent();
  }
  // A line error of that kind.
  void raiseError(std::int32_t kind) {
    std::lock_guard lk(cbLock_);
    if (callback_ != nullptr) callback_->onError(kind);
  }
  // Bytes arrive on the line.
  void feed(const std::string& bytes) {
    bool completed = false;
    {
      std::lock_guard lk(m_);
      received_ += bytes;
      completed = deliverLocked();
    }
    if (completed) dataReceived();
  }

  // --- what the test sees ---
  std::vector<std::string> writes() {
    std::lock_guard lk(m_);
    return writes_;
  }
  std::vector<std::string> takeWrites() {
    std::lock_guard lk(m_);
    return std::exchange(writes_, {});
  }
  int deactivations() {
    std::lock_guard lk(m_);
    return deactivations_;
  }
  int initializations() {
    std::lock_guard lk(m_);
    return initializations_;
  }
  std::vector<std::uint32_t> baudrates() {
    std::lock_guard lk(m_);
    return baudrates_;
  }
  bool isReadPending() {
    std::lock_guard lk(m_);
    return pending_ != nullptr;
  }

  // --- the point ---
  bool deactivate() override {
    std::lock_guard lk(m_);
    ++deactivations_;
    received_.clear();
    pending_ = nullptr;
    return true;
  }
  bool activate() override { return true; }
  // Refused while `lockRefused` is set (a script holds the port).
  bool lock() override { return !lockRefused.load(); }
  bool initialize() override {
    std::lock_guard lk(m_);
    ++initializations_;
    return true;
  }
  std::int32_t getRangeMax() override { return 255; }
  std::int32_t getRangeMin() override { return 0; }
  IOPI::IStreamReader* getStreamReader() override { return &reader_; }
  IOPI::IStreamWriter* getStreamWriter() override { return &writer_; }
  bool setCallback(IOPI::IUartDeviceCB* cb) override {
    std::lock_guard lk(cbLock_);
    callback_ = cb;
    return true;
  }
  bool configure(IOPI::CUartSettings& settings) override {
    std::lock_guard lk(m_);
    baudrates_.push_back(settings.getUartSettingsBaudrate());
    return true;
  }

  std::atomic<bool> lockRefused{false};

 private:
  struct SAnswer {
    std::string bytes;
    EDelivery delivery;
  };

  class CReader final : public IOPI::IStreamReader {
   public:
    explicit CReader(CFakeUartDevice& device) : device_(device) {}
    bool isReady() override { return true; }
    std::int32_t read(char* buffer, std::uint32_t length) override { return device_.read(buffer, length); }

   private:
    CFakeUartDevice& device_;
  };
  class CWriter final : public IOPI::IStreamWriter {
   public:
    explicit CWriter(CFakeUartDevice& device) : device_(device) {}
    bool isReady() override { return true; }
    std::int32_t write(const char* data, std::int32_t length) override { return device_.write(data, length); }

   private:
    CFakeUartDevice& device_;
  };

  void script(const std::string& bytes, EDelivery delivery) {
    std::lock_guard lk(m_);
    script_.push_back({bytes, delivery});
  }

  std::int32_t read(char* buffer, std::uint32_t length) {
    bool completed = false;
    std::int32_t atOnce = 0;
    {
      std::lock_guard lk(m_);
      pending_ = buffer;
      wanted_ = length;
      filled_ = 0;
      atOnce = static_cast<std::int32_t>(std::min<std::size_t>(received_.size(), length));
      completed = deliverLocked();
    }
    if (completed) dataReceived();
    return atOnce;
  }

  std::int32_t write(const char* data, std::int32_t length) {
    SAnswer reply{{}, EDelivery::eSilent};
    bool confirmNow = false;
    {
      std::lock_guard lk(m_);
      const std::string request(data, static_cast<std::size_t>(length));
      writes_.push_back(request);
      if (!script_.empty()) {
        reply = script_.front();
        script_.pop_front();
      } else if (responder_) {
        reply = {responder_(request), EDelivery::eInCall};
      }
      confirmNow = !holdConfirmations_;
      if (!confirmNow) ++unconfirmed_;
      if (reply.delivery == EDelivery::eLater) held_ += reply.bytes;
    }
    if (confirmNow) dataSent();
    if (reply.delivery == EDelivery::eInCall && !reply.bytes.empty()) feed(reply.bytes);
    return length;
  }

  // Moves received bytes into the pending read; true when it is complete.
  bool deliverLocked() {
    if (pending_ == nullptr) return false;
    const std::size_t n = std::min<std::size_t>(received_.size(), wanted_ - filled_);
    std::memcpy(pending_ + filled_, received_.data(), n);
    received_.erase(0, n);
    filled_ += n;
    if (filled_ < wanted_) return false;
    pending_ = nullptr;
    return true;
  }

  void dataReceived() {
    std::lock_guard lk(cbLock_);
    if (callback_ != nullptr) callback_->onDataReceived();
  }
  void dataSent() {
    std::lock_guard lk(cbLock_);
    if (callback_ != nullptr) callback_->onDataSent();
  }

  std::mutex m_;
  std::recursive_mutex cbLock_;
  IOPI::IUartDeviceCB* callback_ = nullptr;
  CReader reader_{*this};
  CWriter writer_{*this};
  std::deque<SAnswer> script_;
  TResponder responder_;
  bool holdConfirmations_ = false;
  int unconfirmed_ = 0;
  std::string held_;
  std::string received_;
  char* pending_ = nullptr;
  std::size_t wanted_ = 0;
  std::size_t filled_ = 0;
  std::vector<std::string> writes_;
  int deactivations_ = 0;
  int initializations_ = 0;
  std::vector<std::uint32_t> baudrates_;
};

}  // namespace vyxtest
