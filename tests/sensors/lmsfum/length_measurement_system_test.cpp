// The length measurement on virtual time: the manager through its phases,
// the main drive's double passing the read window and voting, and a double
// of stitch execution's sensor callback switching the measurement and taking
// the deltas.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sensors/lmsfum/lms_fixture.h"

namespace length_measurement_system_test {
namespace {

using oxf::VirtualClock;
using Texts = std::vector<std::string>;

// Common base for the tests here. Each test sets up the doubles, brings the manager up with
// startManager(), then moves the counter and sends drive, window or activation messages, and
// compares the logs the doubles kept. Taking a log empties it, so an expectation covers just what
// happened since the previous take.
class LengthMeasurement : public vyxtest::LmsRuntime {
 protected:
  // Started, the read window registered and the drive running; what start-up
  // sent is forgotten.
  void startMeasuring() {
    // startManager() only initialises. Measuring also needs a value for the length control mode,
    // which registers the read window, and the before-start message, which moves the state from
    // Idle to Measuring.
    ASSERT_TRUE(startManager());
    const std::int32_t mode = 1;
    lengthControlMode(&mode);
    beforeStart();
    ASSERT_EQ(state(), "CLengthMeasurementSystem_Measuring");
    callback->deltas.take();
    callback->votes.take();
    outputs.take();
  }
  // Hands out the noted deltas and empties the log, so a second call without new messages gives an
  // empty list.
  std::vector<std::string> deltas() { return callback->deltas.take(); }
};

// ---------------------------------------------------------------- the counter

struct SCounterCase {
  // Highest value the counter can show; the range is one more, 65536 for 65535.
  std::int32_t maximum;
  std::int32_t from;
  std::int32_t to;
  std::int32_t delta;
};

// Checks the choice of direction when the counter may have wrapped. The expected step is the
// shorter way round, and a step of exactly half the range counts as positive.
class CounterDelta : public LengthMeasurement, public ::testing::WithParamInterface<SCounterCase> {};

TEST_P(CounterDelta, IsTheSignedStepAcrossTheWrap) {
  const SCounterCase c = GetParam();
  // Range and start value must be in place before startManager(), because the expected deltas
  // count from this value. With 65530 as the base, a reading of 4 is 10 counts onward and not
  // 65526 back.
  counter.maximum = c.maximum;
  counter.value = c.from;
  ASSERT_TRUE(startManager());
  EXPECT_EQ(system().getCounterRange(), c.maximum + 1);
  counter.value = c.to;
  std::int32_t first = 0;
  std::int32_t second = 0;
  // The reads run on the manager's own thread. The results are captured by reference and checked
  // right afterwards, so this relies on the job having ended when onLms() returns.
  onLms([&] {
    first = system().readCounterDelta();
    second = system().readCounterDelta();
  });
  EXPECT_EQ(first, c.delta);
  EXPECT_EQ(second, 0) << "the reading became the new base";
}

// With 65535 the range is 65536: 0 to 32768 is half of it and stays 32768, while 0 to 32769
// becomes 32769 - 65536 = -32767. With 255 the range is 256: 250 to 5 gives -245 + 256 = 11, and
// 10 to 139 gives 129 - 256 = -127.
INSTANTIATE_TEST_SUITE_P(Wraps, CounterDelta,
                         ::testing::Values(SCounterCase{65535, 65530, 4, 10}, SCounterCase{65535, 4, 65530, -10},
                                           SCounterCase{65535, 100, 100, 0}, SCounterCase{65535, 0, 32768, 32768},
                                           SCounterCase{65535, 0, 32769, -32767},
                                           SCounterCase{65535, 32768, 0, 32768}, SCounterCase{255, 250, 5, 11},
                                           SCounterCase{255, 5, 250, -11}, SCounterCase{255, 10, 138, 128},
                                           SCounterCase{255, 10, 139, -127}));

// Entering the window sends a delta even if nothing was counted; leaving it sends none. Three
// window messages therefore give two deltas, and both carry the same time because the test does
// not advance the clock.
TEST_F(LengthMeasurement, AnUnchangedCounterStillSendsDeltaZeroAtEveryWindow) {
  startMeasuring();
  window(true);
  counter.value = counter.value + 3;
  window(true);
  window(false);
  EXPECT_EQ(deltas(), (Texts{"delta 0 @" + std::to_string(VirtualClock::nowMs()),
                             "delta 3 @" + std::to_string(VirtualClock::nowMs())}));
}

// ---------------------------------------------------------------- the window

TEST_F(LengthMeasurement, TheReadWindowWaitsForTheFirstValueOfTheLengthControlMode) {
  // The registration traces are checked further down, so the level is raised before start-up.
  // TearDown() resets it for the next test.
  LMSFum::getTraceSource().setLevel(4);
  ASSERT_TRUE(startManager());
  beforeStart();
  window(true);
  EXPECT_FALSE(system().isWindowRegistered());
  EXPECT_TRUE(deltas().empty()) << "no window before the parameter has a value";

  // A null pointer publishes the parameter without a value, which is different from not publishing
  // it at all.
  lengthControlMode(nullptr);
  EXPECT_FALSE(system().isWindowRegistered()) << "a null value while unregistered does nothing";
  EXPECT_FALSE(traced("registerWindow made because SEW_LENGTH_CONTROL_MODE is NULL."));

  // The value is published twice but the trace may appear once: a further value while the window
  // is registered must not register it again.
  const std::int32_t mode = 2;
  lengthControlMode(&mode);
  lengthControlMode(&mode);
  EXPECT_TRUE(system().isWindowRegistered());
  EXPECT_EQ(tracedCount("registerWindow made because SEW_LENGTH_CONTROL_MODE is set."), 1);
  counter.value = 7;
  window(true);
  EXPECT_EQ(deltas(), Texts{"delta 7 @" + std::to_string(VirtualClock::nowMs())});

  lengthControlMode(nullptr);
  EXPECT_FALSE(system().isWindowRegistered());
  EXPECT_TRUE(traced("registerWindow made because SEW_LENGTH_CONTROL_MODE is NULL."));
  // The counter moves on so that a delta would be due if the window were still registered.
  counter.value = 9;
  window(true);
  EXPECT_TRUE(deltas().empty()) << "the window was left";
}

// ---------------------------------------------------------------- start, stop and the stop delay

TEST_F(LengthMeasurement, TheFinalDeltaComesWhenTheStopDelayHasPassed) {
  // Has to be set before startMeasuring(), since startManager() turns the configuration into the
  // stored text that the manager reads.
  configuration.stopDelayMs = 200;
  startMeasuring();
  counter.value = 40;
  window(true);
  // Also empties the log of the delta of 40, so what follows can only be the final one: 47 - 40 =
  // 7.
  ASSERT_EQ(deltas().size(), 1U);
  driveState(0);
  EXPECT_EQ(state(), "CLengthMeasurementSystem_waitEnd");
  const std::uint64_t stopped = VirtualClock::nowMs();
  counter.value = 47;
  // 150 ms is still inside the delay of 200 ms; the next advance brings the total to 250 ms and
  // past its end.
  VirtualClock::advance(150);
  EXPECT_TRUE(deltas().empty()) << "counts during the stop delay wait for its end";
  VirtualClock::advance(100);
  const Texts got = deltas();
  ASSERT_EQ(got.size(), 1U);
  // Text and time are compared separately because the exact tick of the timer is left open: from
  // 200 ms up to, but not including, 250 ms after the stop.
  EXPECT_EQ(got[0].substr(0, got[0].find(" @")), "delta 7");
  const std::uint64_t at = std::stoull(got[0].substr(got[0].find('@') + 1));
  EXPECT_GE(at, stopped + 200);
  EXPECT_LT(at, stopped + 250);
  EXPECT_EQ(state(), "CLengthMeasurementSystem_Idle");
}

// A new start during the delay cancels the pending end and keeps the old base. The 5 counts made
// while waiting are part of the next delta, which is 8 and not 3.
TEST_F(LengthMeasurement, AStartWithinTheStopDelayGoesOnWithoutLosingCounts) {
  configuration.stopDelayMs = 200;
  startMeasuring();
  driveState(0);
  counter.value = 5;
  VirtualClock::advance(100);
  beforeStart();
  EXPECT_EQ(state(), "CLengthMeasurementSystem_Measuring");
  // Together with the 100 ms before the start this is 400 ms, well past the 200 ms at which the
  // cancelled timer would have ended the measurement.
  VirtualClock::advance(300);
  EXPECT_TRUE(deltas().empty()) << "the stop delay's timer was stopped";
  counter.value = 8;
  window(true);
  EXPECT_EQ(deltas(), Texts{"delta 8 @" + std::to_string(VirtualClock::nowMs())});
}

// The fixture's default delay is zero. The end still goes through the timer, so the clock has to
// move before Idle and the final delta can be expected.
TEST_F(LengthMeasurement, AStopDelayOfZeroStillEndsOnTheTimer) {
  startMeasuring();
  counter.value = 2;
  driveState(0);
  VirtualClock::drain();
  VirtualClock::advance(20);
  EXPECT_EQ(state(), "CLengthMeasurementSystem_Idle");
  const Texts got = deltas();
  ASSERT_EQ(got.size(), 1U);
  EXPECT_EQ(got[0].substr(0, got[0].find(" @")), "delta 2");
}

// Counts made in Idle are not sewn length. The next start traces them and takes the current
// reading as its base, so 30 appears in the trace and the following window sends 34 - 30 = 4.
TEST_F(LengthMeasurement, CountsWhileIdleAreTracedAtTheNextStartAndNeverSent) {
  LMSFum::getTraceSource().setLevel(4);
  ASSERT_TRUE(startManager());
  const std::int32_t mode = 1;
  lengthControlMode(&mode);
  window(true);
  driveState(0);
  counter.value = 30;
  EXPECT_EQ(state(), "CLengthMeasurementSystem_Idle");
  EXPECT_TRUE(deltas().empty()) << "windows and stops mean nothing while idle";
  beforeStart();
  EXPECT_TRUE(traced("ValueChange since last Stop 30"));
  counter.value = 34;
  window(true);
  EXPECT_EQ(deltas(), Texts{"delta 4 @" + std::to_string(VirtualClock::nowMs())});
}

// The trace level is raised here as well, so that a missing line means nothing was traced and not
// that the level was too low.
TEST_F(LengthMeasurement, NoIdleCountsNoTrace) {
  LMSFum::getTraceSource().setLevel(4);
  ASSERT_TRUE(startManager());
  beforeStart();
  EXPECT_EQ(state(), "CLengthMeasurementSystem_Measuring");
  EXPECT_FALSE(tracedCount("ValueChange since last Stop 0") > 0);
}

// ---------------------------------------------------------------- the vote

TEST_F(LengthMeasurement, TheVoteIsAlwaysConfirmed) {
  ASSERT_TRUE(startManager());
  // Each round has to get back to Idle before the next start, hence the stop and the 20 ms for the
  // stop timer.
  for (int start = 0; start < 3; ++start) {
    beforeStart();
    EXPECT_EQ(state(), "CLengthMeasurementSystem_Measuring");
    driveState(0);
    VirtualClock::advance(20);
  }
  EXPECT_EQ(callback->votes.take(), (Texts{"start ok", "start ok", "start ok"}));
  // Still one voter after three starts: voting must not register the measurement again.
  EXPECT_EQ(UMSI::CImmediatelyBeforeStartManager::instance().getVoterCount(), 1U);
}

// ---------------------------------------------------------------- sensitivities

TEST_F(LengthMeasurement, InitialisationSetsTheCalibratedValuesThenTheUnusedOnes) {
  configuration.offset = 30;
  ASSERT_TRUE(startManager());
  EXPECT_EQ(outputs.take(), (Texts{"A 100", "B 120", "filter 0", "A 130", "B 150"}));
  EXPECT_EQ(callback->parameters.take(), Texts{"param 372 false"});
  EXPECT_EQ(phase.fatal.load(), 0);
  EXPECT_EQ(manager().getSensitivityAdjust()->getMaxSensitivity(), 255);
}

// One calibration with its offset, and what both outputs must show after the activation message.
struct SSensitivityCase {
  bool active;
  std::int32_t a;
  std::int32_t b;
  std::int32_t offset;
  const char* outputA;
  const char* outputB;
  const char* trace;  // "" for none
};

// Active uses the calibrated values as they are; inactive adds the offset and limits the result to
// the range of the output, 0 to 255.
class Sensitivity : public LengthMeasurement, public ::testing::WithParamInterface<SSensitivityCase> {};

TEST_P(Sensitivity, FollowsTheActivation) {
  const SSensitivityCase c = GetParam();
  configuration.offset = c.offset;
  // Stored before the start because the configuration phase reads it. startManager() rewrites the
  // configuration object only and leaves this set alone.
  store.set(LMSFum::CLMSFumConfiguration::kCalibrationSet, vyxtest::lmsCalibrationSetText(c.a, c.b));
  ASSERT_TRUE(startManager());
  // Start-up already sets both outputs and publishes the parameter as false; these entries must go
  // before the activation is judged.
  outputs.take();
  callback->parameters.take();
  clearLines();
  activate(c.active);
  EXPECT_EQ(outputs.take(), (Texts{c.outputA, c.outputB}));
  EXPECT_EQ(callback->parameters.take(), Texts{std::string("param 372 ") + (c.active ? "true" : "false")});
  if (std::string(c.trace).empty()) {
    EXPECT_EQ(tracedCount("Range exceeded("), 0);
  } else {
    EXPECT_TRUE(traced(c.trace));
  }
}

// 240 + 30 is limited to 255 and 10 - 30 to 0. The number expected in the trace is the limited
// value plus the offset, 255 + 30 = 285 and 0 - 30 = -30, not the plain sum. 225 + 30 = 255 just
// fits and leaves no trace.
INSTANTIATE_TEST_SUITE_P(
    Cases, Sensitivity,
    ::testing::Values(SSensitivityCase{true, 100, 120, 30, "A 100", "B 120", ""},
                      SSensitivityCase{false, 100, 120, 30, "A 130", "B 150", ""},
                      SSensitivityCase{true, 240, 10, -30, "A 240", "B 10", ""},
                      SSensitivityCase{false, 240, 100, 30, "A 255", "B 130", " sensitivitySignalA Range exceeded(285)"},
                      SSensitivityCase{false, 100, 10, -30, "A 70", "B 0", " sensitivitySignalB Range exceeded(-30)"},
                      SSensitivityCase{false, 225, 20, 30, "A 255", "B 50", ""}));

// The first activation comes while measuring, the second after the stop with the clock left
// standing. Both must reach the outputs: calibrated values first, then those with the offset of
// 10.
TEST_F(LengthMeasurement, ActivationIsHeardInEveryState) {
  configuration.offset = 10;
  startMeasuring();
  activate(true);
  driveState(0);
  activate(false);
  EXPECT_EQ(outputs.take(), (Texts{"A 100", "B 120", "A 110", "B 130"}));
}

// ---------------------------------------------------------------- the manager's phases

TEST_F(LengthMeasurement, AMissingConfigurationFailsTheReadingWithATrace) {
  store.erase(LMSFum::CLMSFumConfiguration::kCalibrationSet);
  // The phases are called singly to see the result of the reading itself; startManager() would
  // only answer for reading and relations together.
  onLms([this] {
    manager().doCreateSubSystem();
    EXPECT_FALSE(manager().doReadConfiguration());
  });
  EXPECT_TRUE(traced("SRC_CALIBRATION_LMS: the parameter set could not be read"));
}

// startManager() cannot be used here, as it would put the erased configuration back into the
// store.
TEST_F(LengthMeasurement, AMissingObjectFailsTheReadingWithATrace) {
  onLms([this] { manager().doCreateSubSystem(); });
  store.erase(LMSFum::CLMSFumConfiguration::kClassName);
  onLms([this] { EXPECT_FALSE(manager().doReadConfiguration()); });
  EXPECT_TRUE(traced("LMSFum_CLMSFumConfiguration: the configuration could not be read"));
}

TEST_F(LengthMeasurement, ASetWithoutASensitivityFailsTheReadingInsteadOfAsserting) {
  // A negative value leaves sensitivity B out of the set, so the set loads but lacks one
  // parameter, the one the trace names as 269.
  store.set(LMSFum::CLMSFumConfiguration::kCalibrationSet, vyxtest::lmsCalibrationSetText(100, -1));
  onLms([this] {
    manager().doCreateSubSystem();
    EXPECT_FALSE(manager().doReadConfiguration());
  });
  EXPECT_TRUE(traced("SRC_CALIBRATION_LMS: the parameter 269 has no value"));
}

TEST_F(LengthMeasurement, TheCounterIsFoundUnderEitherName) {
  IOPI::IIOPointMGR& points = *IOPI::getIOPointMGR();
  ASSERT_TRUE(points.unregisterIOPoint("diLmsAbCounter"));
  onLms([this] {
    manager().doCreateSubSystem();
    EXPECT_FALSE(manager().doResolveRelations()) << "no counter";
  });
  // The second name is accepted once the first is not registered.
  points.registerIOPoint("diLmsCount", &counter);
  onLms([this] { EXPECT_TRUE(manager().doResolveRelations()); });
  vyxtest::CTestDigitalOutput notAnInput;
  // diLmsCount is still registered and valid here. The failure shows that a point of the wrong
  // kind under the first name is not skipped in favour of the second.
  points.registerIOPoint("diLmsAbCounter", &notAnInput);
  onLms([this] { EXPECT_FALSE(manager().doResolveRelations()) << "the first name wins and must be an input"; });
  // The output is a local object, while the point manager lives until TearDown(). It is
  // unregistered before it goes out of scope so that no dangling pointer stays behind.
  EXPECT_TRUE(points.unregisterIOPoint("diLmsAbCounter"));
}

// startManager() answers for reading and relations only, so it returns true; the missing output
// shows up as a fatal result on the phase's token.
TEST_F(LengthMeasurement, AMissingOutputIsAFatalErrorAtInitialisation) {
  ASSERT_TRUE(IOPI::getIOPointMGR()->unregisterIOPoint("aoLmsChannelB"));
  ASSERT_TRUE(startManager()) << "the relations pass without the output";
  EXPECT_EQ(phase.fatal.load(), 1);
  EXPECT_TRUE(traced("the output aoLmsChannelB is missing"));
}

TEST_F(LengthMeasurement, ARefusedOutputIsAFatalErrorAtInitialisation) {
  // The output still exists and notes the value, but setValue() answers false, which must count as
  // a failure too.
  channelA.refuse = true;
  ASSERT_TRUE(startManager());
  EXPECT_EQ(phase.fatal.load(), 1);
}

TEST_F(LengthMeasurement, AGoodInitialisationIsDone) {
  ASSERT_TRUE(startManager());
  // Lets outstanding work finish before the confirmation is counted.
  VirtualClock::drain();
  EXPECT_EQ(phase.done.load(), 1);
  EXPECT_EQ(phase.fatal.load(), 0);
  EXPECT_EQ(state(), "CLengthMeasurementSystem_Idle");
}

}  // namespace
}  // namespace length_measurement_system_test
