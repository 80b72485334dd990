// The window-restricted trigger with a double of the main drive: when an
// armed command is released, the budget taken from the window time, the
// minimum window times asked for, the change of window, the probe output and
// the lines about motions that outlast their window.
#include "io/uhd/stepper_cmd_trigger_ums_restricted.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "axis_fixture.h"
#include "cmd_doubles.h"
#include "support/assertion_catcher.h"

namespace stepper_cmd_trigger_ums_restricted_test {
namespace {

using oxf::VirtualClock;
using UHD::CStepperCmdTriggerUMSRestricted;

class CReleases final : public UHDI::IStepperCmdTriggerCB {
 public:
  void onTriggered() override { log.add("released@" + std::to_string(VirtualClock::nowMs())); }
  vyxtest::CStringLog log;
};

// Another receiver of the window that answers each entry at once, on the
// sending thread, as the delivery hands the entry out.
class CAnsweringReceiver final : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver {
 public:
  CAnsweringReceiver() { setSynchronous(true); }
  void onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached& message) override {
    if (message.isInWindow() && answer) answer();
  }
  std::function<void()> answer;
};

class WindowTrigger : public vyxtest::AxisRuntime {
 protected:
  void SetUp() override {
    AxisRuntime::SetUp();
    onAxis([this] {
      trigger = std::make_unique<CStepperCmdTriggerUMSRestricted>("FFY_Enable");
      trigger->setProbeOutput(&probe);
    });
  }
  void TearDown() override {
    onAxis([this] {
      cmd.reset();
      trigger.reset();
    });
    AxisRuntime::TearDown();
  }

  // Arms a command expected to take the given µs.
  void arm(std::int32_t expectedUs) {
    cmd = std::make_unique<vyxtest::CProbeCmd>(trigger.get(), &executor, 1, expectedUs);
    onAxis([this] { trigger->arm(cmd.get(), &releases); });
  }
  void finish() {
    onAxis([this] { trigger->onCmdFinished(cmd.get()); });
  }
  std::int32_t availableTime() {
    std::int32_t us = 0;
    onAxis([&] { us = trigger->getAvailableTimeUs(); });
    return us;
  }

  vyxtest::CTestDigitalOutput probe;
  vyxtest::CProbeExecutor executor;
  CReleases releases;
  std::unique_ptr<vyxtest::CProbeCmd> cmd;
  std::unique_ptr<CStepperCmdTriggerUMSRestricted> trigger;
};

TEST_F(WindowTrigger, ACommandArmedInsideTheWindowStartsAtOnceAndLeavesTheProbeAlone) {
  enterWindow("FFY_Enable", 30000);
  arm(0);
  EXPECT_EQ(releases.log.entries(), std::vector<std::string>{"released@0"});
  EXPECT_TRUE(trigger->isMoving());
  EXPECT_EQ(probe.value, 0u);
}

TEST_F(WindowTrigger, WhileTheDriveIsPositioningACommandWaitsForTheNextEntry) {
  enterWindow("FFY_Enable", 30000);
  setDriveState(1);
  arm(0);
  EXPECT_TRUE(releases.log.entries().empty());
  EXPECT_TRUE(trigger->isArmed());
  VirtualClock::advance(20);
  // An entry releases it whatever the drive state.
  enterWindow("FFY_Enable", 30000);
  EXPECT_EQ(releases.log.entries(), std::vector<std::string>{"released@20"});
  EXPECT_EQ(probe.value, 1u);
  finish();
  EXPECT_EQ(probe.value, 0u);
  EXPECT_FALSE(trigger->isMoving());
}

// A controller whose thread comes before the axis's by priority answers the
// entry with a request to the axis: the request reaches the axis behind the
// entry, so the armed command is released first, whichever way the trigger
// came to its window.
TEST_F(WindowTrigger, AnAnswerToTheReleasingEntryReachesTheAxisAfterTheRelease) {
  vyxtest::CRunner& controllerThread = thread("SWC", 15);
  std::unique_ptr<CAnsweringReceiver> controller = makeOn<CAnsweringReceiver>(controllerThread);
  controller->answer = [this] { axis().post([this] { releases.log.add("request"); }); };
  controllerThread.run([&] { controller->registerWindow("FFY_Enable", 0); });
  // Whatever it answered to the window's last state, handed to it as it joined.
  (void)releases.log.take();
  for (const bool named : {true, false}) {
    SCOPED_TRACE(named ? "window named at construction" : "window named later");
    onAxis([&] {
      cmd.reset();
      trigger = named ? std::make_unique<CStepperCmdTriggerUMSRestricted>("FFY_Enable")
                      : std::make_unique<CStepperCmdTriggerUMSRestricted>();
      if (!named) trigger->setWindow("FFY_Enable");
    });
    leaveWindow("FFY_Enable", 30000);
    EXPECT_EQ(trigger->getWindowName(), "FFY_Enable");
    arm(0);
    enterWindow("FFY_Enable", 30000);
    EXPECT_EQ(releases.log.take(), (std::vector<std::string>{"released@0", "request"}));
  }
  controllerThread.run([&] { controller.reset(); });
}

TEST_F(WindowTrigger, OnlyAnEntryIntoItsOwnWindowReleasesAndOnlyOnce) {
  arm(0);
  leaveWindow("FFY_Enable", 30000);
  enterWindow("NPX_Enable", 30000);
  EXPECT_TRUE(releases.log.entries().empty());
  EXPECT_TRUE(trigger->isArmed());
  enterWindow("FFY_Enable", 30000);
  enterWindow("FFY_Enable", 30000);
  EXPECT_EQ(releases.log.entries().size(), 1u);
}

TEST_F(WindowTrigger, TheBudgetIsTheWindowTimeLimitedTo200ms) {
  struct SCase {
    std::int32_t windowTimeUs;
    std::int32_t availableUs;
  };
  constexpr std::array kCases{SCase{15000, 15000},   SCase{250000, 200000}, SCase{-1, 200000},
                              SCase{200000, 200000}, SCase{0, 0},           SCase{-5, 0}};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.windowTimeUs);
    enterWindow("FFY_Enable", c.windowTimeUs);
    EXPECT_EQ(availableTime(), c.availableUs);
  }
  leaveWindow("FFY_Enable", 12000);
  EXPECT_EQ(availableTime(), 12000) << "an exit carries the time too";
}

TEST_F(WindowTrigger, TheDriveIsAskedForTheArmedMotionsTimeOnlyWhenItIsAboveTheMinimum) {
  struct SCase {
    std::int32_t expectedUs;
    std::vector<std::string> whenArmed;
    std::vector<std::string> whenDisarmed;
  };
  const std::array kCases{SCase{0, {}, {}}, SCase{5000, {}, {}}, SCase{4000, {}, {}},
                          SCase{12000, {"FFY_Enable 12000"}, {"FFY_Enable 5000"}}};
  onAxis([this] { trigger->setMinWindowTime(5000); });
  EXPECT_EQ(drive().minTimes.take(), std::vector<std::string>{"FFY_Enable 5000"});
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.expectedUs);
    arm(c.expectedUs);
    EXPECT_EQ(drive().minTimes.take(), c.whenArmed);
    onAxis([this] { trigger->disarm(); });
    EXPECT_EQ(drive().minTimes.take(), c.whenDisarmed);
    EXPECT_FALSE(trigger->isArmed());
  }
}

TEST_F(WindowTrigger, ANewMinimumAsksForTheLargerOfItAndTheArmedMotionsTime) {
  onAxis([this] { trigger->setMinWindowTime(5000); });
  onAxis([this] { trigger->setMinWindowTime(5000); });
  EXPECT_EQ(drive().minTimes.take(), std::vector<std::string>{"FFY_Enable 5000"});
  arm(12000);
  onAxis([this] { trigger->setMinWindowTime(6000); });
  onAxis([this] { trigger->setMinWindowTime(15000); });
  EXPECT_EQ(drive().minTimes.take(),
            (std::vector<std::string>{"FFY_Enable 12000", "FFY_Enable 12000", "FFY_Enable 15000"}));
  // Not above the minimum any more: disarming gives nothing back.
  onAxis([this] { trigger->disarm(); });
  EXPECT_TRUE(drive().minTimes.take().empty());
}

TEST_F(WindowTrigger, ANewWindowWaitsUntilTheMovingCommandHasFinished) {
  enterWindow("FFY_Enable", 30000);
  arm(0);
  ASSERT_TRUE(trigger->isMoving());
  onAxis([this] {
    trigger->setMinWindowTime(3000);
    trigger->setWindow("FFY_Late");
  });
  // The new window learns the minimum at once.
  EXPECT_EQ(drive().minTimes.take(), (std::vector<std::string>{"FFY_Enable 3000", "FFY_Late 3000"}));
  onAxis([this] { trigger->setWindow("FFY_Enable"); });
  EXPECT_EQ(trigger->getNextWindowName(), "FFY_Late") << "the watched name does not cancel the change";
  enterWindow("FFY_Late", 40000);
  EXPECT_EQ(trigger->getWindowName(), "FFY_Enable");
  EXPECT_EQ(availableTime(), 30000);
  finish();
  EXPECT_EQ(trigger->getWindowName(), "FFY_Late");
  EXPECT_EQ(availableTime(), 40000);
  // What the new window said meanwhile holds: the shaft is inside it.
  arm(0);
  EXPECT_EQ(releases.log.entries().size(), 2u);
  finish();
  // The old window releases nothing any more; the new one does.
  leaveWindow("FFY_Late");
  arm(0);
  enterWindow("FFY_Enable", 30000);
  EXPECT_EQ(releases.log.entries().size(), 2u);
  enterWindow("FFY_Late", 40000);
  EXPECT_EQ(releases.log.entries().size(), 3u);
}

TEST_F(WindowTrigger, AnIdleTriggerChangesWindowWithTheNewWindowsFirstMessage) {
  onAxis([this] { trigger->setWindow("FFY_Late"); });
  arm(0);
  onAxis([this] { trigger->disarm(); });
  EXPECT_EQ(trigger->getWindowName(), "FFY_Late");

  onAxis([this] { trigger->setWindow("FFY_Other"); });
  enterWindow("FFY_Other", 25000);
  EXPECT_EQ(trigger->getWindowName(), "FFY_Other");
  EXPECT_EQ(availableTime(), 25000);
  arm(0);
  EXPECT_EQ(releases.log.entries().size(), 1u) << "inside the new window";
}

TEST_F(WindowTrigger, AMotionThatOutlastsItsWindowIsReportedAndGoesOn) {
  enterWindow("FFY_Enable", 30000);
  setDriveState(1);
  arm(0);
  enterWindow("FFY_Enable", 30000);
  ASSERT_TRUE(trigger->isMoving());
  VirtualClock::advance(30);
  leaveWindow("FFY_Enable");
  EXPECT_TRUE(trigger->isMoving());
  VirtualClock::advance(10);
  finish();
  EXPECT_EQ(uhdLines(),
            (std::vector<std::string>{
                "Stepper is still moving since 30000 us BUT window has been left! Window: FFY_Enable",
                "Stepper used 40000 us and finished out of Window: FFY_Enable"}));
  EXPECT_EQ(probe.value, 0u);
}

TEST_F(WindowTrigger, AnExitWhileACommandWaitsOnlyNotesIt) {
  enterWindow("FFY_Enable", 30000);
  setDriveState(1);
  arm(0);
  leaveWindow("FFY_Enable", 8000);
  EXPECT_TRUE(trigger->isArmed());
  EXPECT_FALSE(trigger->isMoving());
  EXPECT_TRUE(uhdLines().empty());
  EXPECT_EQ(availableTime(), 8000);
  setDriveState(0);
  onAxis([this] { EXPECT_FALSE(trigger->isReady()); });
}

TEST_F(WindowTrigger, ArmingWithoutACallbackIsAnImpossibleRequest) {
  cmd = std::make_unique<vyxtest::CProbeCmd>(trigger.get(), &executor, 1);
  onAxis([&] {
    EXPECT_EQ(vyxtest::assertionSourceOf([&] { trigger->arm(cmd.get(), nullptr); }),
              "uhd/defaultconfig/csteppercmdtriggerumsrestricted");
  });
}

}  // namespace
}  // namespace stepper_cmd_trigger_ums_restricted_test
