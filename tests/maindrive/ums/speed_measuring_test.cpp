// The measured shaft speed: steady speeds read back as themselves in both
// directions, a reversal reads 0, small changes are not published, and
// speeds beyond what the shaft can do are dropped.
#include "maindrive/ums/speed_msg_handler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "maindrive/ums/ums_trace.h"
#include "maindrive/ums/window_encoder_manager.h"
#include "support/trace_capture.h"
#include "ums_fixture.h"

namespace speed_measuring_test {
namespace {

using UMS::CWindowEncoderManager;
using umstest::VirtualClock;

// The window "MMP_SpeedMeasuring" 0 .. 71 of 144 positions, the shaft
// synchronised at 0 and turned by the test as the emulator turns it.
class SpeedMeasuring : public umstest::MainDriveRuntime {
 protected:
  // The manager gets its window and points directly instead of from the stored configuration. The
  // watch is made before the handler starts, so that the first published speed is not missed, and
  // the edges are created after the window whose bounds they come from.
  void SetUp() override {
    MainDriveRuntime::SetUp();
    watchThread = &thread("WATCH", 20);
    watch = makeOn<umstest::CWatch>(*watchThread, PARI::VYX_CURRENT_SPEED);
    onDrive([this] {
      windows = std::make_unique<CWindowEncoderManager>(ums->getReactiveThread());
      windows->addWindow("MMP_SpeedMeasuring", std::make_unique<CWindowEncoderManager::CWindow2Encoder>(0, 71));
      windows->setPoints(&shaftPosition, &shaftDirection, &speed);
      windows->createEdges(144);
      windows->setSynchronized(true);
      handler = std::make_unique<UMS::CSpeedMsgHandler>(ums->getReactiveThread());
      handler->start();
    });
    VirtualClock::drain();
  }
  // The handler is released before the windows, the reverse of the order in which they were made,
  // and both on the drive's thread.
  void TearDown() override {
    onDrive([this] {
      handler.reset();
      windows.reset();
    });
    watchThread->run([this] { watch.reset(); });
    UMS::getTraceSource().resetLevel();
    MainDriveRuntime::TearDown();
  }
  // Turns the shaft at the speed (negative backward) for the time, in steps
  // of 10 ms; the window hears every crossing of its edges.
  void turn(std::int32_t rpm, std::uint32_t ms) {
    // The speed point holds the amount only; the sign goes to the direction point. At 0 the
    // direction keeps its last value, as a standing shaft has none of its own.
    speed.value = std::abs(rpm);
    if (rpm != 0) shaftDirection.value = rpm > 0 ? 1 : 0;
    for (std::uint32_t t = 0; t < ms; t += 10) {
      // The sum counts in units of 1/60000 position: rpm * 144 positions * 10 ms, over 60000 ms a
      // minute. At 500 rpm a step adds 720000, which is 12 positions. At 1300 it adds 1872000, so
      // 31 positions are turned and 12000 is carried on, which keeps the mean speed exact.
      travelled_ += static_cast<std::uint32_t>(std::abs(rpm)) * 144u * 10u;
      for (; travelled_ >= 60000; travelled_ -= 60000) step(rpm > 0);
      VirtualClock::advance(10);
    }
  }
  void step(bool forward) {
    const std::uint32_t from = at_;
    // Adding 143 goes one position back without the unsigned value falling below 0: from 0 it
    // gives 143.
    at_ = forward ? (at_ + 1) % 144 : (at_ + 143) % 144;
    shaftPosition.position = static_cast<std::int32_t>(at_);
    // An edge lies between two positions and bears the number of the higher one, or 0 at the wrap.
    // Forward it is the position reached, backward the one left: 71 to 72 and 72 to 71 both cross
    // edge 72.
    const std::uint32_t edge = forward ? at_ : from;
    if (edge == 0 || edge == 72) onDrive([this, edge, forward] { windows->consumeEdge(edge, forward); });
  }
  // Takes all values since the last call but answers just the newest, or "none" if nothing was
  // published.
  std::string published() {
    const std::vector<std::string> values = watch->parameters.take();
    return values.empty() ? "none" : values.back();
  }

  vyxtest::CRunner* watchThread = nullptr;
  std::unique_ptr<umstest::CWatch> watch;
  std::unique_ptr<CWindowEncoderManager> windows;
  std::unique_ptr<UMS::CSpeedMsgHandler> handler;

 private:
  // Position of the shaft, 0 .. 143, kept across calls of turn().
  std::uint32_t at_ = 0;
  // Part of a position not yet turned, below 60000 between steps.
  std::uint32_t travelled_ = 0;
};

// 2400 ms give even the slowest speed, 300 rpm, 12 revolutions to settle. No edge arrives while
// the shaft stands, so the 0 has to come from the time that passes without one.
TEST_F(SpeedMeasuring, SteadySpeedsReadBackAsThemselvesInBothDirections) {
  EXPECT_EQ(published(), "0") << "published once at the start";
  for (const std::int32_t rpm : {500, 1000, 1300, -300, -1300}) {
    turn(rpm, 2400);
    EXPECT_EQ(published(), std::to_string(std::abs(rpm))) << rpm;
    turn(0, 1600);
    EXPECT_EQ(published(), "0") << "standing after " << rpm;
  }
}

TEST_F(SpeedMeasuring, AReversalBetweenTwoMeasurementsReadsZero) {
  turn(500, 2400);
  // Drops what the forward turn published, so that the list below begins with the reversal.
  watch->parameters.take();
  turn(-500, 2400);
  EXPECT_EQ(watch->parameters.take(), (std::vector<std::string>{"0", "500"}))
      << "the measurement across the reversal, then the next one exact";
}

// A new speed is compared with the last published one, not with the last measured: after 100, 102
// is dropped but 103 goes out, being 3 away. A stand is the exception: 2 to 0 is published
// although it differs by 2 only, while a second 0 is not.
TEST_F(SpeedMeasuring, OnlyChangesOfMoreThanTwoArePublishedAndTheStand) {
  struct SCase {
    std::uint32_t rpm;
    const char* published;
  };
  // Removes the 0 published at the start, which stays the value the first case is compared with.
  watch->parameters.take();
  for (const SCase& c : {SCase{100, "100"}, SCase{102, "none"}, SCase{103, "103"}, SCase{101, "none"},
                         SCase{100, "100"}, SCase{98, "none"}, SCase{97, "97"}, SCase{2, "2"}, SCase{0, "0"},
                         SCase{0, "none"}, SCase{2, "none"}, SCase{3, "3"}, SCase{1, "none"}, SCase{0, "0"}}) {
    onDrive([this, &c] { handler->onSpeed(c.rpm); });
    VirtualClock::drain();
    EXPECT_EQ(published(), c.published) << c.rpm;
  }
}

TEST_F(SpeedMeasuring, ASpeedBeyondFiveThousandIsDroppedAndTraced) {
  vyxtest::CTraceCapture capture;
  // The lines looked for below are traced at info level; TearDown() resets it.
  UMS::getTraceSource().setLevel(TCSI::eTraceInfo);
  turn(1000, 2400);
  EXPECT_EQ(published(), "1000");
  turn(5100, 2400);
  EXPECT_EQ(published(), "none") << "the published value stays";
  // Several measurements fall into the 2400 ms, so the number of lines is left open.
  EXPECT_GE(capture.count("UMS/Info/Default> Wrong Speed value: 5100"), 1u);
  EXPECT_GE(capture.count("UMS/Info/Default> Drehzahl=1000 rpm (iterations: 1920 measuretime: "), 1u);
}

}  // namespace
}  // namespace speed_measuring_test
