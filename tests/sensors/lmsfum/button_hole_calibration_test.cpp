// The buttonhole calibration driven by service-test commands on virtual
// time, against a fabric feed axis whose strokes move the fabric counter
// while both channels are sensitive enough.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sensors/lmsfum/calibration_fixture.h"

namespace button_hole_calibration_test {
namespace {

using LMSFum::CButtonHoleCalibration;
using oxf::VirtualClock;
using Texts = std::vector<std::string>;

class ButtonHoleCalibration : public vyxtest::CalibrationRuntime {
 protected:
  // Reads the manager's calibration set on the manager's own thread. A result of -1 means that the
  // parameter is missing or has no value.
  std::int32_t setValue(std::int32_t id) {
    std::int32_t v = -1;
    onLms([&] {
      const PARI::TParameterConstPtr p = manager().getConfiguration()->getCalibrationSet().getParameter(id);
      if (!p.isNull() && !p->isValueNull(PARI::TEMP, true)) v = p->getValue(PARI::TEMP, true)->getLong();
    });
    return v;
  }
};

// ---------------------------------------------------------------- a whole run

TEST_F(ButtonHoleCalibration, FindsBothChannelsStoresAndPublishesThem) {
  LMSFum::getTraceSource().setLevel(4);
  enterCalibrationSubMode();
  // Watched only after the sub mode is entered, because enterCalibrationSubMode() empties the
  // callback's notes.
  watchParameter(PARI::VYX_LMS_CHANNEL_A_SENSITIVITY);
  watchParameter(PARI::VYX_LMS_CHANNEL_B_SENSITIVITY);
  command(0);
  EXPECT_EQ(conditions->checks.take(), Texts{"LMS_ButtonHoleCalibration check"});
  // answerCodes() takes the answers away, so each check sees just those that came since the last
  // one: "1" at the start, "3" at the end.
  EXPECT_EQ(answerCodes(), Texts{"1"}) << "the feed's range is known";
  // The feed publishes a range of -500 to 500 steps, half of which is 500.
  EXPECT_EQ(calibration().getHalfRange(), 500);
  runUntilIdle();
  EXPECT_EQ(answerCodes(), Texts{"3"});
  EXPECT_EQ(calibration().getFinalSensitivityA(), 57);
  EXPECT_EQ(calibration().getFinalSensitivityB(), 43);
  EXPECT_EQ(setValue(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_A), 57);
  EXPECT_EQ(setValue(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_B), 43);
  EXPECT_EQ(setValue(PARI::SRC_CALIBRATION_LMS_DONE), 1);
  EXPECT_EQ(store.stored.take(), Texts{"LMSFum_CLMSFumConfiguration"});
  // The filter is a prefix that matches both published ids, 191 for channel A and 192 for channel
  // B.
  EXPECT_EQ(callback->parameters.with("param 19"), (Texts{"param 191 57", "param 192 43"}));
  EXPECT_TRUE(traced("calibration done: values (A, B)57, 43"));
  EXPECT_TRUE(traced("calibration succeeded"));
  // The outputs end at the results.
  EXPECT_EQ(channelA.value.load(), 57U);
  EXPECT_EQ(channelB.value.load(), 43U);
}

TEST_F(ButtonHoleCalibration, StrokesAlternateOverTheFeedRangeAfterTheFeedIsCalibrated) {
  enterCalibrationSubMode();
  command(0);
  // One millisecond short of the feed's calibration window of 1000 ms, so no move may have been
  // requested yet.
  VirtualClock::advance(999);
  EXPECT_EQ(feed->requests.entries(), Texts{"calibrate 0"}) << "the feed calibrates first, in its window";
  VirtualClock::advance(1);
  VirtualClock::advance(400);
  const Texts requests = feed->requests.entries();
  // The slice below needs five entries; further strokes are allowed, as just the start of the
  // pattern is checked.
  ASSERT_GE(requests.size(), 5U);
  EXPECT_EQ(Texts(requests.begin(), requests.begin() + 5),
            (Texts{"calibrate 0", "move 0 1", "move -500 1", "move 500 1", "move -500 1"}));
}

// While one channel is walked down, the other stands at 70, above its threshold (57 for A, 43 for
// B), so a lost signal can only come from the walked channel. Steps of 5 go down until it is lost,
// steps of 1 go up until it is back.
TEST_F(ButtonHoleCalibration, CoarseAndFineAdjustmentWalkTheChannelsAsTheSearchTells) {
  enterCalibrationSubMode();
  command(0);
  runUntilIdle();
  // Search 20, 40, 60 (seen); working level 70; A: 65, 60, 55 (lost), 56,
  // 57 (seen), back to 70; B: 65 … 45, 40 (lost), 41, 42, 43 (seen); A to
  // its result; both corrected by 0.
  Texts a;
  Texts b;
  // An entry reads like "A 20": the letter picks the list and substr(2) keeps the number. The
  // order between the two channels is lost here; each list keeps its own.
  for (const std::string& o : outputs.take()) (o[0] == 'A' ? a : b).push_back(o.substr(2));
  EXPECT_EQ(a, (Texts{"0", "20", "40", "60", "70", "65", "60", "55", "56", "57", "70", "57", "57"}));
  EXPECT_EQ(b, (Texts{"0", "20", "40", "60", "70", "65", "60", "55", "50", "45", "40", "41", "42", "43", "43"}));
}

// ---------------------------------------------------------------- the signal

struct SThresholdCase {
  // What one finished stroke adds to the fabric counter; the sign is the direction.
  std::int32_t counts;
  bool seen;
};

class SignalThreshold : public ButtonHoleCalibration, public ::testing::WithParamInterface<SThresholdCase> {};

// The size of the change counts, not its direction: 15 is too little, while 16 and -16 are both a
// signal.
TEST_P(SignalThreshold, IsSixteenCountsPerStroke) {
  feed->strokeCounts = GetParam().counts;
  // With both thresholds at 0 the sensor model sees the fabric at any output, so the counts alone
  // decide the case.
  feed->thresholdA = 0;
  feed->thresholdB = 0;
  // A start value other than 0 shows that the change over a stroke is judged and not the reading
  // itself: with -16 the counter goes from 1000 to 984.
  counter.value = 1000;
  enterCalibrationSubMode();
  command(0);
  // Ends at 1180 ms, after the feed's 1000 ms window, one stroke of 100 ms and the judging of that
  // stroke.
  VirtualClock::advance(1000 + 100 + 50 + 30);
  EXPECT_EQ(calibration().getCalibrationState(),
            GetParam().seen ? CButtonHoleCalibration::eCS_CoraseAdjustA : CButtonHoleCalibration::eCS_InitSensitivity);
}

INSTANTIATE_TEST_SUITE_P(Counts, SignalThreshold,
                         ::testing::Values(SThresholdCase{15, false}, SThresholdCase{16, true},
                                           SThresholdCase{-16, true}, SThresholdCase{0, false}));

// ---------------------------------------------------------------- failures

TEST_F(ButtonHoleCalibration, WithoutASignalFivePassesFailAndOneMoreStrokeFollows) {
  // Far above 240, the highest level of the search, so channel A hides the signal in every pass; a
  // pass has 240 / 20 = 12 levels.
  feed->thresholdA = 1000;
  enterCalibrationSubMode();
  command(0);
  // Takes the "1" of the start away, so that the failure is the single answer left at the end.
  answers();
  runUntilIdle();
  EXPECT_TRUE(traced("no LMS Signal detected"));
  // 5 passes of 20 … 240 are 60 strokes; the step that fails enters the
  // stroke state once more before the run is left.
  EXPECT_EQ(strokes().size(), 61U);
  const Texts got = answers();
  ASSERT_EQ(got.size(), 1U);
  EXPECT_EQ(got[0].substr(0, 1), "4");
  EXPECT_EQ(setValue(PARI::SRC_CALIBRATION_LMS_DONE), 0) << "nothing is stored";
  EXPECT_TRUE(store.stored.take().empty());
}

TEST_F(ButtonHoleCalibration, TheFailureAnswerComesASecondAfterTheFailure) {
  feed->thresholdA = 1000;
  enterCalibrationSubMode();
  command(0);
  answers();
  std::uint64_t failedAt = 0;
  // Looks every 10 ms for up to 40 s of virtual time; failedAt stays 0 if the failure state is not
  // met.
  for (int i = 0; i < 4000 && failedAt == 0; ++i) {
    VirtualClock::advance(10);
    if (calibrationState() == "CButtonHoleCalibration_ROOT_calibrating") failedAt = VirtualClock::nowMs();
  }
  ASSERT_NE(failedAt, 0U);
  // The failure was noticed up to 10 ms late, so its answer is due 990 to 1000 ms from here: not
  // yet after 990, but surely after 20 more.
  VirtualClock::advance(990);
  EXPECT_TRUE(answers().empty());
  VirtualClock::advance(20);
  EXPECT_EQ(answerCodes(), Texts{"4"});
  EXPECT_EQ(calibrationState(), "CButtonHoleCalibration_idle");
}

struct SChannelFailure {
  std::int32_t thresholdA;
  std::int32_t thresholdB;
  const char* trace;
};

class ChannelFailure : public ButtonHoleCalibration, public ::testing::WithParamInterface<SChannelFailure> {};

// A threshold of 0 means that walking this channel down does not lose the signal, so no lower edge
// is found. The other channel's 40 lets the search succeed first, so the failure comes from the
// adjustment.
TEST_P(ChannelFailure, AnswersFour) {
  feed->thresholdA = GetParam().thresholdA;
  feed->thresholdB = GetParam().thresholdB;
  enterCalibrationSubMode();
  command(0);
  runUntilIdle();
  EXPECT_TRUE(traced(GetParam().trace));
  EXPECT_EQ(answerCodes(), (Texts{"1", "4"}));
  EXPECT_TRUE(store.stored.take().empty());
}

INSTANTIATE_TEST_SUITE_P(Channels, ChannelFailure,
                         ::testing::Values(SChannelFailure{0, 40, "Sensitivity of channel A is to low"},
                                           SChannelFailure{40, 0, "Sensitivity of channel B is to low"}));

// With ends = false the axis notes a move but neither counts nor publishes a state, so only the
// calibration's own time limit can end the stroke.
TEST_F(ButtonHoleCalibration, AStrokeThatNeverEndsFailsAfterFiveSeconds) {
  feed->ends = false;
  enterCalibrationSubMode();
  command(0);
  answers();
  // The limit runs from the end of the feed's 1000 ms window; this stops 10 ms before it and the
  // next step goes 10 ms past it.
  VirtualClock::advance(1000 + 4990);
  EXPECT_EQ(calibrationState(), "CButtonHoleCalibration_calibrating");
  VirtualClock::advance(20);
  EXPECT_TRUE(traced("FFY motion failed"));
  VirtualClock::advance(1000);
  EXPECT_EQ(answerCodes(), Texts{"4"});
  // strokes() leaves out the move to 0, so this is the first move to an end, and the failure must
  // not be followed by another.
  EXPECT_EQ(strokes().size(), 1U);
}

// ---------------------------------------------------------------- the correction and the upper limit

struct SCorrectionCase {
  std::int32_t thresholdA;
  // Added to the found values of both channels before they are stored.
  std::int32_t correction;
  const char* answer;
  std::int32_t storedA;  // -1: nothing stored
};

class Correction : public ButtonHoleCalibration, public ::testing::WithParamInterface<SCorrectionCase> {};

TEST_P(Correction, IsAddedAndLimited) {
  const SCorrectionCase c = GetParam();
  configuration.correction = c.correction;
  feed->thresholdA = c.thresholdA;
  feed->thresholdB = 43;
  enterCalibrationSubMode();
  command(0);
  // runUntilIdle() returns silently at its limit, so a run cut short would show only as a missing
  // last answer.
  runUntilIdle(400000);
  EXPECT_EQ(answerCodes(), (Texts{"1", c.answer}));
  if (c.storedA >= 0) {
    EXPECT_EQ(setValue(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_A), c.storedA);
    EXPECT_EQ(setValue(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_B), 43 + c.correction);
  } else {
    EXPECT_EQ(setValue(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_A), 100) << "the old value stays";
  }
}

// The limit applies to the corrected value: 210 + 10 = 220 is still stored, 211 + 10 = 221 is
// refused with "4" and nothing is stored. 215 without correction stays 215, and 57 + 10 gives 67.
INSTANTIATE_TEST_SUITE_P(Cases, Correction,
                         ::testing::Values(SCorrectionCase{210, 10, "3", 220}, SCorrectionCase{211, 10, "4", -1},
                                           SCorrectionCase{215, 0, "3", 215}, SCorrectionCase{57, 10, "3", 67}));

// ---------------------------------------------------------------- commands

TEST_F(ButtonHoleCalibration, CancelBeforeTheRunAnswersFourAndDuringItIsIgnored) {
  // Without a reply from condition checking the calibration stays in its started state, the one in
  // which a cancel is accepted.
  conditions->answer = false;
  enterCalibrationSubMode();
  command(0);
  EXPECT_EQ(calibrationState(), "CButtonHoleCalibration_started");
  command(2);
  EXPECT_EQ(answerCodes(), Texts{"4"});
  EXPECT_EQ(calibrationState(), "CButtonHoleCalibration_idle");
  conditions->answer = true;
  command(0);
  EXPECT_EQ(answerCodes(), Texts{"1"});
  command(2);
  EXPECT_TRUE(answers().empty()) << "a cancel while running changes nothing";
  runUntilIdle();
  EXPECT_EQ(answerCodes(), Texts{"3"});
}

TEST_F(ButtonHoleCalibration, ConditionsNotValidReturnToIdleWithoutAnswer) {
  // Unlike answer = false, a result does come here, but a negative one: the run ends before the
  // feed is asked for anything.
  conditions->ok = false;
  enterCalibrationSubMode();
  command(0);
  EXPECT_EQ(calibrationState(), "CButtonHoleCalibration_idle");
  EXPECT_TRUE(answers().empty());
  EXPECT_TRUE(feed->requests.entries().empty());
}

TEST_F(ButtonHoleCalibration, OtherCommandsAreOnlyTraced) {
  enterCalibrationSubMode();
  // Neither code is a start (0) or a cancel (2); each must leave one trace line and change nothing
  // else.
  command(1);
  command(5);
  EXPECT_EQ(tracedCount("does not know how to handle this command )"), 2);
  EXPECT_EQ(calibrationState(), "CButtonHoleCalibration_idle");
  EXPECT_TRUE(answers().empty());
}

TEST_F(ButtonHoleCalibration, TheFilterFollowsTheRunWhenItsCircuitIsEnabled) {
  configuration.filter = true;
  enterCalibrationSubMode();
  command(0);
  EXPECT_EQ(outputs.with("filter"), Texts{"filter 1"});
  runUntilIdle();
  // with() only reads, so the "filter 1" checked above is still in the list; the filter must go
  // off again when the run ends.
  EXPECT_EQ(outputs.with("filter"), (Texts{"filter 1", "filter 0"}));
}

// ---------------------------------------------------------------- the mends

TEST_F(ButtonHoleCalibration, AFailedStoreAnswersFour) {
  store.storeFails = true;
  enterCalibrationSubMode();
  command(0);
  runUntilIdle();
  EXPECT_TRUE(traced("LMS Adjustment-Values not stored"));
  EXPECT_EQ(answerCodes(), (Texts{"1", "4"}));
}

TEST_F(ButtonHoleCalibration, AModeChangeEndsItFromAnyStateAndItLeavesTheBus) {
  enterCalibrationSubMode();
  command(0);
  // Lands in the middle of the run, either in a stroke or in the pause after one, so both states
  // are accepted below.
  VirtualClock::advance(1500);
  const std::string running = calibrationState();
  ASSERT_TRUE(running == "CButtonHoleCalibration_calibrating" || running == "CButtonHoleCalibration_delay") << running;
  // From here on calibrationState() must not be called, as it goes through the calibration that is
  // now gone.
  leaveSubMode();
  EXPECT_EQ(manager().getCalibration(), nullptr);
  EXPECT_EQ(CButtonHoleCalibration::getLiveCount(), 0) << "it ended and was deleted";
  // Drops what the broken-off run may have answered, so the check below sees only replies to the
  // new command.
  answers();
  command(0);
  VirtualClock::advance(10000);
  EXPECT_TRUE(answers().empty()) << "nobody hears the commands any more";
}

TEST_F(ButtonHoleCalibration, OnlyItsSubModeMakesIt) {
  // Starts the manager directly, because enterCalibrationSubMode() would already enter sub mode
  // 93.
  ASSERT_TRUE(startManager());
  onLms([this] { manager().doEnterAnyRunMode(SYMI::eSewing, 0, token()); });
  EXPECT_EQ(manager().getCalibration(), nullptr);
  onLms([this] { manager().doEnterAnyRunMode(SYMI::eSetup, 96, token()); });
  EXPECT_EQ(manager().getCalibration(), nullptr);
  // Setup instead of the service mode used by the fixture: the sub mode decides, not the run mode.
  onLms([this] { manager().doEnterAnyRunMode(SYMI::eSetup, 93, token()); });
  EXPECT_NE(manager().getCalibration(), nullptr) << "in any run mode";
  EXPECT_EQ(CButtonHoleCalibration::getLiveCount(), 1);
  leaveSubMode();
  EXPECT_EQ(CButtonHoleCalibration::getLiveCount(), 0);
}

// The stored 100 of channel A plus the offset of 10 gives 110, although a calibration exists that
// also drives these outputs.
TEST_F(ButtonHoleCalibration, TheLengthMeasurementStillSetsTheChannelsDuringTheCalibration) {
  configuration.offset = 10;
  enterCalibrationSubMode();
  activate(false);
  EXPECT_EQ(outputs.take(), (Texts{"A 110", "B 130"}));
}

}  // namespace
}  // namespace button_hole_calibration_test
