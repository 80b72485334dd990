// The strategies that shape a motion: the calculated ramp to the
// microsecond, fixed and inverted lists, repeats, ranges, the choice of the
// best speed, the late start, pauses, proxies, and how they are read.
#include "io/iopi/ramp_strategies.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "io/iopi/iopi_statics.h"
#include "io/iopi/stepper_ramp_single_step.h"
#include "ramp_support.h"
#include "serialization/seri/text_file.h"
#include "support/assertion_catcher.h"
#include "support/data_root.h"
#include "support/trace_capture.h"

namespace ramp_strategies_test {
namespace {

using IOPI::CStepperRampStrategyAsLateAsPossible;
using IOPI::CStepperRampStrategyBestSpeed;
using IOPI::CStepperRampStrategyCalculatedRamp;
using IOPI::CStepperRampStrategyDelay;
using IOPI::CStepperRampStrategyProxy;
using IOPI::CStepperRampStrategyRepeatableRamp;
using IOPI::CStepperRampStrategyRoot;
using IOPI::CStepperRampStrategySimpleRamp;
using IOPI::CStepperRampStrategySimpleRampInvertedDirection;
using IOPI::CStepperRampStrategyStepRange;
using IOPI::IStepperRampStrategy;
using IOPI::TStepperRampStrategyPtr;
using iopitest::CRampLog;
using iopitest::make;
using iopitest::makeRoot;
using iopitest::share;
using iopitest::xmlTree;
using TTimes = std::vector<std::uint16_t>;
using TLog = std::vector<std::string>;

// Counts its runs and emits nothing: a hook to watch.
class CCountingRamp final : public IStepperRampStrategy {
 public:
  using IStepperRampStrategy::IStepperRampStrategy;
  const char* getClassName() const override { return "CCountingRamp"; }
  // Leaves the counters and the callback alone, so a ramp that uses it as a hook emits the same
  // log and ends with the same steps and time as without it.
  void run(std::int32_t&, std::int32_t&, IStepperRampCB*) override { ++runs; }
  std::int32_t getReservedSteps() override { return 0; }
  int runs = 0;
};

// --- the calculated ramp ---

struct SCalculatedCase {
  // Times are the length of one step, so the larger value is the slower speed: a ramp starts at
  // maxUs and cruises at minUs.
  std::uint16_t maxUs;
  std::uint16_t minUs;
  std::int32_t steps;
  // Every step written out singly, with cruising steps unrolled rather than given as a block and a
  // repeat count.
  TTimes times;
  // Written by hand next to the list and checked against its sum, so that a typing slip in either
  // shows up as an error in the table and not in the ramp.
  std::int32_t totalUs;
};

// Joins pieces of a ramp so that long cruises need not be typed out. A cruise is passed as
// TTimes(4, 500), four entries of 500; with braces the same numbers would be a list of two
// entries, 4 and 500.
TTimes times(std::initializer_list<TTimes> parts) {
  TTimes all;
  for (const TTimes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// With 2000/500 a move of up to 18 steps turns round before top speed: the way down mirrors the
// way up, and an odd count has a single fastest step, as 933 in the row of 5. From 19 steps on it
// cruises at 500 and then brakes with a way down of its own, six steps from 522 to 1655 instead of
// nine mirrored ones. A change to either way shifts the limit between the two shapes and with it
// these rows.
const std::vector<SCalculatedCase> kCalculated = {
    {2000, 500, 1, {2000}, 2000},
    {2000, 500, 2, {2000, 2000}, 4000},
    {2000, 500, 3, {2000, 1200, 2000}, 5200},
    {2000, 500, 5, {2000, 1200, 933, 1200, 2000}, 7333},
    {2000, 500, 6, {2000, 1200, 933, 933, 1200, 2000}, 8266},
    {2000, 500, 8, {2000, 1200, 933, 790, 790, 933, 1200, 2000}, 9846},
    {2000, 500, 18,
     {2000, 1200, 933, 790, 697, 630, 580, 540, 507, 507, 540, 580, 630, 697, 790, 933, 1200, 2000},
     15754},
    {2000, 500, 19,
     times({{2000, 1200, 933, 790, 697, 630, 580, 540, 507}, TTimes(4, 500),
            {522, 577, 653, 772, 993, 1655}}),
     15049},
    {2000, 500, 20,
     times({{2000, 1200, 933, 790, 697, 630, 580, 540, 507}, TTimes(5, 500),
            {522, 577, 653, 772, 993, 1655}}),
     15549},
    // Top speed at the second step: no way down.
    {1000, 500, 5, {1000, 600, 500, 500, 500}, 3100},
    {2000, 900, 10, times({{2000, 1200, 933}, TTimes(7, 900)}), 10433},
    // Top speed at the first step: every later step cruises.
    {2000, 1200, 5, {2000, 1200, 1200, 1200, 1200}, 6800},
    {500, 500, 4, {500, 500, 500, 500}, 2000},
    {2000, 1200, 3, {2000, 1200, 1200}, 4400},
};

TEST(CalculatedRamp, StepTimesAndTotalsToTheMicrosecond) {
  for (const SCalculatedCase& c : kCalculated) {
    SCOPED_TRACE(testing::Message() << c.maxUs << "/" << c.minUs << ", " << c.steps << " steps");
    auto ramp = make<CStepperRampStrategyCalculatedRamp>("Ramp", c.maxUs, c.minUs);
    // The budget defaults to 0, so the time counter ends at minus the duration of the move: -15049
    // for the 19 steps.
    const iopitest::SRun run = iopitest::runWithLog(*ramp, c.steps);
    EXPECT_EQ(iopitest::performedSteps(run.log), c.times);
    EXPECT_EQ(std::accumulate(c.times.begin(), c.times.end(), 0), c.totalUs) << "the table itself";
    EXPECT_EQ(run.steps, 0);
    EXPECT_EQ(run.timeUs, -c.totalUs);
    // The run without a callback has to count exactly as the one with it, because strategies that
    // choose or wait depend on the time a child would take.
    const iopitest::SRun dry = iopitest::dryRun(*ramp, c.steps);
    EXPECT_EQ(dry.steps, 0);
    EXPECT_EQ(dry.timeUs, -c.totalUs);
  }
}

TEST(CalculatedRamp, ALongMoveCruisesInRepeatedBlocksBetweenItsHooks) {
  // The two pauses differ in length so that the log tells which hook ran where; with equal ones a
  // swap would go unnoticed.
  auto after = make<CStepperRampStrategyDelay>("After", 11);
  auto before = make<CStepperRampStrategyDelay>("Before", 22);
  auto ramp = make<CStepperRampStrategyCalculatedRamp>("Ramp", 2000, 500, "After", "Before");
  auto root = makeRoot("Root", {ramp.get(), after.get(), before.get()});
  // The ramp holds its hooks by name. They are looked up among the children of the root here,
  // which has to happen before the run.
  ramp->resolveReferences(root.get());
  const iopitest::SRun run = iopitest::runWithLog(*ramp, 600);
  // The cruise is one step repeated, split because a block repeats at most 255 times: 255 + 255 +
  // 74 = 584. With 9 steps up and 7 in the last block that makes 600. The last block opens with
  // one more step at cruising speed, so the way down proper starts at 522. Each hook comes in a
  // block of its own between closed blocks, which keeps it out of the repeats: inside one of them
  // the pause would be performed up to 255 times.
  const TLog expected = {
      "begin 1", "step 2000", "step 1200", "step 933", "step 790", "step 697", "step 630",
      "step 580", "step 540", "step 507", "end",
      "begin 1", "delay 11", "end",
      "begin 255", "step 500", "end", "begin 255", "step 500", "end", "begin 74", "step 500", "end",
      "begin 1", "delay 22", "end",
      "begin 1", "step 500", "step 522", "step 577", "step 653", "step 772", "step 993",
      "step 1655", "end"};
  EXPECT_EQ(run.log, expected);
  EXPECT_EQ(run.steps, 0);
  // The log has just 19 step entries, so this also shows that performedSteps multiplies each by
  // the repeat count of its block.
  EXPECT_EQ(iopitest::performedSteps(run.log).size(), 600u);
}

TEST(CalculatedRamp, NoStepsToGoEmitNothing) {
  auto ramp = make<CStepperRampStrategyCalculatedRamp>("Ramp", 2000, 500);
  for (std::int32_t steps : {0, -1, -40}) {
    // Starts with a budget of 300 rather than 0, so that a counter reset to zero would be told
    // apart from one left untouched.
    const iopitest::SRun run = iopitest::runWithLog(*ramp, steps, 300);
    EXPECT_EQ(run.steps, steps);
    EXPECT_EQ(run.timeUs, 300);
    EXPECT_TRUE(run.log.empty());
  }
}

TEST(CalculatedRamp, HooksRunOnlyWithACallback) {
  auto hook = make<CCountingRamp>("Hook");
  // One strategy serves as both hooks, so a single counter sees the two calls.
  auto ramp = make<CStepperRampStrategyCalculatedRamp>("Ramp", 2000, 500, "Hook", "Hook");
  auto root = makeRoot("Root", {ramp.get(), hook.get()});
  ramp->resolveReferences(root.get());
  // 100 steps are enough to reach the cruise, where the hooks belong. The dry run must pass them
  // by, otherwise each trial by another strategy would set them off.
  iopitest::dryRun(*ramp, 100);
  EXPECT_EQ(hook->runs, 0);
  iopitest::runWithLog(*ramp, 100);
  EXPECT_EQ(hook->runs, 2);
}

TEST(CalculatedRamp, ALongerMoveMayTakeLessTime) {
  IOPI::CStepperRampTraversingTimeCalculator calculator;
  // Works out the times for moves up to 20 steps, which covers every count asked for below.
  calculator.calculate(share(make<CStepperRampStrategyCalculatedRamp>("Ramp", 2000, 500)), 20);
  EXPECT_EQ(calculator.getTimeUs(18), 15754);
  // The 19 steps save 705 µs over the 18: after the same nine steps up, 7877 µs, they cruise for
  // 2000 and brake for 5172, while the mirrored way down of the 18 takes 7877 again.
  EXPECT_EQ(calculator.getTimeUs(19), 15049);
  // The maximum runs over the shorter moves as well, so it stays at the 15754 of 18 steps. Whoever
  // needs a bound for moves up to a length has to ask for this and not for getTimeUs.
  EXPECT_EQ(calculator.getMaxTimeUs(19), 15754);
  EXPECT_EQ(calculator.getTimeUs(20), 15549);
  EXPECT_EQ(calculator.getMaxTimeUs(20), 15754);
}

// --- fixed lists ---

TEST(SimpleRamp, EachTimeIsOneStepInOneBlock) {
  auto ramp = make<CStepperRampStrategySimpleRamp>("Ramp", TTimes{3000, 2000, 1000});
  EXPECT_EQ(ramp->getReservedSteps(), 3);
  // The arguments after the strategy are steps and budget before the run, the log, then steps and
  // time after it. The list is run whole and uses 3 of the 5 steps, which leaves 2, and the time
  // falls by 3000 + 2000 + 1000.
  iopitest::expectRun(*ramp, 5, 0, {"begin 1", "step 3000", "step 2000", "step 1000", "end"}, 2, -6000);
}

TEST(SimpleRamp, InvertedItTurnsRoundAndGivesItsStepsBack) {
  auto ramp = make<CStepperRampStrategySimpleRampInvertedDirection>("Back", TTimes{400, 300, 300, 400});
  // A negative reserve means that the run adds to the steps still to go: the way back has to be
  // covered again.
  EXPECT_EQ(ramp->getReservedSteps(), -4);
  // Steps rise from 10 to 14, but time is spent as in any motion: 400 + 300 + 300 + 400 = 1400.
  // The second "invert" restores the direction for whatever runs next.
  iopitest::expectRun(*ramp, 10, 0,
                      {"invert", "begin 1", "step 400", "step 300", "step 300", "step 400", "end", "invert"},
                      14, -1400);
}

// --- repeats ---

TEST(RepeatableRamp, WholePassesAreRepeatedInBlocksOfAtMost255) {
  struct SCase {
    std::int32_t steps;
    TLog log;
    // Steps still to go after the run, the remainder too small for another pass.
    std::int32_t left;
    std::int32_t passes;
  };
  const TLog pass = {"step 100", "step 200", "step 300"};
  // A pass takes 3 steps: 10 gives 3 passes and leaves 1. 1000 gives 333 passes, more than one
  // block can repeat, hence 255 + 78. With 2 steps no pass fits and not even an empty block is
  // opened.
  const std::array<SCase, 3> cases = {{
      {10, {"begin 3", "step 100", "step 200", "step 300", "end"}, 1, 3},
      {1000,
       {"begin 255", "step 100", "step 200", "step 300", "end", "begin 78", "step 100", "step 200",
        "step 300", "end"},
       1, 333},
      {2, {}, 2, 0},
  }};
  auto repeat = make<CStepperRampStrategyRepeatableRamp>("Repeat");
  repeat->addChild(new CStepperRampStrategySimpleRamp("Pass", TTimes{100, 200, 300}));
  EXPECT_EQ(repeat->getReservedSteps(), 0);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.steps);
    // A pass lasts 100 + 200 + 300 = 600 µs, and the counter is charged for each repetition
    // although the log lists a pass once per block.
    iopitest::expectRun(*repeat, c.steps, 0, c.log, c.left, -600 * c.passes);
  }
}

TEST(RepeatableRamp, APassWithoutStepsIsNotRepeated) {
  auto repeat = make<CStepperRampStrategyRepeatableRamp>("Repeat");
  // A pause uses up no steps, so the number of passes cannot be worked out from the steps to go;
  // repeating until they are used up would never end.
  repeat->addChild(new CStepperRampStrategyDelay("Pause", 1000));
  const iopitest::SRun run = iopitest::runWithLog(*repeat, 10, 5000);
  EXPECT_TRUE(run.log.empty());
  EXPECT_EQ(run.steps, 10);
  // The budget stays whole: the trial that finds the pass without steps must not charge its 1000
  // µs.
  EXPECT_EQ(run.timeUs, 5000);
}

TEST(RepeatableRamp, InsideAnOpenBlockItsRepeatCountDoesNotReachTheReceiver) {
  auto inner = make<CStepperRampStrategyRepeatableRamp>("Inner");
  inner->addChild(new CStepperRampStrategySimpleRamp("Pass", TTimes{100, 200}));
  auto outer = make<CStepperRampStrategyRepeatableRamp>("Outer");
  // The inner strategy uses all 4 steps in two passes of 2, so one pass of the outer one is enough
  // and it opens its block with 1.
  outer->addChild(inner.get());
  const iopitest::SRun run = iopitest::runWithLog(*outer, 4);
  // The log shows 2 steps while the counter falls by 4. For nested repeats the counters and the
  // log therefore cannot be compared step for step.
  EXPECT_EQ(run.log, (TLog{"begin 1", "step 100", "step 200", "end"}));
  EXPECT_EQ(run.steps, 0) << "the counters count every repetition";
}

// --- ranges ---

TEST(StepRange, UpToTheRangeTheLowerBranchAboveItTheUpper) {
  auto range = make<CStepperRampStrategyStepRange>(
      "Range", 10, share(make<CStepperRampStrategyCalculatedRamp>("Slow", 3000, 2000)),
      share(make<CStepperRampStrategyCalculatedRamp>("Fast", 2000, 500)));
  // Entry 0 is the "begin 1" of the block, so entry 1 is the first step and tells the branches
  // apart: 3000 for the slow one, 2000 for the fast one. The limit of 10 itself still belongs to
  // the lower branch.
  EXPECT_EQ(iopitest::runWithLog(*range, 10).log.at(1), "step 3000");
  EXPECT_EQ(iopitest::runWithLog(*range, 11).log.at(1), "step 2000");
  EXPECT_EQ(range->getReservedSteps(), 1);
  auto shorter = make<CStepperRampStrategyStepRange>(
      "Range", 10, share(make<CStepperRampStrategySimpleRamp>("Two", TTimes{1, 1})),
      share(make<CStepperRampStrategySimpleRampInvertedDirection>("Back", TTimes{1})));
  // The branches reserve 2 and -1, and the range reports the smaller, since the reserve is asked
  // for before it is known which branch will run.
  EXPECT_EQ(shorter->getReservedSteps(), -1);
}

TEST(StepRange, WithoutABranchItCannotRun) {
  auto range = make<CStepperRampStrategyStepRange>(
      "Range", 10, share(make<CStepperRampStrategySimpleRamp>("Two", TTimes{1, 1})), TStepperRampStrategyPtr());
  std::int32_t steps = 3;
  std::int32_t time = 0;
  // With 3 steps the lower branch would be taken, and that one is there. The assertion comes all
  // the same: both branches are required before one is chosen.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { range->run(steps, time, nullptr); }),
            "iopi/defaultconfig/cstepperrampstrategysteprange");
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { range->getReservedSteps(); }),
            "iopi/defaultconfig/cstepperrampstrategysteprange");
}

// --- the best speed ---

// Three children of two steps that leave 3000, -500 and 1000 µs of 10000.
MMU::CRcPtr<CStepperRampStrategyBestSpeed> bestOfThree(bool fastest) {
  auto best = make<CStepperRampStrategyBestSpeed>("Best", fastest);
  best->addChild(new CStepperRampStrategySimpleRamp("Leaves3000", TTimes{3500, 3500}));
  // Its -500 lies nearer to zero than the 1000 of the next child, so a choice by distance from
  // zero instead of by time left would pick this one.
  best->addChild(new CStepperRampStrategySimpleRamp("Late500", TTimes{5250, 5250}));
  best->addChild(new CStepperRampStrategySimpleRamp("Leaves1000", TTimes{4500, 4500}));
  return best;
}

TEST(BestSpeed, TheFastestLeavesTheMostTimeTheOtherTheLeastThatStillEndsInTime) {
  const iopitest::SRun fastest = iopitest::runWithLog(*bestOfThree(true), 2, 10000);
  EXPECT_EQ(fastest.log.at(1), "step 3500");
  EXPECT_EQ(fastest.timeUs, 3000);
  const iopitest::SRun inTime = iopitest::runWithLog(*bestOfThree(false), 2, 10000);
  // The first step names the child that was chosen. It also shows that the trials of the others
  // leave nothing in the log, or entry 1 would be the 3500 of the first child.
  EXPECT_EQ(inTime.log.at(1), "step 4500");
  EXPECT_EQ(inTime.timeUs, 1000);
  EXPECT_EQ(inTime.steps, 0);
}

TEST(BestSpeed, WithoutAChildInTimeTheLeastLateOne) {
  auto best = make<CStepperRampStrategyBestSpeed>("Best", false);
  best->addChild(new CStepperRampStrategySimpleRamp("Late300", TTimes{600, 700}));
  best->addChild(new CStepperRampStrategySimpleRamp("Late100", TTimes{500, 600}));
  best->addChild(new CStepperRampStrategySimpleRamp("Late900", TTimes{900, 1000}));
  // The children end 300, 100 and 900 µs late. The best one stands in the middle of the list, so
  // taking the first or the last would fail.
  EXPECT_EQ(iopitest::runWithLog(*best, 2, 1000).timeUs, -100);
}

TEST(BestSpeed, AChoiceThatEndsExactlyOnTimeGivesWayToALaterOneInTime) {
  auto best = make<CStepperRampStrategyBestSpeed>("Best", false);
  // Leaves 1000 - 1000 = 0. It is added first because the case is about replacing a choice already
  // made: a remainder of 0 does not hold its place against a later child that leaves more than 0.
  best->addChild(new CStepperRampStrategySimpleRamp("Exact", TTimes{500, 500}));
  best->addChild(new CStepperRampStrategySimpleRamp("Leaves200", TTimes{400, 400}));
  EXPECT_EQ(iopitest::runWithLog(*best, 2, 1000).timeUs, 200);
}

TEST(BestSpeed, NoChildThatFitsMeansNothingAtAll) {
  auto best = make<CStepperRampStrategyBestSpeed>("Best", true);
  best->addChild(new CStepperRampStrategySimpleRamp("Three", TTimes{1, 1, 1}));
  best->addChild(new CStepperRampStrategySimpleRamp("Four", TTimes{1, 1, 1, 1}));
  EXPECT_EQ(best->getReservedSteps(), 3);
  // A child fits when it uses up the steps exactly. 2 are too few for either; of 5, the children
  // would leave 2 and 1. Both counters then have to stay as they were, so that the caller can see
  // that nothing was done.
  for (std::int32_t steps : {2, 5}) {
    const iopitest::SRun run = iopitest::runWithLog(*best, steps, 700);
    EXPECT_TRUE(run.log.empty()) << steps;
    EXPECT_EQ(run.steps, steps);
    EXPECT_EQ(run.timeUs, 700);
  }
  EXPECT_EQ(make<CStepperRampStrategyBestSpeed>("Empty", true)->getReservedSteps(), 0);
}

// --- the late start and pauses ---

TEST(AsLateAsPossible, ThePauseComesFirstWhenTheChildrenFitExactly) {
  auto late = make<CStepperRampStrategyAsLateAsPossible>("Late");
  late->addChild(new CStepperRampStrategySimpleRamp("Move", TTimes{1500, 1000, 1500}));
  // The children need 1500 + 1000 + 1500 = 4000 of the 25000 µs, so 21000 are waited first, in
  // pieces of at most 10000. The budget then ends at exactly 0.
  iopitest::expectRun(*late, 3, 25000,
                      {"begin 1", "delay 10000", "delay 10000", "delay 1000", "end", "begin 1",
                       "step 1500", "step 1000", "step 1500", "end"},
                      0, 0);
}

TEST(AsLateAsPossible, WithoutAnExactFitOrTimeLeftTheChildrenRunAtOnce) {
  auto late = make<CStepperRampStrategyAsLateAsPossible>("Late");
  late->addChild(new CStepperRampStrategySimpleRamp("Move", TTimes{1500, 1000, 1500}));
  // The pairs are steps and budget: one step too many for an exact fit, a fit with nothing to
  // spare, and a fit that is 1000 µs late. A pause in any of them would show as a "delay" in entry
  // 1.
  for (const auto& [steps, budget] : std::to_array<std::pair<std::int32_t, std::int32_t>>({{4, 25000}, {3, 4000}, {3, 3000}})) {
    const iopitest::SRun run = iopitest::runWithLog(*late, steps, budget);
    EXPECT_EQ(run.log.front(), "begin 1");
    EXPECT_EQ(run.log.at(1), "step 1500") << steps << ", " << budget;
    EXPECT_EQ(run.timeUs, budget - 4000);
    // The dry run has to agree here too, or a strategy that tries this one as a child would judge
    // it by the wrong time.
    EXPECT_EQ(iopitest::dryRun(*late, steps, budget).timeUs, budget - 4000);
  }
}

TEST(Delay, APauseInPiecesOfAtMost10000) {
  struct SCase {
    std::int32_t delayUs;
    TLog log;
  };
  // A multiple of 10000 ends without a piece of 0. Pauses of zero or less still open and close a
  // block, but put nothing in it.
  const std::array<SCase, 5> cases = {{
      {25000, {"begin 1", "delay 10000", "delay 10000", "delay 5000", "end"}},
      {20000, {"begin 1", "delay 10000", "delay 10000", "end"}},
      {10, {"begin 1", "delay 10", "end"}},
      {0, {"begin 1", "end"}},
      {-300, {"begin 1", "end"}},
  }};
  for (const SCase& c : cases) {
    auto delay = make<CStepperRampStrategyDelay>("Delay", c.delayUs);
    SCOPED_TRACE(c.delayUs);
    EXPECT_EQ(delay->getReservedSteps(), 0);
    // A pause takes no steps, so the 7 stay. Time is charged by the configured value even where
    // nothing is emitted: -300 turns the budget of 1000 into 1300.
    iopitest::expectRun(*delay, 7, 1000, c.log, 7, 1000 - c.delayUs);
  }
}

// --- proxies ---

TEST(Proxy, RunsAndReservesAsTheStrategyItNames) {
  auto proxy = make<CStepperRampStrategyProxy>("Default", "Fast");
  auto root = makeRoot("Root", {proxy.get(), new CStepperRampStrategySimpleRamp("Fast", TTimes{700, 800})});
  std::int32_t steps = 2;
  std::int32_t time = 0;
  // Until the references are resolved the proxy has just a name and a null pointer, and it is the
  // smart pointer that asserts on use.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { proxy->run(steps, time, nullptr); }), "mmu/defaultconfig/crcptr")
      << "not resolved yet";
  // The root is both the tree to walk and the place to look names up in, so the proxy and its
  // target have to be in it by now.
  root->resolveReferences(root.get());
  EXPECT_EQ(proxy->getReservedSteps(), 2);
  const iopitest::SRun run = iopitest::runWithLog(*proxy, 2);
  EXPECT_EQ(run.log, (TLog{"begin 1", "step 700", "step 800", "end"}));
}

// --- into the recorder ---

TEST(RampsRecorded, ACalculatedMoveIsRecordedStepForStep) {
  // The three moves take different paths: a cruise in repeated blocks, a move that stays at top
  // speed to its end, and the shortest 2000/500 move with its own way down.
  for (const auto& [steps, maxUs, minUs] :
       std::to_array<std::tuple<std::int32_t, std::uint16_t, std::uint16_t>>(
           {{600, 2000, 500}, {5, 2000, 1200}, {19, 2000, 500}})) {
    auto ramp = make<CStepperRampStrategyCalculatedRamp>("Ramp", maxUs, minUs);
    // The expected times come from the ramp itself, unrolled from its log. The calculated times
    // are pinned elsewhere; here it counts that the recorder sees the same steps.
    const TTimes expected = iopitest::performedSteps(iopitest::runWithLog(*ramp, steps).log);
    // A table to step through, handed to the recorder before the ramp.
    auto table = make<CStepperRampStrategyRoot>("Move");
    auto recorder = std::make_unique<IOPI::CStepperRampSingleStep>();
    // A calculated ramp emits neither a table nor a divisor. This wrapper sends both first and
    // then passes the run on with the same counters and callback.
    struct CPrepared final : IStepperRampStrategy {
      explicit CPrepared(TStepperRampStrategyPtr ramp) : ramp_(std::move(ramp)) {}
      const char* getClassName() const override { return "CPrepared"; }
      void run(std::int32_t& s, std::int32_t& t, IStepperRampCB* cb) override {
        // A dry run has no receiver to prepare, but the ramp below still has to count.
        if (cb != nullptr) {
          cb->setCurrentTable(table_, 0, this);
          cb->setStepDivisor(1);
        }
        ramp_->run(s, t, cb);
      }
      std::int32_t getReservedSteps() override { return 1; }
      // A member and not a local of run, because the receiver gets a reference and may keep the
      // address, as CRampLog does.
      TCurrentTable table_ = TCurrentTable(8, 1);
      TStepperRampStrategyPtr ramp_;
    };
    ASSERT_TRUE(recorder->start(TStepperRampStrategyPtr(new CPrepared(share(ramp))), steps, 0));
    // Asserted rather than expected: with fewer records the loop below would ask for some that do
    // not exist.
    ASSERT_EQ(recorder->getCount(), steps);
    for (std::int32_t i = 0; i < steps; ++i) {
      EXPECT_EQ(recorder->getRecord(i).timeUs, expected[static_cast<std::size_t>(i)]) << i;
    }
  }
}

// --- reading ---

class RampFile : public ::testing::Test {
 protected:
  // Called before each test of the fixture, so within one process the registration has to bear
  // being repeated.
  void SetUp() override { IOPI::registerRampStrategies(); }
  vyxtest::CDataRoot root;
  // Collects the trace output: files that load well must leave it empty, refused ones must leave
  // their reason there.
  vyxtest::CTraceCapture trace;
};

// The way in is "Default", which leads to "Range". Up to 4 steps go through the proxy "Short" to
// "Late" and on to "Best", which tries a calculated ramp against a fixed list; more steps go to
// "Repeat". "Late", "After" and "Before" are children of the root because they are referred to by
// name and have to be found there.
MMU::CRcPtr<CStepperRampStrategyRoot> everyKind() {
  auto best = make<CStepperRampStrategyBestSpeed>("Best", false);
  best->addChild(new CStepperRampStrategyCalculatedRamp("Ramp", 2000, 500, "After", "Before"));
  best->addChild(new CStepperRampStrategySimpleRamp("Fixed", TTimes{900, 900, 900, 900}));
  auto late = make<CStepperRampStrategyAsLateAsPossible>("Late");
  late->addChild(best.get());
  auto repeat = make<CStepperRampStrategyRepeatableRamp>("Repeat");
  repeat->addChild(new CStepperRampStrategySimpleRamp("Pass", TTimes{300, 300}));
  auto range = make<CStepperRampStrategyStepRange>(
      "Range", 4, share(make<CStepperRampStrategyProxy>("Short", "Late")), share(repeat));
  return makeRoot("Root", {range.get(), late.get(), new CStepperRampStrategyDelay("After", 100),
                           new CStepperRampStrategySimpleRampInvertedDirection("Before", TTimes{50}),
                           new CStepperRampStrategyProxy("Default", "Range")});
}

TEST_F(RampFile, EveryKindComesBackFromEachFormAndRunsAsBefore) {
  auto stored = everyKind();
  // A tree built in memory has to be resolved by hand. The loaded one below is run without this
  // call, so load must do it.
  stored->resolveReferences(stored.get());
  const TStepperRampStrategyPtr storedDefault = stored->findStrategy("Default");
  for (const char* fileName : {"ramps.xml", "ramps.txt", "ramps.bin"}) {
    SCOPED_TRACE(fileName);
    iopitest::storeTree(fileName, *stored);
    auto loaded = make<CStepperRampStrategyRoot>();
    ASSERT_TRUE(loaded->load(fileName));
    const TStepperRampStrategyPtr loadedDefault = loaded->findStrategy("Default");
    ASSERT_FALSE(loadedDefault.isNull());
    // 3 and 4 take the lower branch, and 4 is the length of the fixed list. 9 and 10 take the
    // repeated pass of 2 steps, with a rest of 1 and of 0. The budgets cover a move that is late
    // from the start and one with time to wait.
    for (std::int32_t steps : {3, 4, 9, 10}) {
      for (std::int32_t budget : {0, 8000, 40000}) {
        const iopitest::SRun expected = iopitest::runWithLog(*storedDefault, steps, budget);
        const iopitest::SRun run = iopitest::runWithLog(*loadedDefault, steps, budget);
        EXPECT_EQ(run.log, expected.log) << steps << ", " << budget;
        EXPECT_EQ(run.steps, expected.steps);
        EXPECT_EQ(run.timeUs, expected.timeUs);
      }
    }
  }
  // Loading without complaint is part of the result: a warning in any of the three forms fails the
  // test.
  EXPECT_TRUE(trace.lines.empty());
}

TEST_F(RampFile, AttributesAreWrittenUnderTheirNamesInTheirOrder) {
  auto stored = everyKind();
  iopitest::storeTree("ramps.xml", *stored);
  const std::string text = root.read("ramps.xml");
  // The order follows the tree: the fields of the range with each branch nested in its place, then
  // the next child of the root. Some pieces stop before the closing tag and so match the start of
  // a value.
  const std::vector<std::string> inOrder = {
      "<StrategyName>Range</StrategyName>", "<StepRange>4",
      "<StrategyLowerEqualStepRange v=\"CStepperRampStrategyProxy\">",
      "<RealStrategyName>Late</RealStrategyName>",
      "<StrategyUpperStepRange v=\"CStepperRampStrategyRepeatableRamp\">",
      "<Element v=\"CStepperRampStrategyAsLateAsPossible\">", "<Strategies>", "<Fastest>0",
      "<DelayUs>100"};
  std::size_t at = 0;
  for (const std::string& piece : inOrder) {
    // The search goes on from the previous hit, so a piece that is present but stands too early is
    // reported as not found.
    const std::size_t found = text.find(piece, at);
    ASSERT_NE(found, std::string::npos) << piece;
    at = found;
  }
  // The anchor for the searches below; starting here keeps them from matching an element that
  // comes before this ramp.
  const std::size_t ramp = text.find("<StrategyName>Ramp</StrategyName>");
  ASSERT_NE(ramp, std::string::npos);
  // The file has the minimum first, while the constructor takes the maximum first. Readers and
  // writers depend on this order, so it must not be adapted to the constructor.
  EXPECT_LT(text.find("<MinStepUs>500", ramp), text.find("<MaxStepUs>2000", ramp));
  EXPECT_LT(text.find("<MaxStepUs>2000", ramp),
            text.find("<StrategyNameAfterAcceleration>After</StrategyNameAfterAcceleration>", ramp));
  EXPECT_LT(text.find("<StrategyNameAfterAcceleration>", ramp),
            text.find("<StrategyNameBeforeDecceleration>Before</StrategyNameBeforeDecceleration>", ramp));
  EXPECT_NE(text.find("<Ramp>"), std::string::npos);
}

// Takes the minimum before the maximum, in the order of the file and unlike the constructor. The
// values are text, so that a case can put in what the constructor would not need to accept.
std::string calculated(const std::string& minUs, const std::string& maxUs, const std::string& after) {
  return "<Element v=\"CStepperRampStrategyCalculatedRamp\">\r\n<StrategyName>Ramp</StrategyName>\r\n"
         "<MinStepUs>" + minUs + "</MinStepUs>\r\n<MaxStepUs>" + maxUs + "</MaxStepUs>\r\n"
         "<StrategyNameAfterAcceleration>" + after + "</StrategyNameAfterAcceleration>\r\n"
         "<StrategyNameBeforeDecceleration></StrategyNameBeforeDecceleration>\r\n</Element>\r\n";
}

TEST_F(RampFile, BadValuesAndMissingPartsRefuseTheFile) {
  // Each case is the content of a root and the exact complaint. Step times are checked by value,
  // and entries count from 0: in "500 0 500" the bad one is entry 1. Names must lead to a
  // strategy, both branches must be there, and no strategy may reach itself. The last case closes
  // its circle through a hook: "Outer" contains the ramp, and the ramp names "Outer" to run after
  // accelerating. Unless refused while loading, such a circle would recurse without end when run.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {calculated("0", "2000", ""),
       "CStepperRampStrategyCalculatedRamp 'Ramp': \"MinStepUs\" is 0: no step takes no time"},
      {calculated("600", "500", ""),
       "CStepperRampStrategyCalculatedRamp 'Ramp': \"MaxStepUs\" 500 is below \"MinStepUs\" 600"},
      {calculated("500", "2000", "Nobody"),
       "CStepperRampStrategyCalculatedRamp 'Ramp': no strategy is named 'Nobody' "
       "(\"StrategyNameAfterAcceleration\")"},
      {"<Element v=\"CStepperRampStrategyProxy\">\r\n<StrategyName>P</StrategyName>\r\n"
       "<RealStrategyName>Nobody</RealStrategyName>\r\n</Element>\r\n",
       "CStepperRampStrategyProxy 'P': no strategy is named 'Nobody' (\"RealStrategyName\")"},
      {"<Element v=\"CStepperRampStrategySimpleRamp\">\r\n<StrategyName>S</StrategyName>\r\n"
       "<Ramp SIZE=\"3\">500 0 500</Ramp>\r\n</Element>\r\n",
       "CStepperRampStrategySimpleRamp 'S': \"Ramp\" holds a step time of 0 µs at entry 1"},
      {"<Element v=\"CStepperRampStrategyStepRange\">\r\n<StrategyName>R</StrategyName>\r\n"
       "<StepRange>4</StepRange>\r\n<StrategyUpperStepRange v=\"CStepperRampStrategyDelay\">\r\n"
       "<StrategyName>D</StrategyName>\r\n<DelayUs>5</DelayUs>\r\n</StrategyUpperStepRange>\r\n"
       "</Element>\r\n",
       "CStepperRampStrategyStepRange 'R': the branch \"StrategyLowerEqualStepRange\" is missing"},
      {"<Element v=\"CStepperRampStrategyProxy\">\r\n<StrategyName>Loop</StrategyName>\r\n"
       "<RealStrategyName>Loop</RealStrategyName>\r\n</Element>\r\n",
       "CStepperRampStrategyProxy 'Loop': runs CStepperRampStrategyProxy 'Loop', which leads back to it"},
      {"<Element v=\"CStepperRampStrategyRepeatableRamp\">\r\n<StrategyName>Outer</StrategyName>\r\n"
       "<Strategies>\r\n" + calculated("500", "2000", "Outer") + "</Strategies>\r\n</Element>\r\n",
       "CStepperRampStrategyCalculatedRamp 'Ramp': runs CStepperRampStrategyRepeatableRamp 'Outer', "
       "which leads back to it"},
  };
  for (const auto& [children, line] : cases) {
    // The prefix is the same for each refusal, so the table holds just the part that names the
    // strategy and the reason.
    iopitest::expectRefused(root, trace, xmlTree(children), "IOPI/Error/Default> " + line);
  }
}

}  // namespace
}  // namespace ramp_strategies_test
