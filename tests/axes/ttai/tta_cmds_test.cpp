// The thread tension script commands against an axis played by the test:
// the tension state with its time-out, the moves to a position and to a
// number or variable, push and pop, and their failure texts.
#include "axes/ttai/tta_cmds.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "axes/axis_script_fixture.h"

namespace tta_cmds_test {
namespace {

using TTAI::CMsgTTASetTension;
using TTAI::CMsgTTAStepperMoveToPosition;
using TTAI::CMsgTTAStepperStateChanged;
using Texts = std::vector<std::string>;
using vyxtest::eCmdFailed;
using vyxtest::eCmdRunning;
using vyxtest::eCmdSucceeded;

// The test plays the axis: the two logs note what the commands send, and states publishes what the
// axis would report. Nothing moves by itself, so a running command ends through a publish() or its
// time-out.
class TtaCommands : public vyxtest::AxisScripts {
 protected:
  void SetUp() override {
    // GoogleTest calls the most derived SetUp() only, so the base's has to be called from here,
    // before the axis side is made.
    AxisScripts::SetUp();
    moves = &onAxisMake<vyxtest::TRequestLog<CMsgTTAStepperMoveToPosition>>(
        [](const CMsgTTAStepperMoveToPosition& m) { return "move " + std::to_string(m.getPositionSteps()); });
    tensions = &onAxisMake<vyxtest::TRequestLog<CMsgTTASetTension>>(
        [](const CMsgTTASetTension& m) { return "tension " + std::to_string(m.getThreadTension()); });
    states = &onAxisMake<CMsgTTAStepperStateChanged::CMsgTTAStepperStateChangedSender>();
  }
  // Empty steps mean that the position is not known. The default tension state -1 matches neither
  // of the tensions waited for here, 0 and 10, so a position can be published without ending a
  // tension command.
  void publish(std::optional<std::int32_t> steps, std::int32_t tensionState = -1) {
    onAxis([&] { (void)states->send(steps, 0, 500, tensionState); });
  }

  vyxtest::TRequestLog<CMsgTTAStepperMoveToPosition>* moves = nullptr;
  vyxtest::TRequestLog<CMsgTTASetTension>* tensions = nullptr;
  CMsgTTAStepperStateChanged::CMsgTTAStepperStateChangedSender* states = nullptr;
};

TEST_F(TtaCommands, TheStateMessageIsKeptAndReadBack) {
  EXPECT_TRUE(CMsgTTAStepperStateChanged::getLastMessage().isNull());
  publish(std::nullopt, 10);
  publish(42, 0);
  const MSGI::TMessageRef<CMsgTTAStepperStateChanged> last = CMsgTTAStepperStateChanged::getLastMessage();
  ASSERT_FALSE(last.isNull());
  EXPECT_EQ(CMsgTTAStepperStateChanged::getPositionSteps(*last), 42);
  EXPECT_EQ(last->getMinSteps(), 0);
  EXPECT_EQ(last->getMaxSteps(), 500);
  EXPECT_EQ(last->getTensionState(), 0);
}

TEST_F(TtaCommands, SetThreadTensionWaitsForItsTensionState) {
  auto& command = keep(new TTAI::CCmdTTASetThreadTension());
  command.ThreadTension = 10;
  command.TimeOut = 1000;
  publish(100, 10);
  EXPECT_EQ(run(command), eCmdRunning) << "a state from before the command does not count";
  EXPECT_EQ(tensions->log.take(), Texts{"tension 10"});
  // Another tension state does not end the command; the next message repeats the position and
  // changes the state alone to 10.
  publish(120, 0);
  EXPECT_EQ(outcome(), eCmdRunning);
  publish(120, 10);
  EXPECT_EQ(outcome(), eCmdSucceeded);
}

TEST_F(TtaCommands, SetThreadTensionTimeOuts) {
  struct SCase {
    std::int32_t timeOut;
    vyxtest::ECmdOutcome atStart;
    vyxtest::ECmdOutcome after5s;
    const char* sent;
  };
  // A time-out of 0 fails at once and sends nothing. 200 has run out when the virtual clock is
  // 5000 further, while -1 is still running then and ends with its state.
  const std::array kCases{SCase{0, eCmdFailed, eCmdFailed, nullptr},
                          SCase{200, eCmdRunning, eCmdFailed, "tension 0"},
                          SCase{-1, eCmdRunning, eCmdRunning, "tension 0"}};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.timeOut);
    auto& command = keep(new TTAI::CCmdTTASetThreadTension());
    command.ThreadTension = 0;
    command.TimeOut = c.timeOut;
    EXPECT_EQ(run(command), c.atStart);
    EXPECT_EQ(tensions->log.take(), c.sent == nullptr ? Texts{} : Texts{c.sent});
    oxf::VirtualClock::advance(5000);
    EXPECT_EQ(outcome(), c.after5s);
    // Only a command that still runs hears the state.
    publish(7, 0);
    EXPECT_EQ(outcome(), c.after5s == eCmdRunning ? eCmdSucceeded : c.after5s);
  }
}

TEST_F(TtaCommands, MoveToPositionNeedsAStateAndWaitsForItsPosition) {
  auto& command = keep(new TTAI::CCmdTTAStepperMoveToPosition());
  command.PositionSteps = 120;
  // Without a last state message the command fails before it sends, and writes no error text.
  EXPECT_EQ(run(command), eCmdFailed);
  EXPECT_TRUE(moves->log.entries().empty());
  EXPECT_TRUE(errorLines().empty());
  publish(120);
  EXPECT_EQ(run(command), eCmdRunning) << "it sends even when the axis stands there";
  EXPECT_EQ(moves->log.take(), Texts{"move 120"});
  // An unknown position and 80 both leave it running; it ends when the published position equals
  // 120.
  publish(std::nullopt);
  publish(80);
  EXPECT_EQ(outcome(), eCmdRunning);
  publish(120);
  EXPECT_EQ(outcome(), eCmdSucceeded);
}

TEST_F(TtaCommands, MoveToVariableReadsAVariableOrALeadingNumber) {
  struct SCase {
    const char* text;
    std::int32_t target;
  };
  // A text that starts with a number is used as that number, otherwise it names a variable.
  // Fractions are cut toward zero: -7.9 gives -7 and the variable's 7.9 gives 7.
  constexpr std::array kCases{SCase{"12", 12}, SCase{"12abc", 12}, SCase{"-7.9", -7}, SCase{"x", 7}};
  setVariable("x", 7.9);
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.text);
    auto& command = keep(new TTAI::CCmdTTAStepperMoveToVariable());
    command.PositionSteps = c.text;
    // In the first row no state has been published yet: unlike the move to a position, this
    // command does not need one to start.
    EXPECT_EQ(run(command), eCmdRunning);
    EXPECT_EQ(moves->log.take(), Texts{"move " + std::to_string(c.target)});
    publish(std::nullopt);
    EXPECT_EQ(outcome(), eCmdRunning) << "a null position ends nothing";
    publish(99);
    EXPECT_EQ(outcome(), eCmdSucceeded) << "any position ends it";
  }
  // The 99 published in the last row replaces 7.9; the target 7 that was sent is not what the
  // variable keeps.
  EXPECT_DOUBLE_EQ(variable("x"), 99.0) << "the variable takes the position reached";
  EXPECT_TRUE(std::isnan(variable("12"))) << "a number makes no variable";
}

TEST_F(TtaCommands, MoveToVariableWithoutAVariableOrNumberFails) {
  auto& command = keep(new TTAI::CCmdTTAStepperMoveToVariable());
  command.PositionSteps = "abc";
  EXPECT_EQ(run(command), eCmdFailed);
  EXPECT_TRUE(moves->log.entries().empty());
  EXPECT_EQ(errorLines(), Texts{"CCmdTTAStepperMoveToVariable: Position-Variable: abc not defined!"});
}

TEST_F(TtaCommands, PushNeedsAKnownPosition) {
  auto& push = keep(new TTAI::CCmdTTAStepperPushPosition());
  EXPECT_EQ(run(push), eCmdFailed);
  // Before this line there was no state message at all; from here on there is one, but its
  // position is empty, which fails with a different text.
  publish(std::nullopt);
  EXPECT_EQ(run(push), eCmdFailed);
  EXPECT_EQ(errorLines(), (Texts{"CCmdTTAStepperPushPosition: TTA Stepper not yet initialized",
                                 "CCmdTTAStepperPushPosition: Current Position is not available"}));
}

TEST_F(TtaCommands, PopsMoveToThePushedPositionsOldestFirstAndAlwaysSucceed) {
  auto& push = keep(new TTAI::CCmdTTAStepperPushPosition());
  auto& pop = keep(new TTAI::CCmdTTAStepperPopPosition());
  // Before the first push there is no position context; after the last pop there is one without
  // positions, so the two failures have different texts.
  EXPECT_EQ(run(pop), eCmdFailed);
  publish(25);
  EXPECT_EQ(run(push), eCmdSucceeded);
  publish(-15);
  EXPECT_EQ(run(push), eCmdSucceeded);
  // 25 was pushed before -15 and comes back first, so the positions behave as a queue although the
  // error text speaks of a stack.
  EXPECT_EQ(run(pop), eCmdRunning);
  EXPECT_EQ(moves->log.take(), Texts{"move 25"});
  publish(25);
  EXPECT_EQ(outcome(), eCmdSucceeded);
  // Without a state the child fails at once: the pop still succeeds.
  MSGI::TLastMessage<CMsgTTAStepperStateChanged>::forget();
  EXPECT_EQ(run(pop), eCmdSucceeded);
  // The -15 was taken off although no move was sent, so the next pop finds nothing left.
  EXPECT_TRUE(moves->log.entries().empty());
  EXPECT_EQ(run(pop), eCmdFailed);
  EXPECT_EQ(errorLines(),
            (Texts{"CCmdTTAStepperPopPosition: No Position-Context available. Missing CCmdTTAStepperPushPosition",
                   "CCmdTTAStepperPopPosition: No Position on Stack"}));
}

}  // namespace
}  // namespace tta_cmds_test
