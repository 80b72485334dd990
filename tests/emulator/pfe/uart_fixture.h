// Test support for the simulated UARTs: a callback that counts completions,
// and a fixture that talks to a device point as the machine software's link
// does, on a link thread of its own when the device sleeps.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "core/msgi/msg_channel.h"
#include "emulator/pfe/pfe_trace.h"
#include "emulator/pfe/uart_point.h"
#include "platform/oxf/virtual_clock.h"
#include "points_fixture.h"

namespace vyxtest::pfe {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

class CCountingUartCB final : public IOPI::IUartDeviceCB {
 public:
  void onError(std::int32_t) override { ++errors; }
  void onDataReceived() override { ++received; }
  void onDataSent() override { ++sent; }
  std::atomic<int> received{0};
  std::atomic<int> sent{0};
  std::atomic<int> errors{0};
};

class UartRuntime : public PointsRuntime {
 protected:
  void SetUp() override {
    PointsRuntime::SetUp();
    PFE::getTraceSource().setLevel(TCSI::eTraceInfo);
    link_ = &thread("Link", 10);
    // The devices' own timers count only once messages are delivered.
    MSGI::startMessageDelivery();
  }
  void TearDown() override {
    PFE::getTraceSource().resetLevel();
    PointsRuntime::TearDown();
  }

  PFE::CUartOutputPoint& uart(const std::string& name) {
    auto* found = point<PFE::CUartOutputPoint>(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  // Writes the command from the test's thread (devices that do not sleep).
  void send(PFE::CUartOutputPoint& device, const Bytes& command) {
    const auto length = static_cast<std::int32_t>(command.size());
    EXPECT_EQ(device.getStreamWriter()->write(reinterpret_cast<const char*>(command.data()), length), length);
  }
  // Writes the command on the link thread; the test moves time.
  void post(PFE::CUartOutputPoint& device, const Bytes& command) {
    link_->post([this, &device, command] { send(device, command); });
  }
  // Every answer byte waiting in the receive stream.
  Bytes received(PFE::CUartOutputPoint& device) {
    auto& reader = dynamic_cast<PFE::CUartOutputPoint::CStreamReader&>(*device.getStreamReader());
    Bytes answer(reader.available());
    const auto length = static_cast<std::uint32_t>(answer.size());
    EXPECT_EQ(reader.read(reinterpret_cast<char*>(answer.data()), length), static_cast<std::int32_t>(length));
    return answer;
  }
  // The answer of a command that the device answers at once.
  Bytes exchange(PFE::CUartOutputPoint& device, const Bytes& command) {
    send(device, command);
    return received(device);
  }

  CRunner* link_ = nullptr;
};

}  // namespace vyxtest::pfe
