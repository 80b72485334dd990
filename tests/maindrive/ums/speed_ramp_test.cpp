// The speed ramp: the first step at the request, then one every 20 ms up to
// the target; below 100 rpm nothing is ramped, and a ramp down to a target
// below 100 runs down to 0.
#include "maindrive/ums/speed_ramp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "maindrive/ums/drive.h"
#include "ums_fixture.h"

namespace speed_ramp_test {
namespace {

using umstest::VirtualClock;

// Runs the ramp inside a complete drive. The speeds are read from the drive's trace lines, so the
// tests see what the ramp really hands on and not only its own state.
class SpeedRamp : public umstest::MainDriveRuntime {
 protected:
  void SetUp() override {
    MainDriveRuntime::SetUp();
    // Must be stored before the drive reads its configuration below.
    store.objects["UMS_CDrive"] = umstest::driveConfig();
    registerPoints();
    onDrive([this] {
      drive = std::make_unique<UMS::CDrive>(ums->getReactiveThread());
      ASSERT_TRUE(drive->createParts());
      EXPECT_TRUE(drive->readConfiguration());
      drive->initialize(SYMI::TConfirmationTokenPtr());
      ASSERT_TRUE(drive->startBehavior());
      // The "Reference Speed: " lines that written() searches for need the info level.
      drive->getTraceSource().setLevel(TCSI::eTraceInfo);
    });
    // Drops the lines of the start-up, so that the first written() holds the ramp's speeds alone.
    lines.clear();
  }
  void TearDown() override {
    onDrive([this] { drive.reset(); });
    MainDriveRuntime::TearDown();
  }
  void start(std::int32_t from, std::int32_t to, std::int32_t step) {
    onDrive([&] { drive->getRamp()->startRamp(from, to, step); });
  }
  // The speeds handed to the drive since the last call.
  std::vector<std::string> written() {
    // Each hit yields the rest of its line: "Reference Speed: 150" gives "150". The captured lines
    // are then cleared, so a speed is answered once.
    std::vector<std::string> speeds;
    const std::string head = "Reference Speed: ";
    for (const std::string& line : lines.lines()) {
      const std::size_t at = line.find(head);
      if (at != std::string::npos) speeds.push_back(line.substr(at + head.size()));
    }
    lines.clear();
    return speeds;
  }
  bool active() { return drive->getRamp()->isActive(); }

  std::unique_ptr<UMS::CDrive> drive;
};

// From standstill the ramp counts from 100, so the first speed is 100 + 50 = 150. After 20 ms it
// is 200, and 15 ticks later 200 + 15 * 50 = 950. The 17th tick reaches 1000 and ends the ramp.
TEST_F(SpeedRamp, UpFromStandstillTheFirstStepComesAtOnceAndTheTargetAtTheSeventeenthTick) {
  start(0, 1000, 50);
  EXPECT_EQ(written(), (std::vector<std::string>{"150"}));
  EXPECT_TRUE(active());
  VirtualClock::advance(20);
  EXPECT_EQ(written(), (std::vector<std::string>{"200"}));
  VirtualClock::advance(300);
  EXPECT_EQ(written().back(), "950");
  EXPECT_TRUE(active());
  VirtualClock::advance(20);
  EXPECT_EQ(written(), (std::vector<std::string>{"1000"}));
  EXPECT_FALSE(active());
  // Five more periods without a write show that the timer stopped with the target.
  VirtualClock::advance(100);
  EXPECT_TRUE(written().empty());
}

// The target 50 itself is never written. 500 comes at once, and the five ticks in 100 ms lead on
// to 0.
TEST_F(SpeedRamp, DownToATargetBelowAHundredTheRampRunsToZero) {
  start(600, 50, 100);
  EXPECT_EQ(written(), (std::vector<std::string>{"500"}));
  VirtualClock::advance(100);
  EXPECT_EQ(written(), (std::vector<std::string>{"400", "300", "200", "100", "0"}));
  EXPECT_FALSE(active());
}

// A request that needs no ramp, and the one speed expected for it.
struct SAtOnce {
  std::int32_t from;
  std::int32_t to;
  const char* written;
};

// In the first case both speeds lie below 100, in the second there is no way to go. The step of 20
// plays no part: 50 to 80 does not pass through 70.
TEST_F(SpeedRamp, BelowAHundredAndToTheSameSpeedTheTargetIsWrittenAtOnceWithoutTimer) {
  for (const SAtOnce c : {SAtOnce{50, 80, "80"}, SAtOnce{1000, 1000, "1000"}}) {
    start(c.from, c.to, 20);
    EXPECT_EQ(written(), (std::vector<std::string>{c.written}));
    EXPECT_FALSE(active());
    VirtualClock::advance(100);
    EXPECT_TRUE(written().empty());
  }
}

TEST_F(SpeedRamp, ANewStartWhileRampingGoesOnFromWhereTheRampIsAndAStopEndsIt) {
  start(0, 1000, 50);
  // Two ticks after the first 150 the ramp stands at 250.
  VirtualClock::advance(40);
  (void)written();
  std::int32_t current = -1;
  onDrive([&] { EXPECT_TRUE(drive->getRamp()->getCurrent(&current)); });
  EXPECT_EQ(current, 250);
  // Start and tick together give one write, 250 + 100 = 350. A restart therefore does not write a
  // step of its own at once, as a start from rest does; otherwise 400 would already be in the
  // list.
  start(250, 400, 100);
  VirtualClock::advance(20);
  EXPECT_EQ(written(), (std::vector<std::string>{"350"}));
  onDrive([&] { drive->getRamp()->stopRamp(); });
  VirtualClock::advance(100);
  EXPECT_TRUE(written().empty());
  // A value no ramp has, to show that getCurrent() answers false after the stop and leaves its
  // argument untouched.
  current = -1;
  onDrive([&] { EXPECT_FALSE(drive->getRamp()->getCurrent(&current)); });
  EXPECT_EQ(current, -1);
}

}  // namespace
}  // namespace speed_ramp_test
