// Test support for UART users: a UART point of the tests' own with a
// scripted peer at the other end of its line.
//
// The point behaves as a port does: bytes that the peer sends wait in the
// point's receive buffer until a read asks for them; a read completes
// (`onDataReceived`) once it has every byte it asked for, at once when they
// are there already (before `read` returns) or when the peer sends the last
// of them. A write is taken at once (`onDataSent` before `write` returns)
// unless the test makes the point keep it; the peer may answer every byte
// written with the same byte (an echo) or with a byte of its own, or every
// write with a reply.
// `deactivate` drops the receive buffer and the pending read, as a port
// taken out of service does, and bytes the peer sends while the point is
// out of service are lost.
//
// A port that fills a read's buffer directly (`fillsReadsDirectly`): every
// byte goes into the pending read's buffer as it arrives, and the bytes of
// a read that is replaced or dropped are lost with it. Such a port owns the
// buffer until the read completes or the user starts another or deactivates
// the point; at each of the user's calls the peer checks that the bytes it
// put there are still there and counts the buffers the user changed
// meanwhile (`heldBufferOverwrites`).
//
// Threads: the test plays the peer on a thread of its choice (a runner of
// its own, as the emulator's points report on theirs); the users call the
// point on theirs. The point's state is behind a lock; callbacks are called
// outside it, under a lock of their own that `setCallback` takes too, so a
// callback that was replaced is never called afterwards.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "io/iopi/uart_device.h"

namespace vyxtest {

class CUartPeer final : public IOPI::IUartDevice {
 public:
  // --- the point ---
  bool deactivate() override {
    std::lock_guard lk(m_);
    life_.push_back("deactivate");
    checkHeldBufferLocked();
    active_ = false;
    received_.clear();
    pendingRead_ = nullptr;
    filled_.clear();
    return true;
  }
  bool activate() override {
    std::lock_guard lk(m_);
    life_.push_back("activate");
    active_ = true;
    return true;
  }
  bool initialize() override {
    std::lock_guard lk(m_);
    life_.push_back("initialize");
    return true;
  }
  std::int32_t getRangeMax() override { return 1; }
  std::int32_t getRangeMin() override { return 0; }
  IOPI::IStreamReader* getStreamReader() override { return &reader_; }
  IOPI::IStreamWriter* getStreamWriter() override { return &writer_; }
  bool lock() override {
    std::lock_guard lk(m_);
    if (refuseLock || (locked_ && exclusiveLock)) return false;
    locked_ = true;
    return true;
  }
  bool unlock() override {
    std::lock_guard lk(m_);
    const bool was = locked_;
    locked_ = false;
    return was && !refuseUnlock;
  }
  bool setCallback(IOPI::IUartDeviceCB* cb) override {
    std::lock_guard lk(cbLock_);
    callback_ = cb;
    return true;
  }
  bool configure(IOPI::CUartSettings& settings) override {
    std::lock_guard lk(m_);
    baudrates_.push_back(settings.getUartSettingsBaudrate());
    return !refuseConfigure;
  }

  // --- the peer, on the thread the test chooses ---
  // Sends the bytes down the line.
  void send(const std::string& bytes) {
    bool completed = false;
    {
      std::lock_guard lk(m_);
      if (!active_) return;
      received_ += bytes;
      completed = deliverLocked();
    }
    if (completed) dataReceived();
  }
  // Answers every byte written with the same byte / with this byte.
  void echo() {
    std::lock_guard lk(m_);
    answer_ = std::nullopt;
    echo_ = true;
  }
  void answerWith(char byte) {
    std::lock_guard lk(m_);
    echo_ = false;
    answer_ = byte;
  }
  // Sends the reply after every write it takes.
  void replyToEveryWrite(const std::string& reply) {
    std::lock_guard lk(m_);
    reply_ = reply;
  }

  // --- what the test sees ---
  std::string written() {
    std::lock_guard lk(m_);
    return written_;
  }
  std::vector<std::string> life() {
    std::lock_guard lk(m_);
    return life_;
  }
  std::vector<std::uint32_t> baudrates() {
    std::lock_guard lk(m_);
    return baudrates_;
  }
  bool isLocked() {
    std::lock_guard lk(m_);
    return locked_;
  }
  bool isReadPending() {
    std::lock_guard lk(m_);
    return pendingRead_ != nullptr;
  }
  // The pending reads whose buffer the user changed while the point held it.
  int heldBufferOverwrites() {
    std::lock_guard lk(m_);
    return heldBufferOverwrites_;
  }
  IOPI::IUartDeviceCB* callback() {
    std::lock_guard lk(cbLock_);
    return callback_;
  }
  // Reports a completion that nothing asked for, as a faulty driver might.
  void reportSpuriousReception() { dataReceived(); }

  // Settings of the test.
  std::atomic<bool> refuseLock{false};
  // Cleared: every user gets the port, as the emulated points give it.
  std::atomic<bool> exclusiveLock{true};
  std::atomic<bool> refuseUnlock{false};
  std::atomic<bool> refuseConfigure{false};
  // Writes are kept: `onDataSent` never comes.
  std::atomic<bool> keepWrites{false};
  std::atomic<bool> readerReady{true};
  std::atomic<bool> writerReady{true};
  // Bytes go into the pending read's buffer as they arrive.
  std::atomic<bool> fillsReadsDirectly{false};

 private:
  class CReader final : public IOPI::IStreamReader {
   public:
    explicit CReader(CUartPeer& peer) : peer_(peer) {}
    bool isReady() override { return peer_.readerReady; }
    std::int32_t read(char* buffer, std::uint32_t length) override { return peer_.startRead(buffer, length); }

   private:
    CUartPeer& peer_;
  };
  class CWriter final : public IOPI::IStreamWriter {
   public:
    explicit CWriter(CUartPeer& peer) : peer_(peer) {}
    bool isReady() override { return peer_.writerReady; }
    std::int32_t write(const char* data, std::int32_t length) override { return peer_.take(data, length); }

   private:
    CUartPeer& peer_;
  };

  std::int32_t startRead(char* buffer, std::uint32_t length) {
    bool completed = false;
    std::int32_t atOnce = 0;
    {
      std::lock_guard lk(m_);
      checkHeldBufferLocked();
      pendingRead_ = buffer;
      pendingLength_ = length;
      filled_.clear();
      atOnce = static_cast<std::int32_t>(std::min<std::size_t>(received_.size(), length));
      completed = deliverLocked();
    }
    if (completed) dataReceived();
    return atOnce;
  }
  std::int32_t take(const char* data, std::int32_t length) {
    bool completed = false;
    {
      std::lock_guard lk(m_);
      const std::string bytes(data, static_cast<std::size_t>(length));
      written_ += bytes;
      if (active_ && echo_) received_ += bytes;
      if (active_ && answer_) received_ += std::string(bytes.size(), *answer_);
      if (active_) received_ += reply_;
      completed = deliverLocked();
    }
    if (!keepWrites) sent();
    if (completed) dataReceived();
    return length;
  }
  // Fills the pending read when the buffer holds enough (a port that fills
  // reads directly: with what there is); true when the read is complete.
  bool deliverLocked() {
    if (pendingRead_ == nullptr) return false;
    if (fillsReadsDirectly) {
      const std::size_t count = std::min(received_.size(), pendingLength_ - filled_.size());
      std::memcpy(pendingRead_ + filled_.size(), received_.data(), count);
      filled_.append(received_, 0, count);
      received_.erase(0, count);
      if (filled_.size() < pendingLength_) return false;
      filled_.clear();
      pendingRead_ = nullptr;
      return true;
    }
    if (received_.size() < pendingLength_) return false;
    std::memcpy(pendingRead_, received_.data(), pendingLength_);
    received_.erase(0, pendingLength_);
    pendingRead_ = nullptr;
    return true;
  }
  void checkHeldBufferLocked() {
    if (pendingRead_ == nullptr || filled_.empty()) return;
    if (std::memcmp(pendingRead_, filled_.data(), filled_.size()) != 0) ++heldBufferOverwrites_;
  }
  void dataReceived() {
    std::lock_guard lk(cbLock_);
    if (callback_ != nullptr) callback_->onDataReceived();
  }
  void sent() {
    std::lock_guard lk(cbLock_);
    if (callback_ != nullptr) callback_->onDataSent();
  }

  std::mutex m_;
  std::recursive_mutex cbLock_;
  IOPI::IUartDeviceCB* callback_ = nullptr;
  CReader reader_{*this};
  CWriter writer_{*this};
  bool active_ = false;
  bool locked_ = false;
  bool echo_ = false;
  std::optional<char> answer_;
  std::string reply_;
  std::string received_;
  char* pendingRead_ = nullptr;
  std::size_t pendingLength_ = 0;
  // What a port that fills reads directly put into the pending read's buffer.
  std::string filled_;
  int heldBufferOverwrites_ = 0;
  std::string written_;
  std::vector<std::string> life_;
  std::vector<std::uint32_t> baudrates_;
};

}  // namespace vyxtest
