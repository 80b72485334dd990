// The needle position X script commands against an axis played by the test:
// the three moves that wait for their target, the position into a variable,
// push and pop in mm, and their failure texts.
#include "axes/npxi/npx_cmds.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "axes/axis_script_fixture.h"

namespace npx_cmds_test {
namespace {

using NPXI::CMsgNPXMoveToPositionMm;
using NPXI::CMsgNPXMoveToPositionSteps;
using NPXI::CMsgNPXStateChanged;
using Texts = std::vector<std::string>;
using vyxtest::eCmdFailed;
using vyxtest::eCmdRunning;
using vyxtest::eCmdSucceeded;

// The tail shared by the error lines of commands that need the mm mapping. The line puts the
// command's class name in front of it.
constexpr const char* kNotInitialized = "NPX not yet initialized. Missing CMsgNPXStateChanged";

// The test plays the axis: the two request logs receive what a command sends and note it as text,
// and publish() answers with the state that the command waits for.
class NpxCommands : public vyxtest::AxisScripts {
 protected:
  void SetUp() override {
    AxisScripts::SetUp();
    stepMoves = &onAxisMake<vyxtest::TRequestLog<CMsgNPXMoveToPositionSteps>>(
        [](const CMsgNPXMoveToPositionSteps& m) {
          return "steps " + std::to_string(m.getPositionSteps()) + " " + std::to_string(m.getBehavior());
        });
    mmMoves = &onAxisMake<vyxtest::TRequestLog<CMsgNPXMoveToPositionMm>>([](const CMsgNPXMoveToPositionMm& m) {
      return "mm " + std::to_string(m.getMm()) + " " + std::to_string(m.getBehavior());
    });
    states = &onAxisMake<CMsgNPXStateChanged::CMsgNPXStateChangedSender>();
  }
  // 10 steps per mm; step 5 is 0 mm.
  void publish(std::optional<std::int32_t> steps) {
    // The range of 100 steps over 10 mm gives 10 steps per mm, so step = mm * 10 + 5. Step 30 is
    // 2.5 mm, and -1 mm is step -5.
    onAxis([&] { (void)states->send(steps, -50, 50, -5.0F, 5.0F, 5, 0.0F); });
  }

  vyxtest::TRequestLog<CMsgNPXMoveToPositionSteps>* stepMoves = nullptr;
  vyxtest::TRequestLog<CMsgNPXMoveToPositionMm>* mmMoves = nullptr;
  CMsgNPXStateChanged::CMsgNPXStateChangedSender* states = nullptr;
};

TEST_F(NpxCommands, MoveToVariableStepsTruncatesTowardZeroAndWaitsForTheTarget) {
  struct SCase {
    double variable;
    std::int32_t target;
  };
  // Truncation differs here from rounding, which would give 8 and -8, and from rounding down,
  // which would give -8 for -7.9.
  constexpr std::array kCases{SCase{7.9, 7}, SCase{-7.9, -7}, SCase{12.0, 12}};
  // The axis starts away from the first target, and each later target differs from the one before,
  // so no command finds itself already there.
  publish(0);
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.variable);
    setVariable("x", c.variable);
    auto& command = keep(new NPXI::CCmdNPXMoveToVariableSteps());
    command.Variable = "x";
    command.Behavior = 2;
    EXPECT_EQ(run(command), eCmdRunning);
    EXPECT_EQ(stepMoves->log.take(), Texts{"steps " + std::to_string(c.target) + " 2"});
    // A state without a position arrives first and must leave the wait open. Only the state with
    // the target step ends it.
    publish(std::nullopt);
    EXPECT_EQ(outcome(), eCmdRunning) << "a null position never satisfies a move";
    publish(c.target);
    EXPECT_EQ(outcome(), eCmdSucceeded);
  }
}

// The conversion happens in the command, so the request that leaves it is the one in steps, with
// the default behavior 0.
TEST_F(NpxCommands, MoveToVariableMmConvertsAndSendsSteps) {
  publish(0);
  setVariable("x", 0.25);
  auto& command = keep(new NPXI::CCmdNPXMoveToVariableMm());
  command.Variable = "x";
  EXPECT_EQ(run(command), eCmdRunning);
  // 2.5 steps round away from zero to 3, then the step origin 5.
  EXPECT_EQ(stepMoves->log.take(), Texts{"steps 8 0"});
  publish(8);
  EXPECT_EQ(outcome(), eCmdSucceeded);
}

TEST_F(NpxCommands, TheVariableMovesNameAMissingVariable) {
  auto& steps = keep(new NPXI::CCmdNPXMoveToVariableSteps());
  auto& mm = keep(new NPXI::CCmdNPXMoveToVariableMm());
  steps.Variable = "nowhere";
  mm.Variable = "nowhere";
  // With a state present, the missing variable is the only reason left for the failures.
  publish(0);
  EXPECT_EQ(run(steps), eCmdFailed);
  EXPECT_EQ(run(mm), eCmdFailed);
  // The class name stands twice because the text itself begins with it and the error line adds it
  // once more.
  EXPECT_EQ(errorLines(), (Texts{"CCmdNPXMoveToVariableSteps: CCmdNPXMoveToVariableSteps: Variable not found in Context",
                                 "CCmdNPXMoveToVariableMm: CCmdNPXMoveToVariableMm: Variable not found in Context"}));
}

TEST_F(NpxCommands, WithoutAStateTheMmCommandsAreNotInitialized) {
  // The variable exists, so CCmdNPXMoveToVariableMm gets past its lookup and fails for want of a
  // state.
  setVariable("x", 1.0);
  auto& toVariable = keep(new NPXI::CCmdNPXPositionMmToVariable());
  toVariable.Variable = "here";
  auto& move = keep(new NPXI::CCmdNPXMoveToPositionMm());
  auto& variableMm = keep(new NPXI::CCmdNPXMoveToVariableMm());
  variableMm.Variable = "x";
  EXPECT_EQ(run(toVariable), eCmdFailed);
  EXPECT_EQ(run(move), eCmdFailed);
  EXPECT_EQ(run(variableMm), eCmdFailed);
  EXPECT_EQ(errorLines(), (Texts{std::string("CCmdNPXPositionMmToVariable: ") + kNotInitialized,
                                 std::string("CCmdNPXMoveToPositionMm: ") + kNotInitialized,
                                 std::string("CCmdNPXMoveToVariableMm: ") + kNotInitialized}));
  // A command that fails for want of the mapping must not have sent a request first.
  EXPECT_TRUE(stepMoves->log.entries().empty());
  EXPECT_TRUE(mmMoves->log.entries().empty());
}

TEST_F(NpxCommands, PositionMmToVariableNeedsANameAndAPosition) {
  auto& command = keep(new NPXI::CCmdNPXPositionMmToVariable());
  // This state carries the mapping but no position, so there is nothing to convert.
  publish(std::nullopt);
  command.Variable = "here";
  EXPECT_EQ(run(command), eCmdFailed);
  publish(30);
  command.Variable = "";
  EXPECT_EQ(run(command), eCmdFailed);
  command.Variable = "here";
  EXPECT_EQ(run(command), eCmdSucceeded);
  // Step 30 lies 25 steps above the origin 5, which is 2.5 mm.
  EXPECT_NEAR(variable("here"), 2.5, 1e-6);
  EXPECT_EQ(errorLines().size(), 2u);
}

TEST_F(NpxCommands, MoveToPositionMmSendsMmAndSucceedsAtOnceAtItsTarget) {
  publish(15);
  auto& command = keep(new NPXI::CCmdNPXMoveToPositionMm());
  command.Mm = 1.0F;
  EXPECT_EQ(run(command), eCmdSucceeded) << "1 mm is step 15, where the axis stands";
  command.Mm = -1.0F;
  command.Behavior = 1;
  EXPECT_EQ(run(command), eCmdRunning);
  // The log holds this one request only, so the run that succeeded at once sent none.
  EXPECT_EQ(mmMoves->log.take(), Texts{"mm -1.000000 1"});
  publish(-5);
  EXPECT_EQ(outcome(), eCmdSucceeded);
}

// The pushed steps 25 and -15 are 2 mm and -2 mm. The pops take them in the order they were
// pushed, each through a child command that moves in mm.
TEST_F(NpxCommands, PopsRunMovesToThePushedPositionsOldestFirstAndAlwaysSucceed) {
  auto& push = keep(new NPXI::CCmdNPXPushPositionMm());
  auto& pop = keep(new NPXI::CCmdNPXPopPositionMm());
  pop.Behavior = 3;
  EXPECT_EQ(run(pop), eCmdFailed);
  publish(std::nullopt);
  EXPECT_EQ(run(push), eCmdFailed) << "no position, no text";
  publish(25);
  EXPECT_EQ(run(push), eCmdSucceeded);
  publish(-15);
  EXPECT_EQ(run(push), eCmdSucceeded);
  // Step 5 is 0 mm, away from the pushed 2 mm, so the pop has to send a move and wait.
  publish(5);
  EXPECT_EQ(run(pop), eCmdRunning);
  EXPECT_EQ(mmMoves->log.take(), Texts{"mm 2.000000 3"});
  publish(25);
  EXPECT_EQ(outcome(), eCmdSucceeded);
  // The next pop's child fails (no mapping any more): the pop still succeeds.
  onAxis([&] { (void)states->send(25, -50, 50, 1.0F, 1.0F, 5, 0.0F); });
  // The lower and upper mm bounds are now equal. The child logs its own error, yet the pop
  // succeeds and uses up the second position, so the next pop finds none.
  EXPECT_EQ(run(pop), eCmdSucceeded);
  EXPECT_EQ(run(pop), eCmdFailed);
  // The first line comes from the pop before any push, the second from the failed child, the third
  // from the pop after both positions were used. The failed push left no line.
  EXPECT_EQ(errorLines(), (Texts{"CCmdNPXPopPositionMm: No Position-Context available. Missing CCmdNPXPushPositionMm",
                                 std::string("CCmdNPXMoveToPositionMm: ") + kNotInitialized,
                                 "CCmdNPXPopPositionMm: No Position on Stack"}));
}

}  // namespace
}  // namespace npx_cmds_test
