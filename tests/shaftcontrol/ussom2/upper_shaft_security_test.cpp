// The safety circuit on virtual time with points of its own: arming by the
// key or the foot control, the activation time-out, holding and the
// retrigger window, the motor line, the clock pulses, missing inputs, the
// watchdog, the fatal error and the stop of the running phases.
#include "shaftcontrol/ussom2/upper_shaft_security.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/oxf/virtual_clock.h"
#include "shaftcontrol/safety_fixture.h"

namespace upper_shaft_security_test {
namespace {

using oxf::VirtualClock;
using Texts = std::vector<std::string>;

// Drives the safety circuit through its states on virtual time. Inputs are levels on the test's
// own points, requests go in directly, and the outcome is read from the state name, the published
// Active values with their times and the pulses recorded on the two clocks. Expected times are
// sums from p, the first mono-flop pulse after a press, such as p + 80 for the end of the wait.
// states() hands over what was published since it was last called, so a test that skips a call
// finds the older entries in the next one.
class SafetyCircuit : public vyxtest::SafetyCircuitRuntime {
 protected:
  // Sets an input and lets the pollers see it (one polling period).
  void set(vyxtest::CSafetyInput& input, bool high) {
    input.level = high ? 1 : 0;
    VirtualClock::advance(20);
  }
  // Starts with every point, the motor line as given, and forgets the
  // first published state (Active false at the start).
  void startWithMotor(bool high) {
    motor_.level = high ? 1 : 0;
    registerPoints();
    startCircuit();
    ASSERT_EQ(states(), Texts{at(VirtualClock::nowMs(), false)});
  }
  // The time of the first mono-flop pulse: when the press was seen.
  std::uint64_t pressSeenAt() {
    const auto pulses = monoFlop.pulses();
    // Taking the front keeps this the time of the circuit's first press, even when later presses
    // follow. 0 stands for no pulse yet, which is why a test checks it before building on it.
    return pulses.empty() ? 0 : pulses.front();
  }
};

TEST_F(SafetyCircuit, TheKeyOrTheFootControlArmsTheCircuitOnlyWithTheMotorLineHigh) {
  struct SCase {
    const char* what;
    bool foot;
    bool motorHigh;
  };
  for (const SCase& c : {SCase{"key, motor line high", false, true}, SCase{"foot, motor line high", true, true},
                         SCase{"key, motor line low", false, false}, SCase{"foot, motor line low", true, false}}) {
    SCOPED_TRACE(c.what);
    // Each case needs a circuit that has just started, so the one from the framework or from the
    // case before is torn down first.
    TearDown();
    SetUp();
    startWithMotor(c.motorHigh);
    set(c.foot ? foot_ : key_, true);
    // The pulses begin with the press even when the motor line is low, so p exists in all four
    // cases; the line decides only after the 80 ms wait.
    const std::uint64_t p = pressSeenAt();
    ASSERT_NE(p, 0u);
    VirtualClock::advance(100);
    if (c.motorHigh) {
      EXPECT_EQ(states(), Texts{at(p + 80, true)});
      EXPECT_EQ(state(), "CUpperShaftSecurity_activate");
      EXPECT_TRUE(security_->getMonoFlop()->isTriggering());
      // The activation runs for 2000 ms from p + 80 and so ends at p + 2080. The clock is at p +
      // 100 or later before this step, which takes it past that end.
      VirtualClock::advance(2000);
      EXPECT_EQ(states(), Texts{at(p + 2080, false)});
    } else {
      EXPECT_EQ(states(), Texts{}) << "Active true is never published";
    }
    EXPECT_EQ(traced("USS/Warning/Processing> Input MotorStopControl low after the wait: "
                     "the safety circuit stays inactive"),
              !c.motorHigh)
        << "a press the circuit refuses says why";
    EXPECT_EQ(state(), "CUpperShaftSecurity_inaktiv");
    EXPECT_TRUE(security_->getMonoFlop()->isIdle());
    // Releasing has no effect in any state.
    set(c.foot ? foot_ : key_, false);
    EXPECT_EQ(state(), "CUpperShaftSecurity_inaktiv");
  }
}

TEST_F(SafetyCircuit, EachFurtherPressInActivateStartsTheTwoSecondsAnew) {
  startWithMotor(true);
  set(key_, true);
  const std::uint64_t p = pressSeenAt();
  set(key_, false);
  VirtualClock::advance(960);
  set(foot_, true);  // seen at p + 1000
  // This reaches p + 2990, well past p + 2080, where the first activation would have ended, and
  // just short of the new end at p + 1000 + 2000 = p + 3000. The next 20 ms cross it.
  VirtualClock::advance(1990);
  EXPECT_EQ(states(), Texts{at(p + 80, true)});
  VirtualClock::advance(20);
  EXPECT_EQ(states(), Texts{at(p + 3000, false)});
}

TEST_F(SafetyCircuit, ARequestHoldsTheCircuitAndItsReleaseLeavesTheRetriggerWindow) {
  struct SCase {
    const char* what;
    // What happens 300 ms after the request is released: 'k' a key press,
    // 'a' a new request, '-' nothing.
    char inWindow;
    const char* finalState;
  };
  for (const SCase& c : {SCase{"nothing in the window", '-', "CUpperShaftSecurity_inaktiv"},
                         SCase{"a key press in the window", 'k', "CUpperShaftSecurity_activate"},
                         SCase{"a new request in the window", 'a', "CUpperShaftSecurity_hold"}}) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    startWithMotor(true);
    set(key_, true);
    set(key_, false);
    VirtualClock::advance(100);
    request(true);
    EXPECT_EQ(state(), "CUpperShaftSecurity_hold");
    // Five times the 2000 ms activation time-out, which would have ended the circuit in activate.
    VirtualClock::advance(10000);
    EXPECT_EQ(state(), "CUpperShaftSecurity_hold") << "no limit while held";
    // This also takes the Active true of the arming out of the list, so the checks after the
    // window see only what came later.
    EXPECT_EQ(states().size(), 1u);
    request(false);
    const std::uint64_t released = VirtualClock::nowMs();
    EXPECT_EQ(state(), "CUpperShaftSecurity_waitRetrigger");
    VirtualClock::advance(300);
    if (c.inWindow == 'k') set(key_, true);
    if (c.inWindow == 'a') request(true);
    // At least 700 ms have now passed since the release, 200 more than the window of 500. A key
    // press at about 320 ms has started a new activation of 2000 ms, which is still running.
    VirtualClock::advance(400);
    EXPECT_EQ(state(), c.finalState);
    if (c.inWindow == '-') {
      EXPECT_EQ(states(), Texts{at(released + 500, false)});
      EXPECT_TRUE(security_->getMonoFlop()->isIdle());
    } else {
      // Active stays true from the arming through hold and the window, so going back to activate
      // or hold publishes nothing.
      EXPECT_EQ(states(), Texts{});
      EXPECT_TRUE(security_->getMonoFlop()->isTriggering());
    }
  }
}

TEST_F(SafetyCircuit, RequestsOutsideActivateAndAKeyPressInHoldChangeNothing) {
  startWithMotor(true);
  request(true);
  // With no press before it, a request has nothing to hold and the circuit stays inactive.
  EXPECT_EQ(state(), "CUpperShaftSecurity_inaktiv");
  request(false);
  set(key_, true);
  request(true);
  EXPECT_EQ(state(), "CUpperShaftSecurity_waitCTL");
  VirtualClock::advance(100);
  EXPECT_EQ(state(), "CUpperShaftSecurity_activate") << "the request in waitCTL was not kept";
  request(false);
  // Made again in activate, the request now leads to hold. The key is then released and pressed to
  // give a real edge, which must not bring the circuit back to activate.
  request(true);
  set(key_, false);
  set(key_, true);
  EXPECT_EQ(state(), "CUpperShaftSecurity_hold");
}

TEST_F(SafetyCircuit, AFallingMotorLineDisablesAtOnceButInWaitCtlOnlyCountsAtTheEnd) {
  startWithMotor(true);
  set(key_, true);
  const std::uint64_t p = pressSeenAt();
  set(motor_, false);
  set(motor_, true);
  // The line was low for 20 ms and high again for 20 ms, so this step goes from p + 40 to p + 100,
  // past the check at p + 80, which finds the line high.
  VirtualClock::advance(60);
  EXPECT_EQ(states(), Texts{at(p + 80, true)}) << "the low line during waitCTL did not count";
  request(true);
  set(motor_, false);
  // The expected time is the one at which set() ended, so the fall is published in the same
  // polling that sees it, with no wait as in waitCTL.
  EXPECT_EQ(states(), Texts{at(VirtualClock::nowMs(), false)});
  EXPECT_EQ(state(), "CUpperShaftSecurity_inaktiv");
  EXPECT_TRUE(security_->getMonoFlop()->isIdle());
}

TEST_F(SafetyCircuit, TheMonoFlopPulsesInItsOrderAndStopsWithTheCircuit) {
  startWithMotor(true);
  EXPECT_EQ(monoFlop.writes().size(), 1u) << "both clocks start low";
  EXPECT_EQ(flipFlop.writes().size(), 1u);
  set(key_, true);
  const std::uint64_t p = pressSeenAt();
  VirtualClock::advance(300);
  bool monoGood = false;
  bool flipGood = false;
  const auto mono = monoFlop.pulses(&monoGood);
  const auto flip = flipFlop.pulses(&flipGood);
  EXPECT_TRUE(monoGood);
  EXPECT_TRUE(flipGood);
  // The 5 ms steps end on the next 10 ms tick.
  EXPECT_EQ(flip, (std::vector<std::uint64_t>{p + 10}));
  // The indexing below and the subtraction of 2 need enough pulses to be there, so the test stops
  // here if there are fewer.
  ASSERT_GE(mono.size(), 4u);
  EXPECT_EQ(mono[0], p);
  EXPECT_EQ(mono[1], p + 20);
  for (std::size_t i = 2; i < mono.size(); ++i) EXPECT_EQ(mono[i] - mono[i - 1], 20u) << i;
  // The first two pulses belong to the start sequence and bring no check; each later one does.
  // Five pulses, for example, mean three checks.
  EXPECT_EQ(checks.load(), static_cast<int>(mono.size()) - 2) << "one watchdog check per retrigger";
  set(motor_, false);
  // Counted after set() has returned, so pulses given before the fall was seen are included and
  // only later ones would make a difference.
  const std::size_t stoppedWith = monoFlop.pulses().size();
  VirtualClock::advance(200);
  EXPECT_EQ(monoFlop.pulses().size(), stoppedWith);
  // The flip-flop gave its single pulse at the arming; the retriggering uses the mono-flop alone.
  EXPECT_EQ(flipFlop.pulses().size(), 1u);
}

TEST_F(SafetyCircuit, MissingInputsCountHigh) {
  struct SCase {
    const char* what;
    bool key, foot, motor;
    bool armedByKeyPress;
  };
  for (const SCase& c : {SCase{"no motor line: the check passes", true, true, false, true},
                         SCase{"no foot control: the key still arms", true, false, true, true}}) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    motor_.level = 1;
    registerPoints(c.key, c.foot, c.motor);
    startCircuit();
    (void)states();
    set(key_, true);
    VirtualClock::advance(100);
    EXPECT_EQ(state(), c.armedByKeyPress ? "CUpperShaftSecurity_activate" : "CUpperShaftSecurity_inaktiv");
    // A missing point has no poller. In the first case this shows that the passed check came from
    // the missing input and not from the level set on motor_ above.
    EXPECT_EQ(security_->getMainMotorContext()->getPoller() != nullptr, c.motor);
    EXPECT_EQ(security_->getFootControlContext()->getPoller() != nullptr, c.foot);
  }
}

TEST_F(SafetyCircuit, AnInputHighWhenThePollersStartArmsAsAPressDoes) {
  // Both levels are set before the start, so the pollers see no change afterwards: the first high
  // reading by itself has to count as the press.
  key_.level = 1;
  motor_.level = 1;
  registerPoints();
  startCircuit();
  VirtualClock::advance(100);
  EXPECT_EQ(state(), "CUpperShaftSecurity_activate");
  EXPECT_EQ(phase.done.load(), 1);
  EXPECT_EQ(phase.fatal.load(), 0);
}

TEST_F(SafetyCircuit, InputChangesAreTracedBeforeTheyAreTaken) {
  // The lines looked for below are expected at the info level, so it is set before the circuit
  // starts; the high motor line is already traced at the start.
  USSOM2::getTraceSource().setLevel(TCSI::eTraceInfo);
  startWithMotor(true);
  set(key_, true);
  set(foot_, true);
  set(motor_, false);
  set(key_, false);
  for (const char* line : {"Input KeySense high", "Input FootControlActive high", "Input MotorStopControl low",
                           "Input KeySense low", "Input MotorStopControl high", "start Trigger", "stop Trigger"}) {
    EXPECT_TRUE(traced(line)) << line;
  }
}

TEST_F(SafetyCircuit, AMissedDeadlineStopsThePulsesAndIsReportedButLeavesTheStateAlone) {
  startWithMotor(true);
  set(key_, true);
  VirtualClock::advance(100);
  request(true);
  const std::size_t before = monoFlop.pulses().size();
  alive = false;
  // One retrigger period: the mono-flop pulses once more, then the check finds alive false and
  // stops the triggering.
  VirtualClock::advance(20);
  EXPECT_EQ(exceptions(), Texts{"26/1/A Process has missed its deadline!"});
  EXPECT_TRUE(security_->getMonoFlop()->isIdle());
  const std::size_t stoppedWith = monoFlop.pulses().size();
  EXPECT_EQ(stoppedWith, before + 1) << "the pulse of the tick comes before the check";
  VirtualClock::advance(1000);
  EXPECT_EQ(monoFlop.pulses().size(), stoppedWith);
  // The missed deadline ends the pulses, not the state: the circuit is still in hold, and the only
  // value published is the true from the arming. No Active false follows.
  EXPECT_EQ(state(), "CUpperShaftSecurity_hold");
  EXPECT_EQ(states(), Texts{at(pressSeenAt() + 80, true)});
}

TEST_F(SafetyCircuit, AFatalErrorEndsInThreadFailedForGood) {
  struct SCase {
    const char* what;
    bool armed;
    Texts published;
  };
  // While inactive, Active is already false, so the fatal error has nothing to publish. While
  // held, the 1 comes from the arming and the 0 from the error.
  for (const SCase& c : {SCase{"while inactive", false, {}}, SCase{"while held", true, {"1", "0"}}}) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    startWithMotor(true);
    if (c.armed) {
      set(key_, true);
      VirtualClock::advance(100);
      request(true);
    }
    onUss([this] { security_->onFatalError(); });
    EXPECT_EQ(state(), "CUpperShaftSecurity_threadFailed");
    EXPECT_TRUE(traced("SW Failure - No Retrigger possible"));
    EXPECT_TRUE(security_->getMonoFlop()->isIdle());
    set(key_, false);
    set(key_, true);
    request(false);
    request(true);
    // Longer than the 2000 ms activation and the 500 ms window together, so a timer still running
    // would have shown its effect by now.
    VirtualClock::advance(3000);
    EXPECT_EQ(state(), "CUpperShaftSecurity_threadFailed");
    Texts published;
    // Only the last character, the Active value, is kept, since the times differ from case to
    // case.
    for (const std::string& s : states()) published.push_back(s.substr(s.size() - 1));
    EXPECT_EQ(published, c.published);
  }
}

TEST_F(SafetyCircuit, StoppingTheRunningPhasesStopsRetriggeringAndPublishesInactive) {
  startWithMotor(true);
  set(key_, true);
  VirtualClock::advance(100);
  request(true);
  (void)states();
  onUss([this] { security_->stopRunning(); });
  EXPECT_EQ(states(), Texts{at(VirtualClock::nowMs(), false)});
  EXPECT_TRUE(security_->getMonoFlop()->isIdle());
  const std::size_t stoppedWith = monoFlop.pulses().size();
  set(key_, false);
  set(key_, true);
  request(false);
  // The new press and the release of the request would otherwise arm the circuit or open the
  // retrigger window. 3000 ms is long enough for either to show up as pulses or published states.
  VirtualClock::advance(3000);
  EXPECT_EQ(monoFlop.pulses().size(), stoppedWith);
  EXPECT_EQ(states(), Texts{});
  // A fatal error after it still ends in threadFailed.
  onUss([this] { security_->onFatalError(); });
  EXPECT_EQ(state(), "CUpperShaftSecurity_threadFailed");
}

TEST_F(SafetyCircuit, AClockThatCannotBeReadiedIsAFatalErrorOfTheInitialisation) {
  struct SCase {
    const char* what;
    bool monoInit, monoOpen, flipInit, flipOpen;
  };
  for (const SCase& c : {SCase{"mono-flop clock not initialised", true, false, false, false},
                         SCase{"flip-flop clock not opened", false, false, false, true}}) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // All four flags are written in each case, so a refusal from the case before cannot remain.
    // They must be set before startCircuit(), which is when the clocks are readied.
    monoFlop.refuseInitialize = c.monoInit;
    monoFlop.refuseActivate = c.monoOpen;
    flipFlop.refuseInitialize = c.flipInit;
    flipFlop.refuseActivate = c.flipOpen;
    registerPoints();
    startCircuit();
    EXPECT_EQ(phase.fatal.load(), 1);
  }
}

}  // namespace
}  // namespace upper_shaft_security_test
