// The fabric feed Y script commands against an axis played by the test: what
// they send, what they read of the last state, their failure texts, and the
// first-in-first-out positions of push and pop.
#include "axes/ffyi/ffy_cmds.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "axes/axis_script_fixture.h"

namespace ffy_cmds_test {
namespace {

using FFYI::CMsgFFYMoveToPositionSteps;
using FFYI::CMsgFFYSetWorkFeedMm;
using FFYI::CMsgFFYWorkFeedStateChanged;
using Texts = std::vector<std::string>;
using vyxtest::eCmdFailed;
using vyxtest::eCmdSucceeded;

// Runs the feed Y script commands and compares their outcome, the requests that reach the axis and
// the error lines. Two request logs on the axis side turn incoming messages into short texts, and
// publish() plays the axis by sending a state. The commands judge the position by the last state
// sent, so a test must publish before it runs a command that needs one. SetUp makes the logs and
// the sender after the base class has set itself up.
class FfyCommands : public vyxtest::AxisScripts {
 protected:
  void SetUp() override {
    AxisScripts::SetUp();
    // std::to_string writes six decimals for a floating value, so 12.5 mm is logged as "feed
    // 12.500000" and expected texts must be spelled that way.
    feeds = &onAxisMake<vyxtest::TRequestLog<CMsgFFYSetWorkFeedMm>>(
        [](const CMsgFFYSetWorkFeedMm& m) { return "feed " + std::to_string(m.getFeedMm()); });
    moves = &onAxisMake<vyxtest::TRequestLog<CMsgFFYMoveToPositionSteps>>([](const CMsgFFYMoveToPositionSteps& m) {
      return "move " + std::to_string(m.getPositionSteps()) + " " + std::to_string(m.getBehavior());
    });
    states = &onAxisMake<CMsgFFYWorkFeedStateChanged::CMsgFFYWorkFeedStateChangedSender>();
  }
  // The axis publishes where it stands.
  void publish(std::optional<std::int32_t> steps, std::optional<double> mm) {
    // Only steps and mm vary between states; the other arguments are fixed, so a changed command
    // result can come from the position alone.
    onAxis([&] { (void)states->send(steps, mm, -100, 100, -5.0F, 5.0F, 0, 0.0F); });
  }

  vyxtest::TRequestLog<CMsgFFYSetWorkFeedMm>* feeds = nullptr;
  vyxtest::TRequestLog<CMsgFFYMoveToPositionSteps>* moves = nullptr;
  CMsgFFYWorkFeedStateChanged::CMsgFFYWorkFeedStateChangedSender* states = nullptr;
};

TEST_F(FfyCommands, MoveToVariableMmSendsTheVariableOrTheLeadingNumberAndNeverWaits) {
  struct SCase {
    const char* positionMm;
    const char* expected;
  };
  // "speed" is looked up as a variable and gives 3.0, while "-0.75mm" is read up to the first
  // character that no longer belongs to the number.
  constexpr std::array kCases{SCase{"12.5", "feed 12.500000"}, SCase{"speed", "feed 3.000000"},
                              SCase{"-0.75mm", "feed -0.750000"}};
  setVariable("speed", 3.0);
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.positionMm);
    auto& command = keep(new FFYI::CCmdFFYMoveToVariableMm());
    command.PositionMm = c.positionMm;
    EXPECT_EQ(run(command), eCmdSucceeded);
    EXPECT_EQ(feeds->log.take(), Texts{c.expected});
  }
  EXPECT_TRUE(errorLines().empty());
}

TEST_F(FfyCommands, MoveToVariableMmFailsOnATextThatIsNeitherVariableNorNumber) {
  auto& command = keep(new FFYI::CCmdFFYMoveToVariableMm());
  command.PositionMm = "stroke";
  EXPECT_EQ(run(command), eCmdFailed);
  EXPECT_TRUE(feeds->log.entries().empty());
  EXPECT_EQ(errorLines(), Texts{"CCmdFFYMoveToVariableMm: Position-Variable: stroke not defined!"});
}

TEST_F(FfyCommands, IsReverseFeedLooksAtTheAbsoluteStepPosition) {
  struct SCase {
    bool published;
    std::optional<std::int32_t> steps;
    vyxtest::ECmdOutcome outcome;
    const char* text;
  };
  // The unpublished case has to stay first: once a state is sent it remains the last one, and the
  // "unknown" text could no longer appear. Step 0 counts as not reverse; that plain "no" is a
  // failure without an error line.
  const std::array kCases{
      SCase{false, std::nullopt, eCmdFailed, "CCmdFFYIsReverseFeed: CCmdFFYIsReverseFeed: current position is unknown"},
      SCase{true, std::nullopt, eCmdFailed, "CCmdFFYIsReverseFeed: CCmdFFYIsReverseFeed: no valid current position"},
      SCase{true, 0, eCmdFailed, nullptr}, SCase{true, 12, eCmdFailed, nullptr},
      SCase{true, -1, eCmdSucceeded, nullptr}};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.steps.value_or(99999));
    if (c.published) publish(c.steps, 0.0);
    auto& command = keep(new FFYI::CCmdFFYIsReverseFeed());
    // Error lines pile up over the rounds, so the count taken before the run marks where this
    // round's lines begin.
    const std::size_t before = errorLines().size();
    EXPECT_EQ(run(command), c.outcome);
    const Texts after = errorLines();
    EXPECT_EQ(Texts(after.begin() + static_cast<std::ptrdiff_t>(before), after.end()),
              c.text == nullptr ? Texts{} : Texts{c.text});
  }
}

TEST_F(FfyCommands, WorkFeedMmToVariableWritesThePositionInMmOrSaysWhyNot) {
  auto& command = keep(new FFYI::CCmdFFYWorkFeedMmToVariable());
  command.WorkFeedMm = "feed";
  EXPECT_EQ(run(command), eCmdFailed);
  // Known steps do not help here: the command needs the mm value, and without it the variable
  // stays unwritten and reads as NaN.
  publish(40, std::nullopt);
  EXPECT_EQ(run(command), eCmdFailed);
  EXPECT_TRUE(std::isnan(variable("feed")));
  publish(40, 2.25);
  EXPECT_EQ(run(command), eCmdSucceeded);
  EXPECT_DOUBLE_EQ(variable("feed"), 2.25);
  EXPECT_EQ(errorLines(), (Texts{"CCmdFFYWorkFeedMmToVariable: current position is unknown",
                                 "CCmdFFYWorkFeedMmToVariable:  no valid current position"}));
}

TEST_F(FfyCommands, PopsReturnToThePushedPositionsOldestFirst) {
  auto& push = keep(new FFYI::CCmdFFYPushPosition());
  auto& pop = keep(new FFYI::CCmdFFYPopPosition());
  pop.Behavior = 1;
  publish(100, 1.0);
  EXPECT_EQ(run(push), eCmdSucceeded);
  publish(200, 2.0);
  EXPECT_EQ(run(push), eCmdSucceeded);
  // The axis has to stand away from both stored positions, because a pop at its stored position
  // sends no move.
  publish(-30, -0.3);
  EXPECT_EQ(run(pop), eCmdSucceeded);
  EXPECT_EQ(run(pop), eCmdSucceeded);
  EXPECT_EQ(moves->log.take(), (Texts{"move 100 1", "move 200 1"}));
  // Both entries are gone.
  EXPECT_EQ(run(pop), eCmdFailed);
  EXPECT_EQ(errorLines(), Texts{"CCmdFFYPopPosition: FFYPopPosition: No Position on Stack"});
}

TEST_F(FfyCommands, APopAtTheStoredPositionSendsNothingButUsesTheEntry) {
  auto& push = keep(new FFYI::CCmdFFYPushPosition());
  auto& pop = keep(new FFYI::CCmdFFYPopPosition());
  publish(70, 0.7);
  EXPECT_EQ(run(push), eCmdSucceeded);
  EXPECT_EQ(run(pop), eCmdSucceeded);
  EXPECT_TRUE(moves->log.entries().empty());
  // The list itself outlives its last entry: the context is still found, with size 0.
  EXPECT_EQ(session().findContext<FFYI::CFFYPositionContext>()->size(), 0u);
}

TEST_F(FfyCommands, PushAndPopFailWithTheirTextsWithoutAPositionOrAList) {
  auto& push = keep(new FFYI::CCmdFFYPushPosition());
  auto& pop = keep(new FFYI::CCmdFFYPopPosition());
  EXPECT_EQ(run(pop), eCmdFailed);
  EXPECT_EQ(run(push), eCmdFailed);
  // A state now exists but holds no position, which turns the push's text from "unknown" into "no
  // valid current position".
  publish(std::nullopt, std::nullopt);
  EXPECT_EQ(run(push), eCmdFailed);
  EXPECT_EQ(session().findContext<FFYI::CFFYPositionContext>(), nullptr) << "a failed push makes no list";
  EXPECT_EQ(errorLines(),
            (Texts{"CCmdFFYPopPosition: No Position-Context available. Missing CCmdFFYPushPositionMm",
                   "CCmdFFYPushPosition: CCmdFFYPushPosition: current position is unknown",
                   "CCmdFFYPushPosition: CCmdFFYPushPosition: no valid current position"}));
}

TEST_F(FfyCommands, AScriptNamesTheCommandsAndLeavesPopsBehaviorOut) {
  FFYI::registerCommands();
  // Push fails without a position, so one is published first; the pop then finds the axis already
  // at step 5 and sends no move.
  publish(5, 0.05);
  vyxtest::CExecuterRecorder outcome;
  start(vyxtest::script({{"CCmdFFYPushPosition", ""}, {"CCmdFFYPopPosition", ""}}), outcome);
  EXPECT_EQ(outcome.outcomes(), Texts{"successful@0"});
  EXPECT_TRUE(moves->log.entries().empty());
}

}  // namespace
}  // namespace ffy_cmds_test
