// The command getters: one trigger of the mixed system as one sequence of
// calls, the clamping and fitting of the needle position, the stitch length
// by orientation angle and the skip flag, the thread tension of the command,
// the break-at-end situation, both update scenarios, and the getter of
// separated commands.
#include "sewing/execution/swc/swc_command_getter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "sewing/execution/swc/swc_axis_fixture.h"
#include "sewing/execution/swc/swc_axis_server.h"
#include "sewing/execution/swc/swc_coord_distributor_interface.h"
#include "stitchprogram/supply/rez/rez_dual_layered_command.h"
#include "support/assertion_catcher.h"
#include "support/sewing_controller_mock.h"

namespace swc_command_getter_test {
namespace {

using namespace swcaxistest;
using ::testing::_;
using ::testing::DoAll;
using ::testing::Invoke;
using ::testing::Return;
using TCommand = USPI::TDualLayeredCommandPtr;

// A command is put into the log as text at the moment of the call. Commands are shared and changed
// in place, so a later change of the needle position or the type can't alter entries already
// written. A null command gives "none"; make(10, 1.0) gives "t10 x1 d0 y2 fx0".
std::string describe(const TCommand& command) {
  if (command.isNull()) return "none";
  return "t" + std::to_string(command->getMyCommandType()) + " x" + num(command->getMyAbsoluteX()) + " d" +
         num(command->getMyXDistanceToNextAbsX()) + " y" + num(command->getMyFabricFeedY()) + " fx" +
         num(command->getMyFabricFeedX());
}

// The distance comes last here but third in create(), so that most tests can leave it out. The
// default feed Y of 2 shows up as "y2" in the expected texts wherever a test names no feed.
TCommand make(std::int32_t type, double x, double feedY = 2.0, double feedX = 0.0, double distance = 0.0) {
  return REZ::CRezDualLayeredCommand::create(type, x, distance, feedY, feedX);
}

// A distributor that notes every call it gets and keeps the last command;
// its needle bar fit answers and moves the value as the test says.
class CRecordingDistributor final : public SWC::ISwcCoordDistributor {
 public:
  // The log is held by reference and must outlive the distributor. The fixture passes the same log
  // that its controller and processor hooks write to, which is what makes the order of calls
  // across all three visible.
  explicit CRecordingDistributor(vyxtest::CStringLog& log) : log_(log) {}
  void balanceClutchStitch(const TCommand& c) override { log_.add("balanceClutchStitch " + describe(c)); }
  void balanceStitch(const TCommand& c) override { log_.add("balanceStitch " + describe(c)); }
  void balanceAndDistribute(const TCommand& c) override { log_.add("balanceAndDistribute " + describe(c)); }
  // The command is accepted unchanged, so the update tests see the same x in this entry and in the
  // balanceAndDistribute entry after it.
  bool fitCommandToNeedleBarRanges(const TCommand& c, bool adjust) override {
    log_.add("fitCommandToNeedleBarRanges " + describe(c) + (adjust ? " adjust" : ""));
    return true;
  }
  // The value is logged before it is replaced, so the entry shows what the getter passed in,
  // already clamped to the axis. The answer and the replacement are set independently: a test can
  // refuse the fit and still move the value. Without fitTo, value and adjusted keep what the
  // caller gave them.
  bool fitToNeedleBarRanges(double& value, bool adjust, bool& adjusted) override {
    log_.add("fitToNeedleBarRanges " + num(value) + (adjust ? " adjust" : ""));
    if (fitTo) {
      value = *fitTo;
      adjusted = true;
    }
    return fits;
  }
  // Reading the last command leaves no entry, so the expected lists hold writes and hand-overs but
  // not how often the getter looks.
  TCommand getLastCommand() override { return last; }
  bool isInWindow() override { return false; }
  void finishTieUpStitches() override {}
  void processAbsoluteCoords(const TCommand& c) override { log_.add("processAbsoluteCoords " + describe(c)); }
  void processRelativeCoords(const TCommand& c) override { log_.add("processRelativeCoords " + describe(c)); }
  void doUpdateCurrentStitch(std::int32_t stitch) override {
    log_.add("doUpdateCurrentStitch " + std::to_string(stitch));
  }
  void releaseDedicatedTieUpStitches(std::int32_t) override {}
  void setLastCommand(const TCommand& c) override {
    log_.add("setLastCommand " + describe(c));
    last = c;
  }

  // Null until a test or the getter sets it. A trigger on a fresh fixture therefore reports "none"
  // as its last command.
  TCommand last;
  bool fits = true;
  std::optional<double> fitTo;

 private:
  vyxtest::CStringLog& log_;
};

// Getters of both kinds work against one recording distributor, a mocked controller and the
// processor mock of the base fixture. Tests fill supply and parameters, fire a trigger or an
// update on the sewing controller's thread, and compare the text log.
class SwcCommandGetter : public SwcAxes {
 protected:
  void SetUp() override {
    SwcAxes::SetUp();
    ON_CALL(controller, setTestPin1(_)).WillByDefault(Invoke([this](bool on) {
      calls.add(on ? "pin1 high" : "pin1 low");
      return true;
    }));
    // The flag tells the two reports of a trigger apart: false goes with the command before the
    // fetch, true with the one just fetched.
    ON_CALL(controller, notifyCommand(_, _)).WillByDefault(Invoke([this](const TCommand& c, bool flag) {
      calls.add("notifyCommand " + describe(c) + (flag ? " true" : " false"));
    }));
    ON_CALL(controller, setSuitableSewingCoordinates(_)).WillByDefault(Invoke([this](bool fulfilled) {
      calls.add(fulfilled ? "condition fulfilled" : "condition violated");
    }));
    // Logged as "rewind", because the getter calls this when the supply has no command left, not
    // when the test starts a combination.
    ON_CALL(controller, startCombination(_)).WillByDefault(Invoke([this](std::int32_t kind) {
      calls.add("rewind " + std::to_string(kind));
      return 0;
    }));
    ON_CALL(processor, addSegmentLength(_)).WillByDefault(Invoke([this](float length) {
      calls.add("length " + num(length));
    }));
    ON_CALL(processor, getParameter(_, _, _, _, _)).WillByDefault(Invoke(
        [this](std::int32_t id, std::int32_t, std::int32_t, std::int32_t, bool) {
          // An id that is not in the map yields a null parameter, which is how the tests express
          // "no value set". The break-at-end test depends on that for its first case.
          const auto found = parameters.find(id);
          if (found == parameters.end()) return PARI::TParameterConstPtr();
          // The break mode is a long, the angles are floats.
          auto* value = id == PARI::SEW_BREAK_AT_END ? new PARI::CVariant(static_cast<std::int32_t>(found->second))
                                                     : new PARI::CVariant(found->second);
          return PARI::TParameterConstPtr(new PARI::CParameter(id, value));
        }));
    // Commands leave from the front, one per fetch, so the size of supply tells how many were
    // taken. An empty supply yields a null command, the case of the missing command.
    ON_CALL(processor, getNextRezDualLayeredCommand(_)).WillByDefault(Invoke([this](const TCommand&) {
      TCommand next;
      if (!supply.empty()) {
        next = supply.front();
        supply.erase(supply.begin());
      }
      return next;
    }));
    // The needle position axis reaches from -4.5 to 4.5 mm.
    SWC::CSwcLogicalAxis* needle = nullptr;
    onSwc([&] { needle = SWC::CSwcAxisServer::getInstance()->getNeedlePositionX(); });
    publish(npxState(std::nullopt, -4.5F, 4.5F));
    // This check stands in SetUp itself and not in the job above: a fatal failure inside a lambda
    // would leave just the lambda, while here it keeps the test body from running.
    ASSERT_NE(needle, nullptr);
  }
  void TearDown() override {
    // The axis server is destroyed on the sewing controller's thread, and before the base is torn
    // down, because onSwc belongs to the base fixture.
    onSwc([] { SWC::CSwcAxisServer::destroyInstance(); });
    SwcAxes::TearDown();
  }

  // One trigger of the mixed system; answers what it handed back.
  TCommand trigger() {
    // Starts null, so a null answer means that the getter handed nothing over.
    TCommand command;
    onSwc([&] { mixed.getNextCommand(command); });
    return command;
  }

  ::testing::NiceMock<vyxtest::CSewingControllerMock> controller;
  // Must stay above the distributor: members are built in the order of their declaration, and the
  // distributor binds a reference to this log when it is built.
  vyxtest::CStringLog calls;
  CRecordingDistributor distributor{calls};
  // The two getters share controller and distributor, and so the log. Each test drives one of
  // them.
  SWC::CSwcCommandGetterMixedSystem mixed{&controller, &distributor};
  SWC::CSwcCommandGetter separated{&controller, &distributor};
  std::vector<TCommand> supply;
  std::map<std::int32_t, float> parameters;
};

// Both types go through the same steps and differ just in the last hand-over: 10 to balanceStitch,
// 11 to balanceClutchStitch. The fetched command is stored as the last one before it is reported
// and before it is balanced, so whoever hears the report already finds it in the distributor.
TEST_F(SwcCommandGetter, ATriggerReportsTheLastCommandFetchesCorrectsReportsAndHandsOverASewOrAMove) {
  struct SCase {
    std::int32_t type;
    const char* handOver;
  };
  for (const SCase c : {SCase{10, "balanceStitch"}, SCase{11, "balanceClutchStitch"}}) {
    SCOPED_TRACE(c.type);
    // Set anew in each round, because a trigger stores its command as the last one. Without this
    // the second round would open with "t10 x2 d0 y2.5 fx0" instead of x1 and y2.
    distributor.last = make(10, 1.0);
    supply = {make(c.type, 2.0, 2.5)};
    calls.take();
    const TCommand handed = trigger();
    const std::string fetched = "t" + std::to_string(c.type) + " x2 d0 y2.5 fx0";
    EXPECT_EQ(calls.take(), (std::vector<std::string>{
                                "pin1 high", "notifyCommand t10 x1 d0 y2 fx0 false", "fitToNeedleBarRanges 2 adjust",
                                "length 2.5", "setLastCommand " + fetched, "notifyCommand " + fetched + " true",
                                std::string(c.handOver) + " " + fetched, "pin1 low"}));
    EXPECT_EQ(describe(handed), fetched);
  }
}

// Two steps in a fixed order: the axis limits first, then the needle bar fit. For x = -5 the fit
// is asked about -4.5, not -5. The value the fit leaves behind is stored even if the fit refuses:
// in the last case 1 becomes 0.75 and the condition is reported as violated.
TEST_F(SwcCommandGetter, TheNeedlePositionIsClampedToTheAxisThenFittedAndAFailedFitViolatesTheCondition) {
  struct SCase {
    double x;
    bool fits;
    std::optional<double> fitTo;
    const char* fitted;
    double stored;
    bool violated;
  };
  for (const SCase c : {SCase{-5.0, true, {}, "fitToNeedleBarRanges -4.5 adjust", -4.5, false},
                        SCase{6.0, true, {}, "fitToNeedleBarRanges 4.5 adjust", 4.5, false},
                        SCase{1.0, true, 0.5, "fitToNeedleBarRanges 1 adjust", 0.5, false},
                        SCase{1.0, false, 0.75, "fitToNeedleBarRanges 1 adjust", 0.75, true}}) {
    SCOPED_TRACE(c.x);
    distributor.fits = c.fits;
    distributor.fitTo = c.fitTo;
    supply = {make(10, c.x)};
    calls.take();
    const TCommand handed = trigger();
    const std::vector<std::string> seen = calls.take();
    // A trigger logs the raised pin, the report of the last command and then the fit, so index 2
    // is the fit. Index 3 is "condition violated" after a refused fit and the stitch length
    // otherwise.
    EXPECT_EQ(seen.at(2), c.fitted);
    EXPECT_EQ(seen.at(3) == "condition violated", c.violated);
    EXPECT_EQ(handed->getMyAbsoluteX(), c.stored);
  }
}

// The two angles are added and wrapped to a full turn, with a small tolerance at both ends. 300 +
// 60 gives 360 and counts as not turned, 370 gives 10 and counts as turned; 0.005 and 359.995 are
// both close enough to zero. Turned stitches report the planar length, sqrt(4 x 4 + 3 x 3) = 5,
// the others the feed Y of 4.
TEST_F(SwcCommandGetter, TheStitchLengthIsTheFeedAlongTheSeamUnlessTheOrientationIsTurned) {
  struct SCase {
    float combination;
    float pattern;
    const char* length;
  };
  // Feeds: Y 4, X 3, planar 5.
  for (const SCase c : {SCase{0.0F, 0.0F, "length 4"}, SCase{300.0F, 60.0F, "length 4"},
                        SCase{90.0F, 0.0F, "length 5"}, SCase{370.0F, 0.0F, "length 5"},
                        SCase{-10.0F, 0.0F, "length 5"}, SCase{0.005F, 0.0F, "length 4"},
                        SCase{359.995F, 0.0F, "length 4"}, SCase{720.0F, 0.0F, "length 4"}}) {
    SCOPED_TRACE(std::to_string(c.combination) + "+" + std::to_string(c.pattern));
    parameters[PARI::SEW_COMBINATION_ORIENTATION_ANGLE] = c.combination;
    parameters[PARI::SEW_PATTERN_ORIENTATION_ANGLE] = c.pattern;
    supply = {make(10, 0.0, 4.0, 3.0)};
    calls.take();
    trigger();
    // Index 3 is the length as long as the fit succeeds, since no "condition violated" entry comes
    // in between.
    EXPECT_EQ(calls.take().at(3), c.length);
  }
}

// The flag clears itself with the first stitch it suppresses. Of the feeds 1 and 2 only the second
// is reported. The distributor sets the same flag when it finishes tie-up stitches.
TEST_F(SwcCommandGetter, TheSkipFlagSuppressesExactlyOneLengthReport) {
  supply = {make(10, 0.0, 1.0), make(10, 0.0, 2.0)};
  mixed.setSkipStitchLength(true);
  trigger();
  EXPECT_FALSE(mixed.getSkipStitchLength());
  trigger();
  std::vector<std::string> lengths;
  for (const std::string& call : calls.take()) {
    // rfind with position 0 can match just at the start, so this is a test for the prefix.
    if (call.rfind("length", 0) == 0) lengths.push_back(call);
  }
  EXPECT_EQ(lengths, (std::vector<std::string>{"length 2"}));
}

// The parameter holds 5 while the axis was given 0.25. A sent 0.25 for the tension of -1 therefore
// proves that the axis falls back to its own value and not to the parameter. Neighbouring cases
// have different results, so that every trigger has something to send.
TEST_F(SwcCommandGetter, TheThreadTensionAxisMovesToTheCommandsTensionOrToItsOwnForANegativeOne) {
  attach<CParameterOwner>(PARI::VYX_THREAD_TENSION);
  parameters[PARI::SEW_THREAD_TENSION] = 5.0F;
  onSwc([] { SWC::CSwcAxisServer::getInstance()->getThreadTension()->setMyThreadTensionValue(0.25F); });
  struct SCase {
    float tension;
    const char* sent;
  };
  for (const SCase c : {SCase{0.5F, "300=0.5"}, SCase{-1.0F, "300=0.25"}, SCase{0.75F, "300=0.75"}}) {
    SCOPED_TRACE(c.tension);
    TCommand command = make(10, 0.0);
    command->setMyExtraValue(c.tension);
    supply = {command};
    trigger();
    EXPECT_EQ(sent.take(), std::vector<std::string>{c.sent});
  }
}

// A combination can start, and fetch its first stitch, while no
// thread-tension out-operation hears the processor's scopes: the screen's
// first load request of the sewing run can be taken after a quick change of
// run mode has already unregistered the operations. The axis never got the
// element's tension then; that stitch moves to the element's own tension,
// not to 0 with an error line, and a tension handed over later counts from
// the next stitch on.
TEST_F(SwcCommandGetter, TheFirstStitchFetchedBeforeTheTensionIsHandedOverMovesToTheElementsTension) {
  attach<CParameterOwner>(PARI::VYX_THREAD_TENSION);
  // Nothing has called setMyThreadTensionValue yet, so 0.4 can reach the axis through this
  // parameter alone.
  parameters[PARI::SEW_THREAD_TENSION] = 0.4F;
  TCommand first = make(10, 0.0);
  first->setMyExtraValue(-1.0F);
  supply = {first};
  lines.clear();
  trigger();
  EXPECT_EQ(sent.take(), std::vector<std::string>{"300=0.4"});
  EXPECT_EQ(lines.indexOf("der Wert ist zu tief!!!"), -1);

  // The parameter still says 0.4. The 0.6 sent below shows that a value handed over to the axis
  // takes precedence from then on.
  onSwc([] { SWC::CSwcAxisServer::getInstance()->getThreadTension()->setMyThreadTensionValue(0.6F); });
  TCommand second = make(10, 0.0);
  second->setMyExtraValue(-1.0F);
  supply = {second};
  trigger();
  EXPECT_EQ(sent.take(), std::vector<std::string>{"300=0.6"});
}

// The single command in supply stays there through every step, which the size check at the end
// confirms. Both early exits leave the test pin high, unlike the path of the missing command,
// which lowers it again.
TEST_F(SwcCommandGetter, NothingIsFetchedWhileSecuringStitchesAreInsertedOrTheCombinationIsEmpty) {
  supply = {make(10, 0.0)};
  mixed.setKLVInsertSecuringStitchesIsActive(true);
  EXPECT_TRUE(trigger().isNull());
  EXPECT_EQ(calls.take(), (std::vector<std::string>{"pin1 high"})) << "the pin stays high";
  TCommand ignored;
  // A start during the securing stitches doesn't fetch either, but asks the distributor for an
  // update with -1.
  onSwc([&] { mixed.startCombination(ignored); });
  EXPECT_EQ(calls.take(), (std::vector<std::string>{"pin1 high", "doUpdateCurrentStitch -1"}));

  mixed.setKLVInsertSecuringStitchesIsActive(false);
  ON_CALL(processor, isCombinationEmpty()).WillByDefault(Return(true));
  onSwc([&] { mixed.startCombination(ignored); });
  EXPECT_TRUE(trigger().isNull());
  // The start and the trigger together leave a single "pin1 high" and no request for an update,
  // unlike the start during securing stitches.
  EXPECT_EQ(calls.take(), (std::vector<std::string>{"pin1 high"}));
  EXPECT_EQ(supply.size(), 1U);
}

// A null command skips the fit, the length report, the storing and the second report. What remains
// is the report of the last command, the rewind and the lowered pin, so the next trigger can find
// a command again.
TEST_F(SwcCommandGetter, AMissingCommandIsTracedAndRewindsTheCombination) {
  supply.clear();
  lines.clear();
  EXPECT_TRUE(trigger().isNull());
  EXPECT_EQ(calls.take(), (std::vector<std::string>{"pin1 high", "notifyCommand none false", "rewind 0", "pin1 low"}));
  const std::vector<std::string> traced = lines.lines();
  ASSERT_EQ(traced.size(), 2U);
  // Compared as a prefix: what the first line carries after the position text is left open, while
  // the second line must match in full.
  EXPECT_EQ(traced[0].rfind("SWC/Warning/Default> SWC::CSwcCommandGetterMixedSystem::processTrigger()  "
                            "myCommandActual.isNull()  ",
                            0),
            0U);
  EXPECT_EQ(traced[1], "SWC/Warning/Default> !!!!  REZ-Command isNull()  !!!!");
}

// The mixed system handles the types 10 and 11; type 20 is one that the getter of separated
// commands takes. processTrigger is called directly inside the catcher, on the sewing controller's
// thread, so that the assertion is caught on the thread that raises it.
TEST_F(SwcCommandGetter, ACommandOfAnotherTypeIsAnAssertionFailure) {
  supply = {make(20, 0.0)};
  onSwc([&] {
    EXPECT_EQ(vyxtest::assertionSourceOf([&] { (void)mixed.processTrigger(); }),
              "swc/defaultconfig/cswccommandgettermixedsystem");
  });
}

// Each condition is broken on its own: no mode, mode 0, one element, two segments. The number of
// patterns stays at 3 in every round and doesn't stand in the way of a positive answer.
TEST_F(SwcCommandGetter, BreakAtEndNeedsTheModeAndOneSegmentOfAtLeastTwoElements) {
  struct SCase {
    std::optional<float> mode;
    std::int32_t segments;
    std::int32_t actions;
    bool expected;
  };
  for (const SCase c : {SCase{{}, 1, 2, false}, SCase{0.0F, 1, 5, false}, SCase{1.0F, 1, 2, true},
                        SCase{2.0F, 1, 1, false}, SCase{1.0F, 2, 5, false}}) {
    SCOPED_TRACE(std::to_string(c.segments) + "/" + std::to_string(c.actions));
    // Removed first, so that a round without a mode can't see the mode of the round before.
    parameters.erase(PARI::SEW_BREAK_AT_END);
    if (c.mode) parameters[PARI::SEW_BREAK_AT_END] = *c.mode;
    ON_CALL(processor, getCurrentChildCounts(_, _, _))
        .WillByDefault(Invoke([c](std::int32_t& patterns, std::int32_t& segments, std::int32_t& actions) {
          patterns = 3;
          segments = c.segments;
          actions = c.actions;
          return true;
        }));
    // Starts as the opposite of the expected answer, so a job that doesn't set it makes the test
    // fail.
    bool answer = !c.expected;
    onSwc([&] { answer = mixed.isBreakAtEndSituation(); });
    EXPECT_EQ(answer, c.expected);
  }
}

// The processor answers an update request with two clearly different commands: first has type 10,
// x 1.5, distance 0.25 and feed Y 3, second has type 11, x 0.5 and feed Y 4. The expected texts
// thus show which values of which command ended up where.
class SwcCommandGetterUpdates : public SwcCommandGetter {
 protected:
  void SetUp() override {
    SwcCommandGetter::SetUp();
    ON_CALL(processor, isCombinationReady()).WillByDefault(Return(true));
    ON_CALL(processor, getCurrentPosition(_, _, _))
        .WillByDefault(Invoke([this](std::int32_t& p, std::int32_t& s, std::int32_t& a) {
          p = 0;
          s = segment;
          a = 0;
          return 0;
        }));
    ON_CALL(processor, getUpdatedRezDualLayeredCommands(_, _, _, _, _, _))
        .WillByDefault(Invoke([this](TCommand& first, TCommand& second, bool inWindow, const TCommand& executing,
                                     std::int32_t index, bool relative) {
          // The request itself is logged with its window and relative flags, since a veto and the
          // coordinate region show up here and not in the commands handed back.
          calls.add(std::string("update") + (inWindow ? " in window" : "") + " of " + describe(executing) + " at " +
                    std::to_string(index) + (relative ? " relative" : ""));
          first = make(10, 1.5, 3.0, 0.0, 0.25);
          second = make(11, 0.5, 4.0);
          return true;
        }));
    distributor.last = make(10, 0.0, 1.0);
  }
  std::int32_t segment = 0;
};

// The result is a mix: type 11 and feed Y 4 come from the second command, x 1.5 and the distance
// 0.25 from the first. The second command is stored and reported while its x is still 0.5; the
// replacement comes after that and before the fit and the distribution.
TEST_F(SwcCommandGetterUpdates, OutsideTheWindowTheNewCommandTakesTheUpdatedNeedlePositionAndIsDistributed) {
  TCommand current = make(10, 9.0);
  onSwc([&] { mixed.updateCurrentStitch(current, 7); });
  EXPECT_EQ(calls.take(), (std::vector<std::string>{"update of t10 x0 d0 y1 fx0 at 7",
                                                    "setLastCommand t11 x0.5 d0 y4 fx0",
                                                    "notifyCommand t11 x0.5 d0 y4 fx0 true",
                                                    "fitCommandToNeedleBarRanges t11 x1.5 d0.25 y4 fx0 adjust",
                                                    "balanceAndDistribute t11 x1.5 d0.25 y4 fx0"}));
  EXPECT_EQ(describe(current), "t10 x9 d0 y2 fx0") << "the current command stays";
  const std::vector<std::string> traced = lines.lines();
  EXPECT_NE(std::find(traced.begin(), traced.end(),
                      "SWC/Info/Default> coord  CSwcCommandGetterMixedSystem::updateScenarioForAbsCoordRegion(...)"
                      "  currentAbsX = 0.5  wird ersetzt durch  1.5"),
            traced.end())
      << ::testing::PrintToString(traced);
}

// Inside the window the two commands keep their own values: the second becomes the current and the
// last command, the first is fitted and distributed. A veto changes just the request, which loses
// its "in window"; the rest of the sequence is the same.
TEST_F(SwcCommandGetterUpdates, InsideTheWindowTheCurrentCommandIsReplacedAndTheFirstIsDistributedUnlessVetoed) {
  for (const bool vetoed : {false, true}) {
    SCOPED_TRACE(vetoed);
    ON_CALL(controller, isUpdateInWindowVetoed()).WillByDefault(Return(vetoed));
    // The round before stored the second command as the last one, so the executing command has to
    // be put back.
    distributor.last = make(10, 0.0, 1.0);
    mixed.setCoordRegion(true);
    TCommand current = make(10, 9.0);
    onSwc([&] { mixed.updateCurrentStitch(current, -1); });
    EXPECT_EQ(calls.take(),
              (std::vector<std::string>{std::string("update") + (vetoed ? "" : " in window") +
                                            " of t10 x0 d0 y1 fx0 at -1 relative",
                                        "setLastCommand t11 x0.5 d0 y4 fx0", "notifyCommand t11 x0.5 d0 y4 fx0 true",
                                        "fitCommandToNeedleBarRanges t10 x1.5 d0.25 y3 fx0 adjust",
                                        "balanceAndDistribute t10 x1.5 d0.25 y3 fx0"}));
    EXPECT_EQ(describe(current), "t11 x0.5 d0 y4 fx0");
  }
}

// Two reasons to stop, tried one after the other: a position outside a segment (-1) with a ready
// processor, then a valid segment with a processor that isn't ready. The log is read once at the
// end and covers both.
TEST_F(SwcCommandGetterUpdates, NoUpdateIsFetchedBeforeTheProcessorIsReadyOrOutsideASegment) {
  segment = -1;
  TCommand current;
  onSwc([&] { mixed.updateCurrentStitch(current, 1); });
  segment = 0;
  ON_CALL(processor, isCombinationReady()).WillByDefault(Return(false));
  onSwc([&] { mixed.updateCurrentStitch(current, 1); });
  EXPECT_EQ(calls.take(), std::vector<std::string>{});
}

// Outside the window a start fetches one command, inside it two. 20 and 30 go to the absolute and
// 31 to the relative processing; 21 outside the window and the two 10s inside it are fetched and
// dropped without a call. The list of types must be used up, which proves the number of fetches
// even where nothing is processed.
TEST_F(SwcCommandGetter, SeparatedCommandsGoToTheAbsoluteAndRelativeProcessingByType) {
  // The processor turns the command in place into its successor.
  std::vector<std::int32_t> types;
  ON_CALL(processor, cycleTestCommand(_)).WillByDefault(Invoke([&types](const TCommand& command) {
    if (!command.isNull() && !types.empty()) {
      command->setMyCommandType(types.front());
      types.erase(types.begin());
    }
    return TCommand();
  }));
  struct SCase {
    bool inWindow;
    std::vector<std::int32_t> types;
    std::vector<std::string> expected;
  };
  for (const SCase& c : {SCase{false, {20}, {"processAbsoluteCoords t20 x0 d0 y2 fx0"}},
                         SCase{false, {21}, {}},
                         SCase{true, {30, 31},
                               {"processAbsoluteCoords t30 x0 d0 y2 fx0", "processRelativeCoords t31 x0 d0 y2 fx0"}},
                         SCase{true, {10, 10}, {}}}) {
    SCOPED_TRACE(c.inWindow);
    types = c.types;
    // The hook changes the type of this very object, so each round needs a new command to start
    // from.
    distributor.last = make(10, 0.0);
    separated.setCoordRegion(c.inWindow);
    TCommand ignored;
    onSwc([&] { separated.startCombination(ignored); });
    EXPECT_EQ(calls.take(), c.expected);
    EXPECT_TRUE(types.empty());
  }
  types = {21};
  TCommand command = make(20, 0.0);
  onSwc([&] { separated.getNextCommand(command); });
  EXPECT_EQ(command->getMyCommandType(), 21);
}

// The absolute and the relative command are asked for separately and handled independently. With
// an absolute command of type 10 the getter writes a warning and still processes the relative one
// of type 31.
TEST_F(SwcCommandGetter, SeparatedUpdatesOutsideTheWindowProcessWhatFitsAndTraceAMissingAbsoluteCommand) {
  std::int32_t absoluteType = 20;
  ON_CALL(processor, cycleTestCommand2(_)).WillByDefault(Invoke([&](const TCommand&) {
    return make(absoluteType, 1.0);
  }));
  ON_CALL(processor, cycleTestCommand3(_)).WillByDefault(Invoke([](const TCommand&) { return make(31, 0.0); }));
  TCommand ignored;
  onSwc([&] { separated.updateCurrentStitch(ignored, 0); });
  EXPECT_EQ(calls.take(), (std::vector<std::string>{"processAbsoluteCoords t20 x1 d0 y2 fx0",
                                                    "processRelativeCoords t31 x0 d0 y2 fx0"}));
  // The hook reads this variable at each call, so the change takes effect without a new ON_CALL.
  absoluteType = 10;
  lines.clear();
  onSwc([&] { separated.updateCurrentStitch(ignored, 0); });
  EXPECT_EQ(calls.take(), (std::vector<std::string>{"processRelativeCoords t31 x0 d0 y2 fx0"}));
  EXPECT_EQ(lines.lines(), (std::vector<std::string>{
                               "SWC/Warning/Default>  ---> leider hab ich keinen \"eSewDualLayeredAbsoluteCoord\" "
                               "oder keinen \"eMoveDualLayeredAbsoluteCoord\" erhalten"}));
  separated.setCoordRegion(true);
  onSwc([&] { separated.updateCurrentStitch(ignored, 0); });
  EXPECT_EQ(calls.take(), std::vector<std::string>{}) << "inside the window the updates are dropped";
}

// Both getters report the same source, so the check belongs to their common base. The first is
// built without a controller and the second without a distributor, which covers each pointer once.
TEST_F(SwcCommandGetter, AMissingControllerOrDistributorIsAnAssertionFailure) {
  constexpr const char* kSource = "swc/defaultconfig/iswccommandgetter";
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { SWC::CSwcCommandGetterMixedSystem made(nullptr, &distributor); }),
            kSource);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { SWC::CSwcCommandGetter made(&controller, nullptr); }), kSource);
}

}  // namespace
}  // namespace swc_command_getter_test
