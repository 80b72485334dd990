// The hammer observer: a shaft standing still in its window while the
// drive runs forward is pulsed through the stored pulser until it leaves
// the window, and reported blocked when that takes too long; the drive
// observes only forward at 100 rpm or more.
#include "maindrive/ums/hammer_observer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "maindrive/ums/drive.h"
#include "maindrive/ums/window_encoder_manager.h"
#include "maindrive/umsi/window_manager.h"
#include "support/trace_capture.h"
#include "ums_fixture.h"

namespace hammer_observer_test {
namespace {

using umstest::VirtualClock;

// "UMS_CHammerObserver" in use, checking every 50 ms, blocked after 200 ms
// of hammering, with the pulser given (its class and own keys).
std::string hammerConfig(const std::string& pulserClass, const std::string& ownKeys = "") {
  // The pulser's own keys stand before the two common ones inside its element. An empty string
  // leaves just the interval and the weight, which is enough for the pulsers by brake and by FPGA.
  return "<HammerObserver v=\"UMS_CHammerObserver\">\n<InUse>1 </InUse>\n<TimeoutMs>50 </TimeoutMs>\n"
         "<TimeoutHammerMs>200 </TimeoutHammerMs>\n<Pulser v=\"" +
         pulserClass + "\">" + ownKeys + "<IntervalMs>43 </IntervalMs><WeightMs>15 </WeightMs></Pulser>\n"
         "</HammerObserver>\n";
}

// The drive with the hammer observer as stored, the factory's windows, the
// shaft synchronised and standing at 50, inside "UMS_ObserveHammer"
// (36 .. 108).
class HammerObserver : public umstest::MainDriveRuntime {
 protected:
  void SetUp() override {
    MainDriveRuntime::SetUp();
    // The window manager is a singleton and remembers window states beyond one test. They are
    // forgotten before and after, so no test starts with the states of another.
    UMSI::CWindowManager::instance().forgetLastStates();
  }
  void TearDown() override {
    onDrive([this] {
      // Reverse of the order in make: the drive with its observer goes before the windows it
      // observes.
      drive.reset();
      windows.reset();
    });
    UMSI::CWindowManager::instance().forgetLastStates();
    MainDriveRuntime::TearDown();
  }
  // The stored drive with the observer given; `readable` what its reading
  // answers.
  void make(const std::string& hammer, bool readable = true) {
    std::string stored = umstest::driveConfig();
    const std::size_t from = stored.find("<HammerObserver");
    // 18 is the length of the closing tag with its line feed, so the stored section is replaced as
    // a whole. The default configuration must contain the section, otherwise replace throws
    // out_of_range.
    const std::size_t to = stored.find("</HammerObserver>\n") + 18;
    stored.replace(from, to - from, hammer);
    store.objects["UMS_CDrive"] = stored;
    registerPoints();
    for (const auto& [name, point] : std::vector<std::pair<const char*, IOPI::IIOPoint*>>{
             {"doHammer", &hammerOut}, {"doPWMHammerMode5", &fpga[0]}, {"doPWMHammerIntervalL", &fpga[1]},
             {"doPWMHammerIntervalH", &fpga[2]}, {"doPWMHammerWeightL", &fpga[3]},
             {"doPWMHammerWeightH", &fpga[4]}}) {
      // The name is freed before the recording output takes its place, since registerPoints may
      // already have registered a point under it.
      IOPI::getIOPointMGR()->unregisterIOPoint(name);
      IOPI::getIOPointMGR()->registerIOPoint(name, point);
    }
    shaftPosition.position = 50;
    onDrive([this, readable] {
      // The windows are made and initialised before the drive, so that the window to observe
      // exists when the drive starts.
      windows = std::make_unique<UMS::CWindowEncoderManager>(ums->getReactiveThread());
      ASSERT_TRUE(windows->readConfiguration());
      windows->initialize(SYMI::TConfirmationTokenPtr());
      drive = std::make_unique<UMS::CDrive>(ums->getReactiveThread());
      ASSERT_TRUE(drive->createParts());
      EXPECT_EQ(drive->readConfiguration(), readable);
      drive->initialize(SYMI::TConfirmationTokenPtr());
      ASSERT_TRUE(drive->startBehavior());
    });
    // The first position interrupt synchronises the shaft at 50. Until then the windows have no
    // valid position; drain runs what the interrupt has queued.
    shaftPosition.syncCallback->onPositionInterrupt(50, true);
    VirtualClock::drain();
  }
  UMS::CHammerObserver& observer() { return *drive->getHammerObserver(); }
  // Forward at the speed, past the first direction change.
  void run(std::int32_t rpm) {
    onDrive([this, rpm] { drive->setSpeed(rpm, 0); });
    // 300 ms cover a complete direction change, so afterwards the drive is running even when the
    // request reversed it.
    VirtualClock::advance(300);
  }
  // The shaft arrives at the position: the position point reports it.
  void arrive(std::uint32_t at, bool forward) {
    // The position is set before the interrupt is reported, so that code reading the point and
    // code hearing the interrupt see the same value.
    shaftPosition.position = static_cast<std::int32_t>(at);
    windows->onPositionInterrupt(at, forward);
    VirtualClock::drain();
  }

  // The active level of this output is 255, which is why its pulses are recorded as 255 while
  // those on the brake are recorded as 1.
  umstest::CRecordingOutput hammerOut{255};
  umstest::CRecordingOutput fpga[5];
  std::unique_ptr<UMS::CWindowEncoderManager> windows;
  std::unique_ptr<UMS::CDrive> drive;
};

TEST_F(HammerObserver, AStandingShaftIsPulsedThroughTheOutputUntilItLeavesTheWindow) {
  make(hammerConfig("UMS_CPulseByDigitalOut", "<DigitalOut>doHammer</DigitalOut>"));
  ASSERT_TRUE(observer().isInUse());
  run(500);
  EXPECT_TRUE(observer().isObserving());
  EXPECT_FALSE(observer().isHammering()) << "the first check only notes the position";
  hammerOut.writes.clear();
  // The second check comes 50 ms after the first and finds the shaft still at 50, so hammering
  // starts.
  VirtualClock::advance(50);
  EXPECT_TRUE(observer().isHammering());
  EXPECT_EQ(drive->getActiveLeafName(), "CDrive_Hammer") << "the drive takes its speed away";
  VirtualClock::advance(100);
  // One write per 10 ms. The stored 43 and 15 ms do not fit these steps, so weight 15 becomes 20
  // ms inactive and the remaining 28 become 30 ms active.
  EXPECT_EQ(hammerOut.values(), (std::vector<std::uint32_t>{0, 255, 255, 255, 0, 0, 255, 255, 255, 0}))
      << "cycles of 50 ms: 20 ms inactive, 30 ms active";
  hammerOut.writes.clear();
  // 109 is the first position beyond the window 36 .. 108. Leaving the window ends the hammering,
  // while observing goes on for the next time.
  arrive(109, true);
  EXPECT_FALSE(observer().isHammering());
  EXPECT_TRUE(observer().isObserving());
  EXPECT_EQ(hammerOut.values(), std::vector<std::uint32_t>{0}) << "inactive at once";
  EXPECT_EQ(drive->getActiveLeafName(), "CDrive_postHammer");
  // The drive gets its speed back only after the 100 ms of post-hammer, not with the last pulse.
  VirtualClock::advance(100);
  EXPECT_EQ(drive->getActiveLeafName(), "CDrive_noHammer");
  EXPECT_TRUE(raised.entries().empty());
}

TEST_F(HammerObserver, HammeringTooLongReportsTheDriveBlockedOnce) {
  vyxtest::CTraceCapture capture;
  make(hammerConfig("UMS_CPulseByBrake"));
  run(500);
  VirtualClock::advance(50);
  ASSERT_TRUE(observer().isHammering());
  // Forgets what the start and its direction change wrote to the brake, so only pulses are
  // compared.
  brake.writes.clear();
  VirtualClock::advance(50);
  EXPECT_EQ(brake.values(), (std::vector<std::uint32_t>{0, 1, 1, 1, 0})) << "the brake pulses";
  // Together with the 50 ms above this makes 200 ms of hammering, the stored limit.
  VirtualClock::advance(150);
  EXPECT_FALSE(observer().isHammering());
  EXPECT_EQ(brake.value, 0u) << "released";
  EXPECT_EQ(raised.take(), std::vector<std::string>{"28 Blocked in HammerMode"});
  EXPECT_EQ(capture.count("UMS_CHammerobserver/Error/Default> Main Motor Blocked: Blocked in Hammer Mode"), 1u);
  // Ten more check periods pass with the shaft standing. Without the wait for the window to be
  // left, hammering and the report would repeat.
  VirtualClock::advance(500);
  EXPECT_TRUE(raised.take().empty()) << "it waits for the window to be left";
  // The shaft leaves forward at 109 and comes back in at 108. The 100 ms then hold two checks: one
  // notes the position, the next finds it unchanged and hammers.
  arrive(109, true);
  arrive(108, false);
  VirtualClock::advance(100);
  EXPECT_TRUE(observer().isHammering()) << "observed again after the window was left";
}

TEST_F(HammerObserver, TheFpgaGetsTheCycleInItsTicksAndSwitchesHammering) {
  make(hammerConfig("UMS_CPulseByFpga"));
  // Written when the drive is initialised, before any hammering. The values are split into low and
  // high byte: the interval is 2 * 256 + 180 = 692 ticks and the weight 241, about 16 ticks per ms
  // for 43 and 15 ms.
  EXPECT_EQ(fpga[1].values(), std::vector<std::uint32_t>{180});
  EXPECT_EQ(fpga[2].values(), std::vector<std::uint32_t>{2});
  EXPECT_EQ(fpga[3].values(), std::vector<std::uint32_t>{241});
  EXPECT_EQ(fpga[4].values(), std::vector<std::uint32_t>{0});
  run(500);
  VirtualClock::advance(50);
  // A single write switches the pulsing on. The output list does not grow with the cycles as it
  // does with the other pulsers.
  EXPECT_EQ(fpga[0].values(), std::vector<std::uint32_t>{1});
  arrive(109, true);
  EXPECT_EQ(fpga[0].values(), (std::vector<std::uint32_t>{1, 0}));
}

TEST_F(HammerObserver, AMovingShaftIsNotHammered) {
  make(hammerConfig("UMS_CPulseByBrake"));
  run(500);
  // The shaft moves one position per 10 ms, five between two checks, and stays inside the window
  // throughout. So only the movement keeps the observer from hammering, not leaving the window.
  for (std::int32_t at = 51; at < 100; ++at) {
    shaftPosition.position = at;
    VirtualClock::advance(10);
    ASSERT_FALSE(observer().isHammering()) << at;
  }
}

TEST_F(HammerObserver, OnlyForwardRequestsOfAHundredRpmOrMoreAreObserved) {
  struct SCase {
    std::int32_t rpm;
    bool observed;
  };
  make(hammerConfig("UMS_CPulseByBrake"));
  for (const SCase& c : {SCase{99, false}, SCase{100, true}, SCase{-500, false}, SCase{500, true}, SCase{0, false}}) {
    // A stop before each case makes it a fresh start, independent of the speed and direction of
    // the case before.
    run(0);
    run(c.rpm);
    EXPECT_EQ(observer().isObserving(), c.observed) << c.rpm;
  }
}

TEST_F(HammerObserver, WithoutAUsablePulserHammeringIsOff) {
  struct SCase {
    std::string hammer;
    bool readable;
  };
  vyxtest::CTraceCapture capture;
  for (const SCase& c :
       {SCase{hammerConfig("UMS_CPulseByDigitalOut", "<DigitalOut>doNowhere</DigitalOut>"), true},
        SCase{hammerConfig("UMS_CPulseByMagic"), false},
        SCase{"<HammerObserver v=\"UMS_CHammerObserver\">\n<InUse>1 </InUse>\n<TimeoutMs>50 </TimeoutMs>\n"
              "<TimeoutHammerMs>200 </TimeoutHammerMs>\n</HammerObserver>\n",
              true}}) {
    const std::string& hammer = c.hammer;
    make(hammer, c.readable);
    EXPECT_FALSE(observer().isInUse()) << hammer;
    run(500);
    // Two check periods, enough for a usable pulser to begin hammering on the standing shaft.
    VirtualClock::advance(100);
    EXPECT_FALSE(observer().isObserving()) << hammer;
    // make assigns the windows before the drive. Without this reset the old drive would outlive
    // the windows it was made with.
    onDrive([this] {
      drive.reset();
      windows.reset();
    });
    UMSI::CWindowManager::instance().forgetLastStates();
  }
  EXPECT_EQ(capture.count("UMS_CHammerobserver/Error/Default> Unknown pulser class: UMS_CPulseByMagic"), 1u);
}

}  // namespace
}  // namespace hammer_observer_test
