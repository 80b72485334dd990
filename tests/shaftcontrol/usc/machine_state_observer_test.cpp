// The control's two companions: the machine-state observer, which turns the
// drive results of the control's moves into one started or stopped notice per
// change, and the kickback window check.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shaftcontrol/usc/check_kickback_position.h"
#include "support/string_log.h"
#include "usc_fixture.h"

namespace machine_state_observer_test {
namespace {

using usctest::Lines;

// A variant that only takes what the observer tests send it.
class CQuietControl final : public USC::CUpperShaftControl {
 public:
  // The companions are tied to the thread passed in, so the object is made in a job on the
  // control's thread.
  explicit CQuietControl(oxf::OMThread* thread) { createCompanions(thread); }
  void onKickbackPosition(bool inWindow) override { reports.add(inWindow ? "in" : "out"); }
  void onUMSResultSoftStop() override {}
  void onUMSResultStop() override {}
  std::uint32_t getMaxSpeed() override { return 1000; }
  vyxtest::CStringLog reports;
};

// A user's callback: its notices go into the same log as the messages.
class CUser final : public USCI::IUpperShaftControlCB {
 public:
  // Only a reference is kept, so the log must be declared before the user, as the fixture does.
  explicit CUser(vyxtest::CStringLog& log) : log_(log) {}
  void onMachineStarted() override { log_.add("started"); }
  void onMachineStopped(bool softStop) override { log_.add(softStop ? "stopped soft" : "stopped"); }

 private:
  vyxtest::CStringLog& log_;
};

// Another subscriber of the kickback window.
class CWindowWatcher final : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver {
 public:
  // Left empty on purpose of the test: being subscribed is enough to have the window's state
  // known.
  void onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached&) override {}
};

class MachineStateObserver : public usctest::UpperShaftControlRuntime {
 protected:
  void SetUp() override {
    UpperShaftControlRuntime::SetUp();
    onControl([this] { control_ = std::make_unique<CQuietControl>(controlThread()); });
    // Gives the control a move of its own, whose id the drive results can then carry. The messages
    // this causes are dropped by the log() call that follows.
    onControl([this] { control_->moveToBigWindow(false); });
    (void)log();
  }
  void TearDown() override {
    // Destroyed on its own thread and before the runtime beneath it is taken down.
    onControl([this] { control_.reset(); });
    UpperShaftControlRuntime::TearDown();
  }
  void registerUser() {
    onControl([this] {
      control_->registerStartedCB(&user_);
      control_->registerStoppedCB(&user_);
    });
  }
  // Callbacks are called on the control's thread, before the message: both
  // go to the tester's log in that order.
  Lines notices() {
    // Callback notices form one block and the messages a second one. After several drives the
    // result is therefore "started", "stopped", "usc 1 0", "usc 0 0" and not in turn.
    Lines all;
    for (const std::string& line : userLog_.take()) all.push_back(line);
    for (const std::string& line : log("usc")) all.push_back(line);
    return all;
  }

  // Must stay before user_, which binds a reference to it.
  vyxtest::CStringLog userLog_;
  CUser user_{userLog_};
  std::unique_ptr<CQuietControl> control_;
};

TEST_F(MachineStateObserver, EachChangeIsAnnouncedOnceHoweverManyResultsCome) {
  registerUser();
  struct SStep {
    std::int32_t state;
    std::int32_t reason;
    Lines notices;
  };
  // The message's two numbers are started and soft stop. State 0 with reason 5 is a soft stop,
  // with reason 0 a hard one, and going from soft to hard counts as a change. State -1 stops with
  // reason 2 but changes nothing with reason 3.
  const std::vector<SStep> steps{
      {1, 0, {"started", "usc 1 0"}},
      {1, 0, {}},  // still running
      {0, 5, {"stopped soft", "usc 0 1"}},
      {0, 5, {}},
      {0, 0, {"stopped", "usc 0 0"}},  // a soft stop, then a hard one
      {0, 0, {}},                      // stopped already
      {-1, 2, {}},
      {1, 0, {"started", "usc 1 0"}},
      {-1, 3, {}},  // control lost: no change
      {-1, 2, {"stopped", "usc 0 0"}},
  };
  for (const SStep& step : steps) {
    SCOPED_TRACE(std::to_string(step.state) + "/" + std::to_string(step.reason));
    drive(step.state, step.reason);
    EXPECT_EQ(notices(), step.notices);
  }
  // The last message can also be asked for without a receiver, and must agree with the final stop.
  EXPECT_FALSE(USCI::CMsgUSCState::getLastStarted());
}

TEST_F(MachineStateObserver, ASoftStopThenAStartThenAHardStop) {
  registerUser();
  drive(1);
  drive(0, 5);
  EXPECT_TRUE(control_->getMachineStateObserver()->isSoftStopped());
  EXPECT_TRUE(USCI::CMsgUSCState::getLastSoftStop());
  // The start in between ends the soft stop, so the hard stop that follows is announced as a stop
  // from running.
  drive(1);
  drive(0, 0);
  EXPECT_EQ(notices(), (Lines{"started", "stopped soft", "started", "stopped", "usc 1 0", "usc 0 1", "usc 1 0",
                              "usc 0 0"}));
  EXPECT_TRUE(control_->getMachineStateObserver()->isStopped());
}

TEST_F(MachineStateObserver, WithoutCallbacksTheMessageIsStillSent) {
  registerUser();
  // Without registered callbacks only the user's notices go away; the messages stay the same.
  onControl([this] {
    control_->unregisterStartedCB(&user_);
    control_->unregisterStoppedCB(&user_);
  });
  drive(1);
  drive(0, 0);
  EXPECT_EQ(notices(), (Lines{"usc 1 0", "usc 0 0"}));
}

TEST_F(MachineStateObserver, OnlyTheRegisteredCallbackIsForgotten) {
  registerUser();
  vyxtest::CStringLog otherLog;
  CUser other(otherLog);
  // `other` was never registered, so unregistering it must leave user_ in place: the pointer is
  // compared, not just cleared.
  onControl([&] {
    control_->unregisterStartedCB(&other);
    control_->unregisterStoppedCB(&other);
  });
  drive(1);
  EXPECT_EQ(notices(), (Lines{"started", "usc 1 0"}));
  // There is one place for a stopped callback. After this user_ hears no stop, while the message
  // is sent as before.
  onControl([&] { control_->registerStoppedCB(&other); });
  drive(0, 0);
  EXPECT_EQ(notices(), Lines{"usc 0 0"}) << "the second registration replaced the first";
  EXPECT_EQ(otherLog.take(), Lines{"stopped"});
}

TEST_F(MachineStateObserver, ResultsOfOtherMovesAnnounceOnlyAStop) {
  registerUser();
  const std::int32_t own = control_->getLastMoveId();
  // Had this start been accepted, the drive with the control's own id would be no change and would
  // give no "started" below.
  drive(1, 0, own + 1);
  EXPECT_EQ(notices(), Lines{}) << "a later move's start is not the control's";
  drive(1, 0, own);
  // A stop counts whichever move it belongs to, so the machine is never taken for running after it
  // has stopped.
  drive(0, 0, own + 1);
  EXPECT_EQ(notices(), (Lines{"started", "stopped", "usc 1 0", "usc 0 0"}));
}

TEST_F(MachineStateObserver, TheKickbackCheckReportsEachEdgeWhileItWatches) {
  USC::CCheckKickbackPosition& check = *control_->getKickbackPosition();
  window(true);
  EXPECT_EQ(control_->reports.take(), Lines{}) << "not watching yet";
  onControl([&] { check.watch(control_.get()); });
  EXPECT_TRUE(check.isWatching());
  // Reported as "in" although the window was already reached above, as that result came before
  // watching began.
  window(true);
  window(false);
  EXPECT_EQ(control_->reports.take(), (Lines{"in", "out"}));
  window(true);
  onControl([&] { check.stopWatching(); });
  window(false);
  EXPECT_EQ(control_->reports.take(), Lines{"in"});
  // The window was left after stopWatching(), so this is the state at the last report and not the
  // present one.
  EXPECT_TRUE(check.isInWindow()) << "the last report is kept";
  EXPECT_FALSE(check.isWatching());
}

TEST_F(MachineStateObserver, WatchingAWindowWithAKnownStateAnswersAtOnce) {
  std::unique_ptr<CWindowWatcher> watcher;
  onTester([&] {
    watcher = std::make_unique<CWindowWatcher>();
    // With this subscription the window's state is already known when the control starts to watch;
    // in the test above there was no such subscriber, and watch() alone reported nothing.
    watcher->registerWindow("USC_Kickback", 0);
  });
  window(true);
  // No new edge follows, so the "in" can come only from the call to watch().
  onControl([this] { control_->getKickbackPosition()->watch(control_.get()); });
  EXPECT_EQ(control_->reports.take(), Lines{"in"});
  // Destroyed on the thread that made it, before the runtime is taken down.
  onTester([&] { watcher.reset(); });
}

}  // namespace
}  // namespace machine_state_observer_test
