// The sensor self-test against a foot double: the LED phases with their
// limit of five switch commands, a stop in each state (after a failure, and
// a second one during the switch-off, too), the position and
// direction for a table of movements (angle, resolutions, rounding, the
// reset at 10000, sums beyond 32 bits or not a number), publication switched off, and a restart during the
// reading of the position.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "activity_fixture.h"
#include "parameters/pari/param_ids.h"
#include "regulator/asl/klv_versions.h"

namespace test_klv_sensor_test {
namespace {

using oxf::VirtualClock;
using vyxtest::asl::Texts;

// The one-byte acknowledge, built by count and character so that it can be queued as a scripted
// UART answer.
const std::string kAck(1, '\x06');

// Fixture for the self-test's tests. It starts each test with the activity already handed to its
// runner and idle, so a test only has to call start() or stop() and advance the virtual clock.
class SensorTest : public vyxtest::asl::KlvActivities {
 protected:
  // The settings are made on the ASL thread before run() hands the activity over. With both
  // resolutions at 1 a movement of 3 counts adds 3 to the sum, so the expected positions can be
  // read straight from the scripted moves.
  void SetUp() override {
    KlvActivities::SetUp();
    onAsl([this] {
      // Milliseconds between two readings. The waits in this file are built on it: readings fall
      // at 0, 100, 200 and so on after the start, and waits ending in 50 stop in the pause between
      // two of them.
      test->KLV_GETXYDATA_TIME = 100;
      versions->setSensorResolutionX(1.0F);
      versions->setSensorResolutionY(1.0F);
      test->setPublishing(true);
    });
    run(*test);
    VirtualClock::drain();
  }
  void start() {
    onAsl([this] { test->startTest(); });
  }
  // Passes the recorder's token along with the stop. The stop runs on the ASL thread, but the
  // switch-off it begins needs further clock time or a drain before it reports.
  void stop() {
    onAsl([this] { test->stopTest(phase.token()); });
  }
  // Drains first, so that publications still under way are counted, then takes the X, Y and
  // direction parameters (245, 246, 247) as "id=value" texts. Taking them empties the record, so a
  // later call sees only newer ones.
  Texts publishedResults() {
    VirtualClock::drain();
    return published->take({245, 246, 247});
  }
  // Everything written to the foot, also what the UART's script answered.
  Texts writes() {
    Texts out;
    // A switch command is 'l' followed by a raw 0 or 1 byte. It is spelled out as "l0" or "l1" to
    // compare with the same texts as the foot double's requests; other writes stay as they are.
    for (const std::string& w : uart.writes()) out.push_back(w.size() == 2 && w[0] == 'l' ? "l" + std::to_string(w[1]) : w);
    return out;
  }
};

TEST_F(SensorTest, SwitchesTheLedOnReadsThePositionAndOnTheStopSwitchesItOff) {
  start();
  // 250 ms cover the readings at 0, 100 and 200 and end in the pause before the one at 300.
  VirtualClock::advance(250);
  EXPECT_EQ(footDouble.requests(), (Texts{"l1", "L", "Z", "Z", "Z"})) << "a reading every 100 ms";
  EXPECT_TRUE(footDouble.led);
  // Three readings were made, yet each parameter appears once: a value is published again only
  // when it changes.
  EXPECT_EQ(publishedResults(), (Texts{"245=0", "246=0", "247=0"})) << "the first answer counts (0, 0)";
  stop();
  VirtualClock::advance(100);
  // The list still holds the requests from before the stop. Only "l0" and its check "L" are new,
  // although the 300 ms reading would have fallen into this wait.
  EXPECT_EQ(footDouble.requests(), (Texts{"l1", "L", "Z", "Z", "Z", "l0", "L"}));
  EXPECT_FALSE(footDouble.led);
  EXPECT_EQ(reports(), Texts{"done"});
  onAsl([this] {
    EXPECT_TRUE(test->isIdle());
    EXPECT_TRUE(ownerRunner->isIdle());
  });
}

TEST_F(SensorTest, AnLedThatDoesNotFollowFailsAfterFiveSwitchCommands) {
  // The second pass needs an LED that first goes on and then sticks, so it lets the start succeed
  // before it sets ledStuck.
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "switching on" : "switching off");
    footDouble.clearRequests();
    if (on) {
      footDouble.ledStuck = true;
      start();
    } else {
      footDouble.ledStuck = false;
      run(*test);
      start();
      // 20 ms are enough for the switch-on, its check and the first reading, and too short for a
      // second reading.
      VirtualClock::advance(20);
      footDouble.ledStuck = true;
      // Cleared after the successful start, so the comparison below sees nothing but the
      // switch-off attempts.
      footDouble.clearRequests();
      stop();
    }
    VirtualClock::advance(1000);
    Texts expected;
    // Every attempt is a switch command and a check that still reads the old state, so five
    // attempts make ten requests.
    for (int i = 0; i < 5; ++i) {
      expected.push_back(on ? "l1" : "l0");
      expected.push_back("L");
    }
    EXPECT_EQ(footDouble.requests(), expected) << "no sixth switch command";
    EXPECT_EQ(reports(), Texts{"failed"});
    // The two directions log with different leading numbers, 2 for on and 4 for off. Each text
    // must appear once, not once per attempt.
    EXPECT_EQ(countLines(on ? "2 cannot switch KLV-Foot-LED on" : "4 cannot switch KLV-Foot-LED off"), 1u);
    onAsl([this] { EXPECT_TRUE(test->isSendingCommandFailed()); });
  }
  // The lines are not cleared between the passes, so the count of 2 stands for one failure in each
  // direction.
  EXPECT_EQ(countLines("2 KLV-Command execution command CTestKlvSensor failed."), 2u);
}

TEST_F(SensorTest, AStopAfterAFailureReportsDoneAtOnceAndAStartRunsAgain) {
  footDouble.ledStuck = true;
  start();
  VirtualClock::advance(1000);
  // reports() hands out what came since its last call. This check therefore also empties the log,
  // and the "done" expected below can only come from the stop.
  ASSERT_EQ(reports(), Texts{"failed"});
  footDouble.clearRequests();
  stop();
  VirtualClock::drain();
  EXPECT_EQ(reports(), Texts{"done"});
  EXPECT_EQ(footDouble.requests(), Texts{}) << "nothing is sent to the foot";
  onAsl([this] { EXPECT_TRUE(test->isSendingCommandFailed()) << "the stop leaves the state as it is"; });
  footDouble.ledStuck = false;
  start();
  // The restart begins with the switch-on again. 150 ms then hold the readings at 0 and 100.
  VirtualClock::advance(150);
  EXPECT_EQ(footDouble.requests(), (Texts{"l1", "L", "Z", "Z"}));
  onAsl([this] { EXPECT_TRUE(test->isTestRunning()); });
}

TEST_F(SensorTest, ASecondStopDuringTheSwitchOffIsDropped) {
  start();
  VirtualClock::advance(150);
  // The switch-off is acknowledged, its check answered only later.
  uart.answer(kAck);
  // The length is given because the zero byte, which reads as LED off, would otherwise end the
  // string. Holding this answer back keeps the test in its switch-off state while the second stop
  // arrives.
  uart.answerLater(std::string("L\0", 2));
  stop();
  VirtualClock::drain();
  onAsl([this] { EXPECT_TRUE(test->isSwitchingLedOff()); });
  stop();
  VirtualClock::drain();
  EXPECT_EQ(reports(), Texts{}) << "not before the LED reads off";
  uart.release();
  VirtualClock::advance(500);
  // writes() is used here, not the double's requests, because the scripted UART answers took "l0"
  // and "L" away from the double.
  EXPECT_EQ(writes(), (Texts{"l1", "L", "Z", "Z", "l0", "L"})) << "the second stop switches nothing";
  EXPECT_EQ(reports(), Texts{"done"}) << "one report for both stops";
  onAsl([this] { EXPECT_TRUE(test->isIdle()); });
}

// One stop, described by the state it meets: the scripted answers and the time before the stop
// bring the test into that state, the two lists say what must have been written and published by
// the end.
struct SStopCase {
  const char* name;
  // The UART's answers to the first requests, each held until released or
  // not; the foot double answers the rest.
  std::vector<std::pair<std::string, bool>> answers;
  // Milliseconds between the start and the stop; no start without answers
  // and time.
  std::uint32_t before;
  Texts writes;
  Texts published;
};

class SensorTestStops : public SensorTest, public ::testing::WithParamInterface<SStopCase> {};

// A held answer fixes the state. In WhileTheLedIsChecked "l1" is acknowledged at once and the
// reply to "L" is held, so the stop finds the check open; after the release "l0" and "L" follow
// without any "Z". In WhileTheSwitchOnIsPending even the first "L" is skipped. The held reading
// carries fives, which must not show up among the published values.
const SStopCase kStops[] = {
    {"WhileIdleAtOnce", {}, 0, {}, {}},
    {"WhileTheSwitchOnIsPending", {{kAck, true}}, 0, {"l1", "l0", "L"}, {}},
    {"WhileTheLedIsChecked", {{kAck, false}, {"L\x01", true}}, 0, {"l1", "L", "l0", "L"}, {}},
    {"WhileAReadingIsPending", {{kAck, false}, {"L\x01", false}, {std::string("Z\0\x05\0\x05", 5), true}}, 0,
     {"l1", "L", "Z", "l0", "L"}, {}},
    {"DuringThePause", {}, 150, {"l1", "L", "Z", "Z", "l0", "L"}, {"245=0", "246=0", "247=0"}},
};

TEST_P(SensorTestStops, EndWithTheLedOffAndOneReport) {
  const SStopCase& c = GetParam();
  bool held = false;
  // Queued before the start, because the first requests go out as soon as it runs.
  for (const auto& [bytes, later] : c.answers) {
    if (later) {
      uart.answerLater(bytes);
      held = true;
    } else {
      uart.answer(bytes);
    }
  }
  // Only the idle case has neither answers nor time. It stops a test that was never started, and
  // so expects no write at all.
  if (!c.answers.empty() || c.before > 0) start();
  // The extra 5 ms let the requests run up to the held answer. For the pause case they give 155
  // ms, between the readings at 100 and 200.
  VirtualClock::advance(c.before + 5);
  stop();
  VirtualClock::drain();
  // Released only after the stop has been processed, so the answer arrives at a test that is
  // already stopping.
  if (held) uart.release();
  VirtualClock::advance(200);
  EXPECT_EQ(writes(), c.writes);
  EXPECT_EQ(reports(), Texts{"done"});
  EXPECT_FALSE(footDouble.led);
  onAsl([this] { EXPECT_TRUE(test->isIdle()); });
  EXPECT_EQ(publishedResults(), c.published) << "an answer after the stop is dropped";
}

// The case name becomes part of the test name, so it must be unique and consist of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(States, SensorTestStops, ::testing::ValuesIn(kStops),
                         [](const auto& info) { return std::string(info.param.name); });

// One path of the foot. The moves are raw counts, the resolution applies to both axes, and the
// sums are the unrounded position, whereas published holds rounded values.
struct SPositionCase {
  const char* name;
  double angle;
  float resolution;
  std::vector<std::pair<std::int16_t, std::int16_t>> moves;
  double xSum;
  double ySum;
  double beta;
  // What follows the 0, 0 and 0 of the start.
  Texts published;
};

class SensorTestPositions : public SensorTest, public ::testing::WithParamInterface<SPositionCase> {};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// With angle 0 the Y axis is turned over: the move (3, 4) gives X 3 and Y -4, whose direction is
// -53.13 degrees, written as 306.87. The published lists name changes only, so
// PurelyAlongYDirectionZero has no 245 and no 247. In XReaching10000ResetsBoth the second move
// brings X to the limit and both sums return to 0; X was last published as 0, so just "246=0"
// follows.
const SPositionCase kPositions[] = {
    {"ThreeFourAtAngle0", 0.0, 1.0F, {{3, 4}}, 3.0, -4.0, 306.87, {"245=3", "246=-4", "247=306.87"}},
    {"BackwardsAtAngle0", 0.0, 1.0F, {{-3, 4}}, -3.0, -4.0, 233.13, {"245=-3", "246=-4", "247=233.13"}},
    {"PurelyAlongYDirectionZero", 0.0, 1.0F, {{0, 5}}, 0.0, -5.0, 0.0, {"246=-5"}},
    {"TurnedBy90Degrees", 90.0, 1.0F, {{2, 0}}, 0.0, -2.0, 270.0, {"246=-2", "247=270"}},
    {"XReaching10000ResetsBoth", 0.0, 1.0F, {{0, 7}, {10000, 0}}, 0.0, 0.0, 0.0, {"246=-7", "246=0"}},
    {"NoLowerBound", 0.0, 1.0F, {{-10000, 0}, {-10, 0}}, -10010.0, 0.0, 180.0,
     {"245=-10000", "247=180", "245=-10010"}},
    {"HalfRoundsAwayFromZero", 0.0, 0.5F, {{5, 0}}, 2.5, 0.0, 0.0, {"245=3"}},
    {"MinusHalfRoundsAwayFromZero", 0.0, 0.5F, {{-5, 0}}, -2.5, 0.0, 180.0, {"245=-3", "247=180"}},
    {"BelowHalfRoundsDown", 0.0, 0.83F, {{3, 0}}, 2.49, 0.0, 0.0, {"245=2"}},
    {"MinusFourTenthsIsZero", 0.0, 0.1F, {{-4, 0}}, -0.4, 0.0, 180.0, {"247=180"}},
    // The resolutions are the foot's own: not a number leaves both sums not a
    // number, published as 0 (so nothing after the start); an infinite one
    // makes Y minus infinity at 45 degrees; a sum below the 32-bit range
    // publishes its lower end.
    {"NaNResolutionPublishesZero", 0.0, std::numeric_limits<float>::quiet_NaN(), {{3, 4}}, kNaN, kNaN, 0.0, {}},
    {"InfiniteResolutionSaturates", 45.0, std::numeric_limits<float>::infinity(), {{3, 4}}, kNaN,
     -std::numeric_limits<double>::infinity(), 0.0, {"246=-2147483648"}},
    {"MinusThreeBillionSaturates", 0.0, 100000.0F, {{-30000, 0}}, -3e9, 0.0, 180.0,
     {"245=-2147483648", "247=180"}},
};

// Not a number and the infinities compare as such, the rest to 1e-4.
void expectSum(double actual, double expected, const char* which) {
  SCOPED_TRACE(which);
  // EXPECT_NEAR cannot serve these two cases: a NaN compares unequal even to itself, and the
  // difference of two equal infinities is NaN.
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << actual;
  } else if (std::isinf(expected)) {
    EXPECT_EQ(actual, expected);
  } else {
    // The resolution is a float, so a product such as 3 times 0.83 is only close to 2.49.
    EXPECT_NEAR(actual, expected, 1e-4);
  }
}

TEST_P(SensorTestPositions, AccumulateAndPublishTheRoundedPositionAndTheDirection) {
  const SPositionCase& c = GetParam();
  footDouble.moves = c.moves;
  // The values 99, 99 stand in for the first answer. If they were counted, every expected sum
  // would be off.
  footDouble.moves.insert(footDouble.moves.begin(), {99, 99});  // the first answer counts (0, 0)
  onAsl([&] {
    test->KLV_ANGLE = c.angle;
    versions->setSensorResolutionX(c.resolution);
    versions->setSensorResolutionY(c.resolution);
  });
  start();
  // One reading at the start and one per move: a single move needs the readings at 0 and 100, and
  // 150 ms stop before a third.
  VirtualClock::advance(100 * static_cast<std::uint32_t>(c.moves.size()) + 50);
  Texts expected = {"245=0", "246=0", "247=0"};
  expected.insert(expected.end(), c.published.begin(), c.published.end());
  EXPECT_EQ(publishedResults(), expected);
  onAsl([&] {
    expectSum(test->getXSum(), c.xSum, "xSum");
    expectSum(test->getYSum(), c.ySum, "ySum");
    // The table gives the direction to two decimals, hence half of the last one as tolerance.
    EXPECT_NEAR(test->getBeta(), c.beta, 0.005);
  });
}

INSTANTIATE_TEST_SUITE_P(Movements, SensorTestPositions, ::testing::ValuesIn(kPositions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SensorTestRounding, HalvesGoAwayFromZeroAndTheEndsOfThe32BitRangeHold) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  // The limits are tried on both sides: 2147483646.4 still rounds down, 2147483646.5 becomes the
  // maximum by rounding, and from there on larger values are held at it. A NaN of either sign
  // gives 0.
  const std::pair<double, std::int32_t> cases[] = {
      {2.5, 3},         {-2.5, -3},         {2.49, 2},         {-0.4, 0},         {2147483646.4, 2147483646},
      {2147483646.5, kMax}, {2147483647.0, kMax}, {3e9, kMax},    {kInf, kMax},      {-2147483647.5, kMin},
      {-3e9, kMin},     {-kInf, kMin},      {kNaN, 0},         {-kNaN, 0},
  };
  for (const auto& [value, rounded] : cases) {
    EXPECT_EQ(ASL::CTestKlvSensor::round(value), rounded) << value;
  }
}

}  // namespace

namespace {

TEST_F(SensorTest, WithPublicationOffNothingIsPublishedAndTheRestartWaits) {
  onAsl([this] { test->setPublishing(false); });
  // The first pair is the answer that counts (0, 0), the second the move that must reach the sum.
  footDouble.moves = {{0, 0}, {3, 4}};
  start();
  VirtualClock::advance(150);
  EXPECT_EQ(publishedResults(), Texts{});
  onAsl([this] {
    EXPECT_TRUE(test->isRestartPending());
    EXPECT_NEAR(test->getXSum(), 3.0, 1e-9) << "the position is still accumulated";
    test->setPublishing(true);
  });
  // Brings the reading at 200 ms, the first with publication on. It publishes zeros although X
  // stood at 3, because the restart left pending by the start is carried out now.
  VirtualClock::advance(100);
  EXPECT_EQ(publishedResults(), (Texts{"245=0", "246=0", "247=0"})) << "the restart comes with the first publication";
  onAsl([this] { EXPECT_FALSE(test->isRestartPending()); });
}

TEST_F(SensorTest, ARestartDuringTheReadingsDiscardsTheNextAnswerAndPublishesZeros) {
  footDouble.moves = {{0, 0}, {3, 4}};
  start();
  VirtualClock::advance(150);
  EXPECT_EQ(publishedResults(), (Texts{"245=0", "246=0", "247=0", "245=3", "246=-4", "247=306.87"}));
  EXPECT_EQ(seen(), (Texts{"response 1", "response 1", "response 1"}));
  // Nonzero on purpose: it is the answer the restart must discard, and it would show as 5 in the
  // sum.
  footDouble.moves = {{5, 5}};
  start();
  // The clock goes from 150 to 250 ms, so exactly one reading, at 200, follows the second start.
  VirtualClock::advance(100);
  EXPECT_EQ(publishedResults(), (Texts{"245=0", "246=0", "247=0"})) << "published again though unchanged since the start";
  EXPECT_EQ(seen(), (Texts{"response 1", "response 1"})) << "only Running is ever answered";
  onAsl([this] {
    EXPECT_TRUE(test->isTestRunning());
    EXPECT_EQ(test->getXSum(), 0.0);
  });
}

TEST_F(SensorTest, ATerminationInTheLedPhaseReportsNothing) {
  // Holding the acknowledge of the switch-on keeps the test in the LED phase while the termination
  // is prepared.
  uart.answerLater(kAck);
  start();
  VirtualClock::drain();
  onAsl([this] { test->prepareTerminate(phase.token()); });
  uart.release();
  VirtualClock::advance(500);
  EXPECT_EQ(reports(), Texts{});
  onAsl([this] { EXPECT_TRUE(test->isTerminationPrepared()); });
  // The single write is the "l1" of the start. The late acknowledge leads neither to the check "L"
  // nor to a switch-off.
  EXPECT_EQ(uart.writes().size(), 1u) << "the LED stays as it is";
}

}  // namespace
}  // namespace test_klv_sensor_test
