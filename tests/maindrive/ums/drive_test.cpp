// The drive: speeds become DAC values through the two-range calibration,
// the first start and every reversal run the timed direction change, a stop
// brakes at once, braking ends when the measured speed has come down, and
// accelerations wait while the drive hammers or brakes.
#include "maindrive/ums/drive.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "maindrive/ums/brake_pwm.h"
#include "maindrive/ums/speed_ramp.h"
#include "sensors/pdoi/power_down_observer_mgr.h"
#include "support/power_down_double.h"
#include "ums_fixture.h"

namespace drive_test {
namespace {

using umstest::VirtualClock;
using Writes = std::vector<std::pair<std::uint64_t, std::uint32_t>>;
using UMS::CDrive;
using umstest::driveConfig;

// Fixture for one drive on the virtual clock. The drive is touched inside onDrive wherever a call
// makes it act, and the recorded outputs of the base class show what it wrote and when. Positive
// speeds mean forward, negative ones backward.
class Drive : public umstest::MainDriveRuntime {
 protected:
  void TearDown() override {
    // The drive was made with the reactive thread of ums, so it is destroyed through onDrive
    // before the base class takes the runtime down.
    onDrive([this] { drive.reset(); });
    MainDriveRuntime::TearDown();
  }

  // Makes, configures, initialises and starts the drive; answers the
  // initialisation's answer.
  std::string makeDrive(const std::vector<std::pair<std::string, std::string>>& values = {},
                        const std::vector<std::string>& leftOut = {}) {
    // The configuration and the I/O points have to be in place before the lambda runs, because
    // readConfiguration and initialize look for them there.
    store.objects["UMS_CDrive"] = driveConfig(values);
    registerPoints(leftOut);
    umstest::CPhaseAnswer answer;
    onDrive([&] {
      drive = std::make_unique<CDrive>(ums->getReactiveThread());
      // An ASSERT leaves only this lambda. After a failure makeDrive still returns an answer and
      // the test goes on with a drive that was not started.
      ASSERT_TRUE(drive->createParts());
      EXPECT_TRUE(drive->readConfiguration());
      drive->initialize(answer.token());
      ASSERT_TRUE(drive->startBehavior());
    });
    return answer.answer;
  }
  void forgetWrites() {
    // Drops only the history. The last value of an output stays, so a test may still compare
    // dac.value after this.
    for (auto* output : {&direction, &brake, &speedLow, &lowSpeedHighCurrent, &pulseLength}) output->writes.clear();
    dac.writes.clear();
  }
  void setSpeed(std::int32_t rpm, std::uint32_t ramp = 0) {
    // Ramp 0 asks for the speed at once. Another ramp is the rpm the reference moves per 20 ms
    // step, and a slow-down asked for that way does not brake.
    onDrive([&] { EXPECT_EQ(drive->setSpeed(rpm, ramp), 0); });
  }
  std::uint32_t dacOf(std::uint32_t rpm) {
    std::uint32_t value = 0;
    // Expected values come from the drive's own conversion, so the tests of the state machine do
    // not depend on the calibration numbers. Those are checked once, in the first test.
    onDrive([&] { value = drive->speedToDac(rpm); });
    return value;
  }
  // Forward at the speed, past the first direction change.
  void runForward(std::int32_t rpm) {
    // The first start takes 300 ms for its direction change. A test that calls this right after
    // makeDrive therefore continues at time 300, which is the stamp its next writes carry, and the
    // writes of the start itself are forgotten.
    setSpeed(rpm);
    VirtualClock::advance(300);
    ASSERT_EQ(drive->getActiveLeafName(), "CDrive_noHammer");
    forgetWrites();
  }
  std::string state() const { return drive->getActiveLeafName(); }
  // The request and reference lines are traced at info level, so tests that look for them call
  // this first.
  void showInfoLines() { drive->getTraceSource().setLevel(TCSI::eTraceInfo); }

  std::unique_ptr<CDrive> drive;
};

// ---- speed to DAC ----

struct SDac {
  std::uint32_t rpm;
  std::uint32_t dac;
};

TEST_F(Drive, SpeedsBecomeDacValuesInBothRangesAndAboveMaxSpeedTheDacOfMaxSpeed) {
  makeDrive();
  // In the upper range the line is 52.5 per rpm plus 250: 100 rpm give 5500, 1000 give 52750 and
  // 1300 give 68500. The low range is a separate, nearly flat line around 3070 at 55 rpm. Zero rpm
  // is no point of that line but gives 0, and above 1300 the value stays at 68500.
  constexpr auto kCases = std::to_array<SDac>({
      {1000, 52750}, {100, 5500}, {80, 3071}, {55, 3070}, {30, 3069}, {1, 3067},
      {0, 0},        {1300, 68500}, {1301, 68500}, {100000, 68500},
  });
  for (const SDac& c : kCases) EXPECT_EQ(dacOf(c.rpm), c.dac) << c.rpm << " rpm";
  // Limiting a speed to the maximum is normal operation and must not be traced as an error.
  EXPECT_FALSE(lines.has("Calculation Error valueDAC"));
}

TEST_F(Drive, WithMaxSpeedZeroEverySpeedGivesDacZero) {
  makeDrive({{"MaxSpeed", "0"}});
  // A MaxSpeed of 0 is a real limit, not a sign for unlimited: speeds from both ranges are cut
  // down to 0 and so get DAC 0.
  for (std::uint32_t rpm : {1u, 55u, 99u, 100u, 1000u}) EXPECT_EQ(dacOf(rpm), 0u) << rpm << " rpm";
}

TEST_F(Drive, ANegativeDacIsACalculationErrorAndWritesZero) {
  // A 55 rpm value of 0 makes every speed below 55 negative.
  store.objects["SRC_CALIBRATION_SPEED"] = umstest::calibrationSet(525, 10, 55000, 0);
  // The calibration is stored before the drive is made, since it is read while the drive is set
  // up.
  makeDrive();
  // With the normal set 30 rpm lie one below the 55 rpm value (3069 against 3070), so here the
  // result would be -1. Returned as an unsigned value that would be a huge DAC, hence the 0.
  EXPECT_EQ(dacOf(30), 0u);
  EXPECT_TRUE(lines.has("UMS_CDrive/Error/Default> Calculation Error valueDAC"));
  EXPECT_EQ(drive->getSpeedDacObservable(), 0);
  // Exactly 55 rpm give the stored 0 itself, which is not negative.
  EXPECT_EQ(dacOf(55), 0u);
}

TEST_F(Drive, ADivisorOfZeroIsACalculationErrorNotACrash) {
  store.objects["SRC_CALIBRATION_SPEED"] = umstest::calibrationSet(525, 0, 55000, 3070);
  makeDrive();
  // 1000 rpm lie in the upper range, whose slope is 525 over the divisor, so this speed reaches
  // the division.
  EXPECT_EQ(dacOf(1000), 0u);
  EXPECT_TRUE(lines.has("Calculation Error valueDAC"));
}

TEST_F(Drive, ADacAboveTheOutputsMaximumWritesTheMaximumWithAnErrorLine) {
  makeDrive();
  runForward(1000);
  // 1300 rpm need 68500; an output that ends lower gets its maximum.
  umstest::CRecordingDac small(60000);
  // The point is exchanged under the same name while the drive runs. The second initialize below
  // makes the drive take the new output, and its empty token means that nobody waits for an
  // answer.
  IOPI::getIOPointMGR()->unregisterIOPoint("aoMainMotor");
  IOPI::getIOPointMGR()->registerIOPoint("aoMainMotor", &small);
  onDrive([&] { drive->initialize(SYMI::TConfirmationTokenPtr()); });
  // Sets the reference directly rather than through a speed request, so the write is checked
  // without braking or ramp in between.
  onDrive([&] { drive->setReferenceSpeed(1300); });
  EXPECT_EQ(small.value, 60000u);
  EXPECT_TRUE(lines.has("UMS_CDrive/Error/Default> DAC value 68500 above the output's maximum 60000"));
  IOPI::getIOPointMGR()->unregisterIOPoint("aoMainMotor");
}

// ---- the low-speed marker ----

struct SLowSpeedCase {
  const char* lowSpeedLowCurrent;
  // The configuration key selects which of two outputs carries the marker. The other one must stay
  // untouched.
  bool markedOnSpeedLow;  // else on "doLowSpeedHighCurrent"
};

TEST_F(Drive, TheLowSpeedMarkerIsSetDownwardClearedUpwardAndLeftByAStop) {
  for (const SLowSpeedCase c : {SLowSpeedCase{"0", false}, SLowSpeedCase{"1", true}}) {
    SCOPED_TRACE(c.lowSpeedLowCurrent);
    // On the second pass the old drive goes first, then the point manager is replaced, so that
    // makeDrive registers its points in an empty manager and no drive is left that uses the old
    // one.
    if (drive != nullptr) {
      onDrive([this] { drive.reset(); });
      IOPI::deleteIOPointMGR();
      IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
    }
    makeDrive({{"LowSpeedLowCurrent", c.lowSpeedLowCurrent}});
    umstest::CRecordingOutput& marked = c.markedOnSpeedLow ? speedLow : lowSpeedHighCurrent;
    umstest::CRecordingOutput& other = c.markedOnSpeedLow ? lowSpeedHighCurrent : speedLow;
    // This also forgets the zeros that the initialisation wrote to both low-speed outputs, so the
    // lists below start with the first marking.
    runForward(500);
    // Ramp 1 avoids braking. No time passes before the check, so the reference is still close to
    // 500: the marker follows the requested speed and not the ramped one.
    setSpeed(80, 1);
    EXPECT_EQ(marked.values(), (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(drive->isLowSpeedLowCurrentActive(), c.markedOnSpeedLow);
    // A change within the low range writes nothing, because the output is written only when the
    // range changes.
    setSpeed(60, 1);
    EXPECT_EQ(marked.values(), (std::vector<std::uint32_t>{1}));
    setSpeed(500, 1);
    EXPECT_EQ(marked.values(), (std::vector<std::uint32_t>{1, 0}));
    EXPECT_FALSE(drive->isLowSpeedLowCurrentActive());
    setSpeed(80, 1);
    // A stop is no upward change. The marker set by the request before it stays at 1, so the list
    // does not grow by a 0.
    setSpeed(0);
    EXPECT_EQ(marked.values(), (std::vector<std::uint32_t>{1, 0, 1}));
    EXPECT_TRUE(other.writes.empty());
  }
}

TEST_F(Drive, WithoutTheSelectedLowSpeedPointTheLowRangeIsNeverMarked) {
  // With the key at 1 the marker belongs on doMainMotorSpeedLow, the very point that is left out.
  // The drive does not switch over to the other output instead.
  makeDrive({{"LowSpeedLowCurrent", "1"}}, {"doMainMotorSpeedLow"});
  runForward(500);
  setSpeed(80, 1);
  EXPECT_FALSE(drive->isLowSpeedLowCurrentActive());
  EXPECT_FALSE(drive->isLowSpeedOutputActive());
  EXPECT_TRUE(lowSpeedHighCurrent.writes.empty());
}

// ---- initialisation ----

TEST_F(Drive, InitialisationSetsTheDirectionForwardClearsTheLowSpeedOutputsAndSetsThePulseLength) {
  EXPECT_EQ(makeDrive(), "done");
  EXPECT_EQ(direction.values(), (std::vector<std::uint32_t>{1}));
  EXPECT_EQ(speedLow.values(), (std::vector<std::uint32_t>{0}));
  EXPECT_EQ(lowSpeedHighCurrent.values(), (std::vector<std::uint32_t>{0}));
  EXPECT_EQ(pulseLength.values(), (std::vector<std::uint32_t>{103}));
  // Neither the brake nor the speed is touched by the initialisation; their first writes come with
  // the first request.
  EXPECT_TRUE(brake.writes.empty());
  EXPECT_TRUE(dac.writes.empty());
  EXPECT_TRUE(drive->isBrakeUsable());
  EXPECT_EQ(state(), "CDrive_stopped");
  // The direction counts as unknown (-1) although the output already shows forward. That is why
  // the first forward start runs a direction change too. Later 1 means forward and 0 backward.
  EXPECT_EQ(drive->getDirection(), -1);
}

TEST_F(Drive, AMissingRequiredPointIsAFatalErrorAndNothingIsWritten) {
  for (const char* missing : {"doMainMotorDirection", "aoMainMotor", "diSpeed2"}) {
    SCOPED_TRACE(missing);
    if (drive != nullptr) {
      onDrive([this] { drive.reset(); });
      IOPI::deleteIOPointMGR();
      IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
      // Nothing else clears the records between the passes, and the checks below need lists that
      // hold only this pass.
      forgetWrites();
    }
    // The answer is fatal, yet makeDrive still starts the behaviour, which is what lets the
    // companions run.
    EXPECT_EQ(makeDrive({}, {missing}), "fatal");
    EXPECT_TRUE(direction.writes.empty());
    EXPECT_TRUE(pulseLength.writes.empty());
    EXPECT_TRUE(speedLow.writes.empty());
    // The companions still run.
    EXPECT_TRUE(drive->getRamp()->isBehaviorStarted());
    EXPECT_TRUE(drive->getBrakePWM()->isBehaviorStarted());
  }
}

TEST_F(Drive, WithoutABrakeABrakingRequestBecomesAnAcceleration) {
  // Unlike the points of the test before, the brake point may be missing: the drive runs without
  // it and only reports the brake as not usable.
  makeDrive({}, {"doMainMotorBrake"});
  EXPECT_FALSE(drive->isBrakeUsable());
  runForward(1000);
  setSpeed(500);
  // No time has passed since the request, so the lower speed was written directly and not at the
  // end of a braking phase.
  EXPECT_EQ(state(), "CDrive_noHammer");
  EXPECT_EQ(dac.value, dacOf(500));
}

// ---- direction change, start, stop ----

TEST_F(Drive, TheFirstStartRunsTheWholeDirectionChangeBeforeTheSpeedIsWritten) {
  makeDrive();
  forgetWrites();
  setSpeed(500);
  EXPECT_EQ(state(), "CDrive_preChangeDir");
  // The sequence ends at 300 ms exactly: at 299 it is still in its last part, which began at 250.
  VirtualClock::advance(299);
  EXPECT_EQ(state(), "CDrive_postChangeDir");
  VirtualClock::advance(1);
  EXPECT_EQ(state(), "CDrive_noHammer");
  // Pairs are time and value. At 0 the speed is taken away, at 100 the direction is written and
  // the brake applied, at 250 the brake is released, and at 300 the requested speed goes out. The
  // direction is written even though the output already had this value.
  EXPECT_EQ(direction.writes, (Writes{{100, 1}}));
  EXPECT_EQ(brake.writes, (Writes{{0, 0}, {100, 1}, {250, 0}, {300, 0}}));
  EXPECT_EQ(dac.writes, (Writes{{0, 0}, {250, 0}, {300, dacOf(500)}}));
  EXPECT_EQ(drive->getReferenceSpeed(), 500u);
}

TEST_F(Drive, WithBrakeAtDirectionChangeTheBrakeHoldsFromTheStart) {
  makeDrive({{"UseBrakeAtDirChange", "1"}});
  forgetWrites();
  setSpeed(500);
  VirtualClock::advance(300);
  // Compared with the default sequence only the first entry differs: the brake is on from 0
  // instead of from 100. The release at 250 stays the same.
  EXPECT_EQ(brake.writes, (Writes{{0, 1}, {100, 1}, {250, 0}, {300, 0}}));
}

TEST_F(Drive, AReversalChangesTheDirectionOutputAndRunsBackwardAtTheSameSpeed) {
  makeDrive();
  runForward(300);
  setSpeed(-300);
  EXPECT_EQ(state(), "CDrive_preChangeDir");
  // The speed goes to 0 with the request itself, at 300. The direction follows 100 ms later, at
  // 400, so it never switches under a written speed.
  EXPECT_EQ(dac.writes, (Writes{{300, 0}}));
  VirtualClock::advance(300);
  EXPECT_EQ(state(), "CDrive_noHammer");
  EXPECT_EQ(direction.writes, (Writes{{400, 0}}));
  EXPECT_EQ(drive->getDirection(), 0);
  // The target is kept without sign; the direction is held separately.
  EXPECT_EQ(drive->getTargetSpeed(), 300u);
  EXPECT_EQ(dac.value, dacOf(300));
}

TEST_F(Drive, AStopWritesZeroAtOnceAndHoldsTheBrakeUntilTheNextStart) {
  makeDrive();
  runForward(500);
  setSpeed(0);
  EXPECT_EQ(state(), "CDrive_stopped");
  EXPECT_EQ(dac.writes, (Writes{{300, 0}}));
  EXPECT_EQ(brake.writes, (Writes{{300, 1}}));
  VirtualClock::advance(50);
  // The direction is unchanged, so the drive is running again without the 300 ms sequence: the
  // brake opens and the speed is written with the request.
  setSpeed(400);
  EXPECT_EQ(state(), "CDrive_noHammer");
  EXPECT_EQ(brake.writes, (Writes{{300, 1}, {350, 0}}));
  EXPECT_EQ(dac.value, dacOf(400));
  // The start writes the direction output once more although nothing changed; the earlier writes
  // were forgotten by runForward.
  EXPECT_EQ(direction.values(), (std::vector<std::uint32_t>{1}));
}

TEST_F(Drive, AStopRequestInStoppedChangesOnlyTheTargetAndTheReference) {
  makeDrive();
  forgetWrites();
  // The drive already stands, so the request must not touch the outputs, not even to repeat the
  // brake or a zero speed.
  setSpeed(0);
  EXPECT_EQ(state(), "CDrive_stopped");
  EXPECT_TRUE(dac.writes.empty());
  EXPECT_TRUE(brake.writes.empty());
  EXPECT_EQ(drive->getSpeedRefObservable(), 0);
}

TEST_F(Drive, RequestsDuringADirectionChangeDecideHowItEnds) {
  makeDrive();
  // A stop ends it stopped.
  setSpeed(500);
  VirtualClock::advance(100);
  // The sequence is not broken off. The request is only noted as its follow-up and takes effect at
  // its regular end, at 300.
  setSpeed(0);
  EXPECT_EQ(drive->getDirectionChangeFollowUp(), CDrive::eDirectionChangeStop);
  VirtualClock::advance(200);
  EXPECT_EQ(state(), "CDrive_stopped");
  // A reversal asked for during a reversal runs the whole sequence again.
  setSpeed(-500);
  VirtualClock::advance(100);
  // At 400 the output has just been switched to backward. The running sequence still finishes at
  // 600, and only then a second one starts.
  setSpeed(500);
  EXPECT_EQ(drive->getDirectionChangeFollowUp(), CDrive::eDirectionChangeAgain);
  VirtualClock::advance(200);
  EXPECT_EQ(state(), "CDrive_preChangeDir");
  VirtualClock::advance(300);
  EXPECT_EQ(state(), "CDrive_noHammer");
  EXPECT_EQ(drive->getDirection(), 1);
  // The second sequence begins at 600 and writes the direction 100 ms into it, at 700.
  EXPECT_EQ(direction.writes.back(), (std::pair<std::uint64_t, std::uint32_t>{700, 1}));
}

// ---- braking ----

TEST_F(Drive, BrakingWritesTheNewSpeedAppliesTheBrakeAndEndsWhenTheMeasuredSpeedIsDown) {
  makeDrive();
  // The measured speed is set by hand, as nothing in the test moves the motor. Braking depends on
  // it.
  speed.value = 1000;
  runForward(1000);
  setSpeed(500);
  EXPECT_EQ(state(), "CDrive_braking");
  EXPECT_EQ(dac.writes, (Writes{{300, dacOf(500)}}));
  EXPECT_EQ(brake.writes, (Writes{{300, 1}}));
  EXPECT_TRUE(drive->getBrakePWM()->isBraking());
  // Braking ends at 10 percent above the new speed: for 500 rpm that is 550, so 551 still brakes
  // and 550 does not.
  speed.value = 551;
  VirtualClock::advance(100);
  EXPECT_EQ(state(), "CDrive_braking");
  speed.value = 550;
  VirtualClock::advance(10);
  EXPECT_EQ(state(), "CDrive_noHammer");
  // The end of braking releases the brake twice, and the second 0 changes nothing at the output.
  EXPECT_EQ(brake.values(), (std::vector<std::uint32_t>{1, 0, 0}));
  EXPECT_FALSE(drive->getBrakePWM()->isBraking());
  // The continuous brake reports no brake time.
  VirtualClock::advance(1000);
  EXPECT_EQ(drive->getBrakeObserver()->getBrakeTime(), 0);
}

TEST_F(Drive, AMeasuredSpeedBelowTheToleranceEndsBraking) {
  makeDrive();
  speed.value = 1000;
  runForward(1000);
  // For 5 rpm the 10 percent give 5.5, which a measured speed of 10 does not reach. A second,
  // fixed limit ends braking below 10 rpm, so 10 still brakes and 9 does not.
  setSpeed(5);
  ASSERT_EQ(state(), "CDrive_braking");
  speed.value = 10;
  VirtualClock::advance(10);
  EXPECT_EQ(state(), "CDrive_braking");
  speed.value = 9;
  VirtualClock::advance(10);
  EXPECT_EQ(state(), "CDrive_noHammer");
}

TEST_F(Drive, ARampedSlowDownDoesNotBrakeButStepsDownEveryTwentyMs) {
  makeDrive();
  runForward(1000);
  showInfoLines();
  lines.clear();
  // From 1000 to 500 there are 25 steps of 20 rpm. The first is taken with the request (980), the
  // next after 20 ms (960), and the last, 500, after 480 ms.
  setSpeed(500, 20);
  EXPECT_EQ(state(), "CDrive_noHammer");
  EXPECT_TRUE(lines.has("Reference Speed: 980"));
  VirtualClock::advance(20);
  EXPECT_TRUE(lines.has("Reference Speed: 960"));
  VirtualClock::advance(480);
  EXPECT_EQ(drive->getReferenceSpeed(), 500u);
  EXPECT_TRUE(brake.writes.empty());
}

TEST_F(Drive, AnAccelerationWhileBrakingWaitsAndIsAppliedWhenBrakingEnds) {
  makeDrive();
  speed.value = 1000;
  runForward(1000);
  setSpeed(500);
  // The higher speed becomes the target, but the DAC keeps the value for 500 until the brake is
  // off, so the motor does not pull against the brake.
  setSpeed(700);
  EXPECT_EQ(state(), "CDrive_braking");
  EXPECT_EQ(dac.value, dacOf(500));
  // 700 is well above the 550 at which braking for 500 rpm would end. It ends here because the
  // check uses the latest target, 700.
  speed.value = 700;
  VirtualClock::advance(10);
  EXPECT_EQ(state(), "CDrive_noHammer");
  EXPECT_EQ(dac.value, dacOf(700));
}

TEST_F(Drive, AnAccelerationWhileHammeringWaitsForTheEndOfPostHammer) {
  makeDrive();
  runForward(500);
  onDrive([this] { drive->startHammer(); });
  EXPECT_EQ(state(), "CDrive_Hammer");
  // Hammering takes the speed away at once, and requests made meanwhile only change the target.
  EXPECT_EQ(dac.value, 0u);
  setSpeed(800);
  EXPECT_EQ(dac.value, 0u);
  onDrive([this] { drive->stopHammer(); });
  EXPECT_EQ(state(), "CDrive_postHammer");
  // A second request replaces the first while both wait, so 900 and not 800 is written after the
  // 100 ms of post-hammer.
  setSpeed(900);
  EXPECT_EQ(dac.value, 0u);
  VirtualClock::advance(100);
  EXPECT_EQ(state(), "CDrive_noHammer");
  EXPECT_EQ(dac.value, dacOf(900));
}

// ---- the request's trace ----

TEST_F(Drive, ARequestTracesItsSpeedRampAndOldSpeed) {
  makeDrive();
  runForward(500);
  showInfoLines();
  setSpeed(500);
  EXPECT_TRUE(lines.has("UMS_CDrive/Info/Default> onSetSpeed: 500 ramp: 0 oldSpeed: 500"));
  EXPECT_TRUE(lines.has("nicht bremsen!?"));
  // The request repeats the current speed, and still the drive brakes: the choice compares the
  // target with the measured speed, and 700 is above the 550 allowed for 500 rpm.
  speed.value = 700;
  setSpeed(500);
  EXPECT_TRUE(lines.has("bremsen!"));
  EXPECT_EQ(state(), "CDrive_braking");
}

// ---- power-down ----

using vyxtest::CPowerDownDouble;

TEST_F(Drive, APowerDownTakesTheSpeedAwayAndLeavesTheState) {
  CPowerDownDouble powerDown;
  // The double has to be in the slot before the drive is made, or the drive would find no observer
  // manager to register with.
  SYM::TManagerSlot<PDOI::IPowerDownObserverMGR>::keep(&powerDown, "test");
  makeDrive();
  runForward(500);
  ASSERT_EQ(powerDown.callbacks.size(), 1u);
  EXPECT_EQ(powerDown.callbacks[0]->getPriority(), 5u);
  EXPECT_EQ(powerDown.callbacks[0]->getThread(), ums->getReactiveThread());
  onDrive([&] { powerDown.callbacks[0]->onPowerDown(); });
  // Only the output is set to 0. The drive does not change to stopped, and the brake is not part
  // of this check.
  EXPECT_EQ(dac.writes, (Writes{{300, 0}}));
  EXPECT_EQ(state(), "CDrive_noHammer");
  // The drive must go while the double still exists, as it removes its callback on the way. The
  // reset in TearDown then finds an empty pointer and does nothing.
  onDrive([this] { drive.reset(); });
  // The drive leaves the list when it goes.
  EXPECT_TRUE(powerDown.callbacks.empty());
  SYM::TManagerSlot<PDOI::IPowerDownObserverMGR>::clear(&powerDown);
}

// ---- configuration ----

TEST_F(Drive, StoredValuesTheDriveCannotUseFailTheReadingWithALineNamingTheKey) {
  struct SCase {
    const char* key;
    const char* value;
  };
  for (const SCase c : {SCase{"BrakeRateMs", "0"}, SCase{"BrakeRateMs", "70000"}, SCase{"RpmPerBit", "0"}}) {
    store.objects["UMS_CDrive"] = driveConfig({{c.key, c.value}});
    // Cleared for the next case, so that an earlier case cannot supply the line looked for.
    lines.clear();
    onDrive([&] {
      // The probe lives only inside the lambda, so it is made and destroyed there. It is neither
      // initialised nor started and needs no I/O points.
      CDrive probe(ums->getReactiveThread());
      ASSERT_TRUE(probe.createParts());
      EXPECT_FALSE(probe.readConfiguration()) << c.key << " " << c.value;
    });
    EXPECT_TRUE(lines.has(std::string("\"UMS_CDrive\" ") + c.key + " " + c.value + " cannot be used"));
  }
}

TEST_F(Drive, AMissingConfigurationFailsTheReadingAndKeepsTheDefaults) {
  onDrive([&] {
    CDrive probe(ums->getReactiveThread());
    ASSERT_TRUE(probe.createParts());
    EXPECT_FALSE(probe.readConfiguration());
    // The default maximum of 0 turns each speed into DAC 0, so a drive without its configuration
    // cannot run the motor.
    EXPECT_EQ(probe.getConfiguration().MaxSpeed, 0);
    EXPECT_EQ(probe.getConfiguration().BrakeTolerance, 10);
  });
  EXPECT_TRUE(lines.has("readConfiguration: \"UMS_CDrive\" could not be read"));
}

}  // namespace
}  // namespace drive_test
