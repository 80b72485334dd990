// The fabric feed X script commands against an axis played by the test: the
// move that waits for the reported target, push and pop in mm, and the
// failures without a state.
#include "axes/ffxi/ffx_cmds.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "axes/axis_script_fixture.h"

namespace ffx_cmds_test {
namespace {

using FFXI::CMsgFFXMoveToPositionSteps;
using FFXI::CMsgFFXWorkFeedStateChanged;
using Texts = std::vector<std::string>;
using vyxtest::eCmdFailed;
using vyxtest::eCmdRunning;
using vyxtest::eCmdSucceeded;

// The test plays the axis: requested moves are merely noted, and nothing moves until the test
// publishes a state with the new position.
class FfxCommands : public vyxtest::AxisScripts {
 protected:
  void SetUp() override {
    // Has to come first, since it sets up the axis thread on which the log and the sender are
    // made.
    AxisScripts::SetUp();
    // An entry reads "move", the target in steps, then the behavior, so "move 25 0" is a move to
    // step 25 with behavior 0.
    moves = &onAxisMake<vyxtest::TRequestLog<CMsgFFXMoveToPositionSteps>>([](const CMsgFFXMoveToPositionSteps& m) {
      return "move " + std::to_string(m.getPositionSteps()) + " " + std::to_string(m.getBehavior());
    });
    states = &onAxisMake<CMsgFFXWorkFeedStateChanged::CMsgFFXWorkFeedStateChangedSender>();
  }
  // 20 steps per mm, step 0 is 0 mm.
  void publish(std::optional<std::int32_t> steps) {
    onAxis([&] { (void)states->send(steps, -100, 100, -5.0F, 5.0F, 0, 0.0F); });
  }

  // Both pointers are borrowed: the fixture owns the objects and deletes them on the axis thread
  // in TearDown.
  vyxtest::TRequestLog<CMsgFFXMoveToPositionSteps>* moves = nullptr;
  CMsgFFXWorkFeedStateChanged::CMsgFFXWorkFeedStateChangedSender* states = nullptr;
};

TEST_F(FfxCommands, SetWorkFeedMmWaitsUntilTheAxisReportsItsTarget) {
  // The command needs a state to turn mm into steps: 1.25 mm at 20 steps per mm is step 25.
  publish(0);
  auto& command = keep(new FFXI::CCmdFFXSetWorkFeedMm());
  command.Mm = 1.25F;
  EXPECT_EQ(run(command), eCmdRunning);
  EXPECT_EQ(moves->log.take(), Texts{"move 25 0"});
  // Neither an unknown position nor another one ends the wait.
  publish(std::nullopt);
  // One step short of the target, so the comparison has to be exact.
  publish(24);
  EXPECT_EQ(outcome(), eCmdRunning);
  publish(25);
  EXPECT_EQ(outcome(), eCmdSucceeded);
  EXPECT_EQ(CMsgFFXWorkFeedStateChanged::getReceiverCount(), 0u) << "the receiver left the channel";
  // At the target already: at once, nothing sent.
  EXPECT_EQ(run(command), eCmdSucceeded);
  EXPECT_TRUE(moves->log.entries().empty());
}

TEST_F(FfxCommands, SetWorkFeedMmFailsBeforeAnyState) {
  // No state was published and the fixture forgot any earlier one, so the target cannot be
  // converted.
  auto& command = keep(new FFXI::CCmdFFXSetWorkFeedMm());
  EXPECT_EQ(run(command), eCmdFailed);
  EXPECT_EQ(errorLines(), Texts{"CCmdFFXSetWorkFeedMm: FFX not yet initialized. Missing CMsgFFXWorkFeedStateChanged"});
}

TEST_F(FfxCommands, AnAbortedMoveLeavesTheChannel) {
  publish(0);
  auto& command = keep(new FFXI::CCmdFFXSetWorkFeedMm());
  command.Mm = -1.0F;
  EXPECT_EQ(run(command), eCmdRunning);
  abortOnSession(command);
  EXPECT_EQ(CMsgFFXWorkFeedStateChanged::getReceiverCount(), 0u);
  // -1 mm is step -20, the very target of the move; a command still listening would now report
  // success.
  publish(-20);
  EXPECT_EQ(outcome(), eCmdRunning) << "an aborted command reports nothing";
}

TEST_F(FfxCommands, PopsMoveToThePushedPositionsOldestFirst) {
  auto& push = keep(new FFXI::CCmdFFXPushPositionMm());
  auto& pop = keep(new FFXI::CCmdFFXPopPositionMm());
  // Step 30 is kept as 1.5 mm and step -10 as -0.5 mm; a pop converts back over the state that is
  // current then.
  publish(30);
  EXPECT_EQ(run(push), eCmdSucceeded);
  publish(-10);
  EXPECT_EQ(run(push), eCmdSucceeded);
  // Leaves both pushed positions, so that each pop has to move and cannot succeed at once.
  publish(0);
  EXPECT_EQ(run(pop), eCmdRunning);
  // Last in, first out would ask for -10 here.
  EXPECT_EQ(moves->log.take(), Texts{"move 30 0"});
  publish(30);
  EXPECT_EQ(outcome(), eCmdSucceeded);
  EXPECT_EQ(run(pop), eCmdRunning);
  EXPECT_EQ(moves->log.take(), Texts{"move -10 0"});
  publish(-10);
  EXPECT_EQ(outcome(), eCmdSucceeded);
}

TEST_F(FfxCommands, APopWhoseMoveFailsStillSucceedsAndUsesTheEntry) {
  auto& push = keep(new FFXI::CCmdFFXPushPositionMm());
  auto& pop = keep(new FFXI::CCmdFFXPopPositionMm());
  publish(30);
  EXPECT_EQ(run(push), eCmdSucceeded);
  // A state with an empty mm range: the child cannot convert and fails.
  onAxis([&] { (void)states->send(30, -100, 100, 5.0F, 5.0F, 0, 0.0F); });
  // The failed move shows in the error line alone: the pop reports success and its entry is gone,
  // so running it again would not retry that position.
  EXPECT_EQ(run(pop), eCmdSucceeded);
  EXPECT_EQ(session().findContext<FFXI::CFFXPositionContext>()->size(), 0u);
  EXPECT_EQ(errorLines(), Texts{"CCmdFFXSetWorkFeedMm: FFX not yet initialized. Missing CMsgFFXWorkFeedStateChanged"});
}

TEST_F(FfxCommands, PushFailsSilentlyAndPopNamesWhatIsMissing) {
  auto& push = keep(new FFXI::CCmdFFXPushPositionMm());
  auto& pop = keep(new FFXI::CCmdFFXPopPositionMm());
  EXPECT_EQ(run(push), eCmdFailed);
  publish(std::nullopt);
  // A state without a position is no better than none: there is nothing to push.
  EXPECT_EQ(run(push), eCmdFailed);
  // The failed pushes left no context behind, so this pop names the missing push and not an empty
  // stack.
  EXPECT_EQ(run(pop), eCmdFailed);
  publish(4);
  EXPECT_EQ(run(push), eCmdSucceeded);
  publish(0);
  EXPECT_EQ(run(pop), eCmdRunning);
  publish(4);
  EXPECT_EQ(outcome(), eCmdSucceeded);
  // The context outlives its last entry, hence the other message this time.
  EXPECT_EQ(run(pop), eCmdFailed);
  // Two lines for four failures: the two failed pushes wrote none.
  EXPECT_EQ(errorLines(), (Texts{"CCmdFFXPopPositionMm: No Position-Context available. Missing CCmdFFXPushPositionMm",
                                 "CCmdFFXPopPositionMm: No Position on Stack"}));
}

}  // namespace
}  // namespace ffx_cmds_test
