// Test support for the serial protocol: a byte channel whose far end the test
// plays (it feeds the bytes the host sends, sees every frame the machine
// sends and confirms or withholds them), port users that note what they hear,
// and the manager with both contexts on a thread of its own, on virtual time.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "hostlink/spds/serial_protokoll_mgr.h"
#include "hostlink/spds/spd_frame.h"
#include "io/iopi/communication_channel_abstract.h"
#include "platform/oxf/om_thread.h"
#include "platform/oxf/oxf.h"
#include "platform/oxf/virtual_clock.h"
#include "support/scripted_channel.h"
#include "support/system_runtime.h"

namespace vyxtest {

struct CFrame {
  std::uint8_t port;
  bool last;
  std::string payload;
  friend bool operator==(const CFrame&, const CFrame&) = default;
};

inline std::string frameBytes(std::uint8_t port, std::uint8_t last, std::string_view payload,
                              std::uint8_t reserved = 0) {
  std::string out;
  SPDS::CSpdFrameHeader{port, reserved, last, static_cast<std::uint32_t>(payload.size())}.appendTo(out);
  out.append(payload);
  return out;
}

inline std::string headerBytes(std::uint8_t port, std::uint8_t last, std::uint32_t length,
                               std::uint8_t reserved = 0) {
  std::string out;
  SPDS::CSpdFrameHeader{port, reserved, last, length}.appendTo(out);
  return out;
}

// Splits a byte stream into frames (it must hold whole frames).
inline std::vector<CFrame> splitFrames(std::string_view bytes) {
  std::vector<CFrame> frames;
  while (bytes.size() >= SPDS::kHeaderSize) {
    const SPDS::CSpdFrameHeader h = SPDS::CSpdFrameHeader::parse(bytes);
    frames.push_back({h.port, h.last != 0, std::string(bytes.substr(SPDS::kHeaderSize, h.length))});
    bytes.remove_prefix(SPDS::kHeaderSize + h.length);
  }
  EXPECT_TRUE(bytes.empty()) << "a frame was cut short";
  return frames;
}

// The frames the machine sent on the channel.
inline std::vector<CFrame> sentFrames(CScriptedChannel& channel) { return splitFrames(channel.sentBytes()); }

// What the users of ports hear, in one list: "<port> received <bytes>",
// "<port> sent", "<port> failed", "<port> lost", "<port> closed",
// "<port> dropped".
class CHearing {
 public:
  void note(std::string text) {
    std::lock_guard lk(m_);
    log_.push_back(std::move(text));
  }
  std::vector<std::string> log() {
    std::lock_guard lk(m_);
    return log_;
  }
  void clear() {
    std::lock_guard lk(m_);
    log_.clear();
  }

 private:
  std::mutex m_;
  std::vector<std::string> log_;
};

class CPortUser final : public SPDI::IProtokollCB {
 public:
  CPortUser(CHearing& hearing, std::uint8_t number) : hearing_(hearing), number_(number) {}
  void bind(SPDI::IProtokollPort* port) { port_ = port; }
  void onConnectionFailed() override { hearing_.note(prefix() + "failed"); }
  void onConnectionLost() override { hearing_.note(prefix() + "lost"); }
  // Takes the message at once, as users may (unless told to leave it).
  void onReceived() override {
    if (!taking) {
      hearing_.note(prefix() + "waiting");
      return;
    }
    SPDI::TReaderPtr message = port_->takeMessage();
    std::string bytes(static_cast<std::size_t>(message->getRemaining()), '\0');
    (void)message->readRaw(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    hearing_.note(prefix() + "received " + bytes);
    if (!answer.empty()) {
      write(answer);
      answer.clear();
    }
  }
  void onSent() override { hearing_.note(prefix() + "sent"); }
  void onMessageDropped() override { hearing_.note(prefix() + "dropped"); }
  SPDI::IProtokollPort* port() const noexcept { return port_; }
  bool taking = true;
  // Written once, in answer to the next message taken.
  std::string answer;
  void onPortClosed() override { hearing_.note(prefix() + "closed"); }
  // Sends the bytes as one message.
  void write(std::string_view bytes) {
    port_->openWriter()->writeRaw(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  }

 private:
  std::string prefix() const { return std::to_string(number_) + " "; }
  CHearing& hearing_;
  std::uint8_t number_;
  SPDI::IProtokollPort* port_ = nullptr;
};

// The manager with both contexts on the scripted channel, on virtual time.
class SpdRuntime : public ::testing::Test {
 protected:
  void SetUp() override {
    oxf::VirtualClock::enable();
    ASSERT_TRUE(oxf::OXF::initialize());
    lines_ = std::make_unique<CLineCapture>();
    SPDS::getTraceSource().setLevel(TCSI::eTraceWarning);
    ASSERT_TRUE(thread_.start());
    manager_ = std::make_unique<SPDS::CSerialProtokollMGR>();
    manager_->createContexts(&host_, &thread_);
    oxf::VirtualClock::drain();
  }
  void TearDown() override {
    oxf::VirtualClock::drain();
    closeManager();
    lines_.reset();
    oxf::OXF::end();
    oxf::VirtualClock::disable();
  }

  // Its statecharts stop first: the manager goes on this thread, as it goes
  // on its own in the system, while nothing of it runs.
  void closeManager() {
    thread_.end();
    manager_.reset();
  }

  // Opens the port for a user of the test's own.
  CPortUser& open(std::uint8_t number) {
    users_.push_back(std::make_unique<CPortUser>(hearing_, number));
    SPDI::IProtokollPort* port = manager_->openPort(number, users_.back().get());
    EXPECT_NE(port, nullptr) << "port " << int(number);
    users_.back()->bind(port);
    return *users_.back();
  }
  void connect() {
    host_.connect();
    oxf::VirtualClock::drain();
  }
  void feed(std::string_view bytes) {
    host_.feed(bytes);
    oxf::VirtualClock::drain();
  }
  bool traced(const std::string& text) { return lines_->has(text); }

  CScriptedChannel host_;
  oxf::OMThread thread_{"SPD"};
  std::unique_ptr<SPDS::CSerialProtokollMGR> manager_;
  CHearing hearing_;
  std::vector<std::unique_ptr<CPortUser>> users_;
  std::unique_ptr<CLineCapture> lines_;
};

}  // namespace vyxtest
