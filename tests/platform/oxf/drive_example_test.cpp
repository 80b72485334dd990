// How a statechart is written on this runtime: a small drive with
//   idle -> running { accelerating -> steady } -> stopping -> idle
// where accelerating ramps for a fixed time and stopping brakes until a
// time-out. One class per state, one `handle` that reads like the
// transition table, transitions through OMReactive::transition.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/oxf/clock.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "virtual_runtime.h"

namespace drive_example_test {
namespace {

using oxf::OMEvent;
using oxf::TakeEventStatus;
using oxf::VirtualClock;

// Events of the example package.
enum : oxf::OMEventId { evDriveStartId = 500, evDriveStopId, evDriveSpeedId };
struct evDriveStart : OMEvent {
  explicit evDriveStart(int rpm) : OMEvent(evDriveStartId), rpm(rpm) {}
  int rpm;
};
struct evDriveStop : OMEvent {
  evDriveStop() : OMEvent(evDriveStopId) {}
};
struct evDriveSpeed : OMEvent {
  explicit evDriveSpeed(int rpm) : OMEvent(evDriveSpeedId), rpm(rpm) {}
  int rpm;
};

class CDrive;

// The states keep a reference to their drive and act through it. Their handlers are defined after
// CDrive because they need its members to be complete.
class CDrive_idle final : public oxf::OMLeafState {
 public:
  CDrive_idle(CDrive& d, oxf::OMOrState& parent) : OMLeafState("idle", parent), d_(d) {}
  TakeEventStatus handle(OMEvent& ev) override;

 private:
  CDrive& d_;
};

// Handles what its substates have in common: accelerating and steady leave evDriveStop unconsumed,
// so it reaches this state, and one line stops the drive from either of them.
class CDrive_running final : public oxf::OMOrState {
 public:
  CDrive_running(CDrive& d, oxf::OMOrState& parent) : OMOrState("running", parent), d_(d) {}
  TakeEventStatus handle(OMEvent& ev) override;

 private:
  CDrive& d_;
};

class CDrive_accelerating final : public oxf::OMLeafState {
 public:
  static constexpr std::uint32_t kRampMs = 120;
  CDrive_accelerating(CDrive& d, oxf::OMOrState& parent) : OMLeafState("accelerating", parent), d_(d) {}
  // Leaving the state before the ramp ends cancels this time-out, which the second test observes
  // through onTimeoutCancelled.
  void entry() override { scheduleTimeout(kRampMs); }
  TakeEventStatus handle(OMEvent& ev) override;

 private:
  CDrive& d_;
};

class CDrive_steady final : public oxf::OMLeafState {
 public:
  CDrive_steady(CDrive& d, oxf::OMOrState& parent) : OMLeafState("steady", parent), d_(d) {}
  TakeEventStatus handle(OMEvent& ev) override;

 private:
  CDrive& d_;
};

class CDrive_stopping final : public oxf::OMLeafState {
 public:
  static constexpr std::uint32_t kBrakeMs = 200;
  CDrive_stopping(CDrive& d, oxf::OMOrState& parent) : OMLeafState("stopping", parent), d_(d) {}
  void entry() override;
  void exit() override;
  TakeEventStatus handle(OMEvent& ev) override;

 private:
  CDrive& d_;
};

class CDrive : public oxf::OMReactive {
 public:
  explicit CDrive(oxf::OMThread* thread = nullptr) : OMReactive(thread) {}

  // The drive's own operations, as actions call them.
  void setTarget(int rpm) { log("target " + std::to_string(rpm)); }
  void brake(bool on) { log(on ? "brake on" : "brake off"); }
  bool onTimeoutCancelled(oxf::OMTimeoutHandle) override {
    log("time-out cancelled");
    return true;
  }
  // Stamps each step with the virtual time in milliseconds, as in "120 brake on", so the tests
  // check order and timing in one comparison.
  void log(const std::string& what) {
    steps.push_back(std::to_string(oxf::clock::tickCountMs()) + " " + what);
  }

  std::vector<std::string> steps;
  // Members are constructed in declaration order and each state is given its parent, so a parent
  // must stand above its children: root, then running, then accelerating and steady.
  oxf::OMComponentState root{*this, "CDrive"};
  CDrive_idle idle{*this, root};
  CDrive_running running{*this, root};
  CDrive_accelerating accelerating{*this, running};
  CDrive_steady steady{*this, running};
  CDrive_stopping stopping{*this, root};
};

// idle     | evDriveStart(rpm)   | setTarget(rpm) | running (accelerating)
TakeEventStatus CDrive_idle::handle(OMEvent& ev) {
  if (ev.isTypeOf(evDriveStartId)) {
    // The cast relies on the id check just above. The action captures ev by reference, so it has
    // to run before handle returns.
    return d_.transition(d_.running, [&] { d_.setTarget(static_cast<evDriveStart&>(ev).rpm); });
  }
  return oxf::eEventNotConsumed;
}

// running  | evDriveStop         |                | stopping
TakeEventStatus CDrive_running::handle(OMEvent& ev) {
  if (ev.isTypeOf(evDriveStopId)) return d_.transition(d_.stopping);
  return oxf::eEventNotConsumed;
}

// accelerating | its time-out    |                | steady
TakeEventStatus CDrive_accelerating::handle(OMEvent& ev) {
  if (isTimeout(ev)) return d_.transition(d_.steady);
  return oxf::eEventNotConsumed;
}

// steady   | evDriveSpeed(rpm)   | setTarget(rpm) | accelerating
TakeEventStatus CDrive_steady::handle(OMEvent& ev) {
  if (ev.isTypeOf(evDriveSpeedId)) {
    // Entering accelerating again schedules a full new ramp of 120 ms. A speed event that arrives
    // during the ramp is taken by neither accelerating nor running.
    return d_.transition(d_.accelerating, [&] { d_.setTarget(static_cast<evDriveSpeed&>(ev).rpm); });
  }
  return oxf::eEventNotConsumed;
}

// stopping | its time-out        |                | idle
void CDrive_stopping::entry() {
  d_.brake(true);
  scheduleTimeout(kBrakeMs);
}
// Releasing the brake on exit, and not in the time-out's transition, ties it to leaving the state,
// whichever transition does so.
void CDrive_stopping::exit() { d_.brake(false); }
TakeEventStatus CDrive_stopping::handle(OMEvent& ev) {
  if (isTimeout(ev)) return d_.transition(d_.idle);
  return oxf::eEventNotConsumed;
}

class DriveExample : public oxftest::VirtualRuntime {};

// The ramp is due at 120, so the drive still accelerates at 110 and is steady at exactly 120. The
// stop is handled at 120 before the clock moves on, and braking ends at 120 + 200 = 320, well
// before the final 420. No cancellation is logged, because the ramp's time-out had already fired.
TEST_F(DriveExample, RunsThroughItsStatesOnTime) {
  CDrive drive;
  drive.startBehavior();
  EXPECT_STREQ(drive.getActiveStateName(), "CDrive_idle");
  ASSERT_TRUE(drive.send(new evDriveStart(800)));
  VirtualClock::advance(110);
  EXPECT_TRUE(drive.isIn(drive.accelerating));
  VirtualClock::advance(10);
  EXPECT_TRUE(drive.isIn(drive.steady));
  ASSERT_TRUE(drive.send(new evDriveStop));
  VirtualClock::advance(300);
  EXPECT_TRUE(drive.isIn(drive.idle));
  EXPECT_EQ(drive.steps, (std::vector<std::string>{"0 target 800", "120 brake on", "320 brake off"}));
}

// The stop arrives at 50, with 70 ms of the ramp left. The cancellation is logged ahead of the
// brake because accelerating is left before stopping is entered. Braking then runs from 50 to 250;
// a ramp time-out still pending would have come due at 120, in the middle of it.
TEST_F(DriveExample, StopWhileAcceleratingCancelsTheRamp) {
  CDrive drive;
  drive.startBehavior();
  ASSERT_TRUE(drive.send(new evDriveStart(800)));
  VirtualClock::advance(50);
  ASSERT_TRUE(drive.send(new evDriveStop));
  VirtualClock::advance(500);
  EXPECT_TRUE(drive.isIn(drive.idle));
  EXPECT_EQ(drive.steps, (std::vector<std::string>{"0 target 800", "50 time-out cancelled",
                                                   "50 brake on", "250 brake off"}));
}

// send succeeds even for an event that no state takes, so its result says nothing about
// consumption. The evidence is the unchanged state and the empty step list after the clock has
// moved.
TEST_F(DriveExample, EventsThatDoNotFitTheStateAreDropped) {
  CDrive drive;
  drive.startBehavior();
  ASSERT_TRUE(drive.send(new evDriveSpeed(1200)));  // idle does not take it
  ASSERT_TRUE(drive.send(new evDriveStop));         // nor this
  VirtualClock::advance(10);
  EXPECT_TRUE(drive.isIn(drive.idle));
  EXPECT_TRUE(drive.steps.empty());
}

}  // namespace
}  // namespace drive_example_test
