// The module's move script commands against request objects played by the
// test: what each move call is given, which result or reply ends the
// command, the time-outs and their lines, and the watch of the session
// variable by the moves while the drive runs.
#include "embroidery/emmcmd/module_move_cmds.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "module_cmds_fixture.h"
#include "support/trace_capture.h"

namespace module_move_cmds_test {
namespace {

using namespace EMMCmd;
using Texts = std::vector<std::string>;

// The fixture adds nothing of its own to the base. The makers below take the base, so the tables
// can hold them as plain functions.
class ModuleMoveCommands : public vyxtest::emmcmd::ModuleCmdRuns {};
using vyxtest::emmcmd::ModuleCmdRuns;

// ---------------------------------------------------------------- moves with the drive at rest

struct SMoveCase {
  const char* label;
  // The table holds makers instead of commands, so each row gets a new object, made within the
  // running test.
  std::function<CMDI::ICmd&(ModuleCmdRuns&)> make;
  // This is what the request object answers to the move call itself; with ePending the command
  // goes on to wait for replies.
  EMoveResult moveResult;
  std::vector<EMoveResult> replyResults;  // one module reply for each
  // With 0 the clock is not moved at all, so the row must have ended by the move result or by its
  // replies.
  std::uint32_t waitMs;                   // checked 10 ms before too
  const char* call;
  std::string outcome;
  // Left empty, it means that none of the four known lines may appear.
  std::string line = {};  // the one line written
  std::int32_t level = 0;
};

CMDI::ICmd& reference(ModuleCmdRuns& f) {
  auto& c = f.make<CCmdEMMMoveModuleToReferencePosition>();
  c.PositionX = 10;
  c.PositionY = -20;
  // This flag adds the word "hoop" to the noted call; a command that leaves it alone is noted as
  // plain "ref 0,0".
  c.IsHoopMove = true;
  c.TimeoutMs = 300;
  return c;
}
CMDI::ICmd& hoopPosition(ModuleCmdRuns& f) {
  auto& c = f.make<CCmdEMMMoveModuleToHoopPosition>();
  c.PositionX = 7;
  c.PositionY = 8;
  c.TimeoutMs = 200;
  return c;
}
// Noted as "ext 1,2 0 5 1": the position, then the ramp set 5 between two flags that the command
// itself gives as 0 and 1.
CMDI::ICmd& extended(ModuleCmdRuns& f) {
  auto& c = f.make<CCmdEMMExtMoveModuleToReferencePosition>();
  c.PositionX = 1;
  c.PositionY = 2;
  c.RampSetId = 5;
  c.TimeoutMs = 400;
  return c;
}
// No time-out is set for this command, and the silent row ends after 1000 ms.
CMDI::ICmd& offset(ModuleCmdRuns& f) {
  auto& c = f.make<CCmdEMMMoveModuleOffset>();
  c.OffsetX = -3;
  c.OffsetY = 4;
  return c;
}

// An acknowledgement does not end a move; a second reply has to confirm or refuse it. The line at
// the time-out tells how far it got, and a reply judged pending counts as none. The offset move is
// the exception at the start: done at once means nothing was sent, and it fails.
TEST_F(ModuleMoveCommands, EachMoveEndsByItsMoveResultTheRepliesOrItsTimeOut) {
  const char* invalid = CModuleMoveCmd::kInvalidCoordinates;
  const std::vector<SMoveCase> cases = {
      {"reference: done at once", reference, eDone, {}, 0, "ref 10,-20 hoop", "successful@0"},
      {"reference: refused", reference, eFailed, {}, 0, "ref 10,-20 hoop", "failed@0", invalid, TCSI::eTraceWarning},
      {"reference: 06 06", reference, ePending, {eAcknowledged, eDone}, 0, "ref 10,-20 hoop", "successful@0"},
      {"reference: 06 15", reference, ePending, {eAcknowledged, eFailed}, 0, "ref 10,-20 hoop", "failed@0"},
      {"reference: silent", reference, ePending, {}, 300, "ref 10,-20 hoop", "failed@300",
       CModuleMoveCmd::kNoInitialResponse, TCSI::eTraceError},
      {"reference: 06 then silent", reference, ePending, {eAcknowledged}, 300, "ref 10,-20 hoop", "failed@300",
       CModuleMoveCmd::kAwaitingConfirmation, TCSI::eTraceError},
      {"reference: a reply judged pending", reference, ePending, {ePending}, 300, "ref 10,-20 hoop", "failed@300",
       CModuleMoveCmd::kNoInitialResponse, TCSI::eTraceError},
      {"hoop position: done at once", hoopPosition, eDone, {}, 0, "hoop 7,8", "successful@0"},
      {"hoop position: refused", hoopPosition, eFailed, {}, 0, "hoop 7,8", "failed@0", invalid, TCSI::eTraceError},
      {"hoop position: 06 06", hoopPosition, ePending, {eAcknowledged, eDone}, 0, "hoop 7,8", "successful@0"},
      {"hoop position: 06 then silent", hoopPosition, ePending, {eAcknowledged}, 200, "hoop 7,8", "failed@200",
       CModuleMoveCmd::kAwaitingConfirmation, TCSI::eTraceError},
      {"extended: the flags are 0 and 1", extended, eDone, {}, 0, "ext 1,2 0 5 1", "successful@0"},
      {"extended: refused", extended, eFailed, {}, 0, "ext 1,2 0 5 1", "failed@0", invalid, TCSI::eTraceError},
      {"extended: 06 15", extended, ePending, {eAcknowledged, eFailed}, 0, "ext 1,2 0 5 1", "failed@0"},
      {"extended: silent", extended, ePending, {}, 400, "ext 1,2 0 5 1", "failed@400",
       CModuleMoveCmd::kNoInitialResponse, TCSI::eTraceError},
      {"offset: done at once sent nothing", offset, eDone, {}, 0, "offset -3,4", "failed@0"},
      {"offset: refused", offset, eFailed, {}, 0, "offset -3,4", "failed@0"},
      {"offset: a sent move answered done", offset, ePending, {eAcknowledged, eDone}, 0, "offset -3,4",
       "successful@0"},
      {"offset: silent", offset, ePending, {}, 1000, "offset -3,4", "failed@1000"},
  };
  for (const SMoveCase& c : cases) {
    SCOPED_TRACE(c.label);
    vyxtest::CTraceCapture trace;
    CMDI::ICmd& command = c.make(*this);
    script.moveResult = c.moveResult;
    // Judgements left from the row before would otherwise be used up by this row's replies.
    script.replyResults.clear();
    begin(command);
    for (std::size_t i = 0; i < c.replyResults.size(); ++i) {
      EXPECT_EQ(ended(), "running") << "before reply " << i;
      // The judgement is put in just before its reply. The script decides what a reply means, not
      // the byte, so in the row "06 15" the second byte sent is still 07. The bytes differ so that
      // the noted calls show the order.
      script.replyResults.push_back(c.replyResults[i]);
      reply(std::string(1, static_cast<char>(i == 0 ? 0x06 : 0x07)));
    }
    if (c.waitMs > 0) {
      // For a wait of 300 ms this stops at 290, where the command has to be still running, and the
      // next step reaches 300.
      oxf::VirtualClock::advance(c.waitMs - 10);
      EXPECT_EQ(ended(), "running") << "10 ms before";
      oxf::VirtualClock::advance(10);
    }
    EXPECT_EQ(ended(), c.outcome);
    Texts calls = {c.call};
    for (std::size_t i = 0; i < c.replyResults.size(); ++i) calls.push_back(i == 0 ? "reply \x06" : "reply \x07");
    EXPECT_EQ(script.calls.take(), calls);
    EXPECT_EQ(EBYI::CMsgEBYReceiveData::getReceiverCount(), 0U) << "detached at the end";
    for (const char* text : {CModuleMoveCmd::kInvalidCoordinates, CModuleMoveCmd::kNoInitialResponse,
                             CModuleMoveCmd::kAwaitingConfirmation, CModuleMoveCmd::kInvalidResponse}) {
      // The comparison is by content, as c.line is a string. Every text is checked in every row,
      // so a wrong line is caught as well as a missing one.
      const bool expected = c.line == text;
      EXPECT_EQ(trace.count(text), expected ? 1U : 0U) << text;
      if (expected) {
        EXPECT_EQ(trace.count(text, c.level), 1U) << text;
      }
    }
    // The command is taken off the session before the next row starts its own, however this one
    // ended.
    abortOnSession(command);
  }
}

// Such a time-out does not mean waiting for ever: it is replaced by 1 ms and a warning is written.
// The command therefore still runs right after its start and fails at the first tick, 10 ms on.
TEST_F(ModuleMoveCommands, ATimeOutOfZeroOrLessWaitsOneMillisecondWithAWarning) {
  for (const std::int32_t timeout : {0, -5}) {
    SCOPED_TRACE(timeout);
    vyxtest::CTraceCapture trace;
    auto& command = make<CCmdEMMMoveModuleToHoopPosition>();
    command.TimeoutMs = timeout;
    script.moveResult = ePending;
    begin(command);
    EXPECT_EQ(ended(), "running");
    // 1 ms fires on the framework's next tick.
    oxf::VirtualClock::advance(10);
    EXPECT_EQ(ended(), "failed@10");
    EXPECT_EQ(trace.count(CModuleScriptCmd::kTimeoutTooShort, TCSI::eTraceWarning), 1U);
  }
}

TEST_F(ModuleMoveCommands, AReplyAfterTheEndChangesNothingAndTheRequestObjectIsMadeEachRun) {
  auto& command = make<CCmdEMMMoveModuleToReferencePosition>();
  command.TimeoutMs = 50;
  script.moveResult = ePending;
  begin(command);
  oxf::VirtualClock::advance(50);
  ASSERT_EQ(ended(), "failed@50");
  // A judgement of success lies ready, so a command that still listened would end differently now.
  // The calls below hold the move alone, which shows that the late reply was not even passed on
  // for judging.
  script.replyResults = {eDone};
  reply("\x06");
  EXPECT_EQ(ended(), "failed@50");
  EXPECT_EQ(script.calls.take(), Texts{"ref 0,0"});
  // An abort while waiting: the next run takes a new request object.
  begin(command);
  abortOnSession(command);
  reply("\x06");
  EXPECT_EQ(ended(), "running");
  begin(command);
  // One request object for each begin: the run that timed out, the aborted run and this one. The
  // eDone set earlier was never used up and now ends the third run.
  EXPECT_EQ(creator().made, 3);
  reply("\x06");
  EXPECT_EQ(ended(), "successful@0");
}

// The creator is needed before any move can be made, so all six commands fail at the start, each
// with one error line, and no move call is noted.
TEST_F(ModuleMoveCommands, WithoutACreatorEveryMoveFailsWithOneErrorLine) {
  IModuleCmdCreator::destroyInstance();
  const std::vector<std::function<CMDI::ICmd&(ModuleCmdRuns&)>> makers = {
      reference, hoopPosition, extended, offset,
      [](ModuleCmdRuns& f) -> CMDI::ICmd& { return f.make<CCmdEMMMoveModuleDriveRunning>(); },
      [](ModuleCmdRuns& f) -> CMDI::ICmd& { return f.make<CCmdEMMExtMoveModuleDriveRunning>(); }};
  for (const auto& maker : makers) {
    vyxtest::CTraceCapture trace;
    CMDI::ICmd& command = maker(*this);
    begin(command);
    EXPECT_EQ(ended(), "failed@0") << command.getClassName();
    EXPECT_EQ(trace.count(CModuleScriptCmd::kNoCreator, TCSI::eTraceError), 1U) << command.getClassName();
  }
  EXPECT_TRUE(script.calls.take().empty());
  // A creator is put back in place for the tear-down, as the test removed the one from the set-up.
  IModuleCmdCreator::setInstance(new vyxtest::emmcmd::CFakeCreator(script));
}

// ---------------------------------------------------------------- moves while the drive runs

struct SRunningCase {
  const char* label;
  bool extended;
  EMoveResult moveResult;
  std::vector<EMoveResult> replyResults;
  // It is set before the command begins and so is not seen as a change. Setting the same value
  // again later is no change either, and the move goes on waiting.
  double initial;                // the watched variable before the run
  std::vector<double> variable;  // its values after the replies
  std::string outcome;
  Texts lines = {};
  // These are the errors reported to the module. The rows stopped by the watched variable expect
  // "error 4"; a refused move or an impossible state reports none.
  Texts errors = {};
};

// While a move is pending or acknowledged, 0.5 in the variable stops it, and so does 3 while
// pending; 0 while pending and 2 while acknowledged do not. The lines print the value as a whole
// number, so 0.5 appears as 0 although it is treated differently from a real 0.
TEST_F(ModuleMoveCommands, TheDriveRunningMovesEndByRepliesOrTheWatchedVariableAndNeverByTime) {
  const std::string pending = "Stop has value 0 myState == EMMCmd::ePending";
  const std::vector<SRunningCase> cases = {
      {"done at once", false, eDone, {}, 0, {}, "successful@0"},
      {"refused", false, eFailed, {}, 0, {}, "failed@0"},
      {"06 answered", false, ePending, {eDone}, 0, {}, "successful@0"},
      {"15 answered", false, ePending, {eFailed}, 0, {}, "failed@0"},
      {"acknowledged then done", false, ePending, {eAcknowledged, eDone}, 0, {}, "successful@0"},
      {"silent: waits", false, ePending, {}, 0, {}, "running"},
      {"0.5 while pending", false, ePending, {}, 0, {0.5},
       "failed@0", {"Stop has value 0 ", pending}, {"error 4"}},
      {"0.5 while acknowledged", false, ePending, {eAcknowledged}, 0, {0.5},
       "failed@0", {"Stop has value 0 ", "Stop has value 0 myState == EMMCmd::eAcknowledged"}, {"error 4"}},
      {"2 while acknowledged", false, ePending, {eAcknowledged}, 0, {2}, "running"},
      {"0 while pending", false, ePending, {}, 1, {0}, "running"},
      {"the present value again", false, ePending, {}, 0.5, {0.5}, "running"},
      {"plain: a move state out of the contract waits", false, eAcknowledged, {}, 0, {}, "running"},
      {"extended: done at once", true, eDone, {}, 0, {}, "successful@0"},
      {"extended: acknowledged then done", true, ePending, {eAcknowledged, eDone}, 0, {}, "successful@0"},
      {"extended: 3 while pending", true, ePending, {}, 0, {3},
       "failed@0", {"Stop has value 3 ", "Stop has value 3 myState == EMMCmd::ePending"}, {"error 4"}},
      {"extended: the move answers acknowledged", true, eAcknowledged, {}, 0, {}, "failed@0",
       {CModuleDriveRunningMoveCmd::kImpossibleState}},
      {"extended: a reply judged pending", true, ePending, {ePending}, 0, {}, "failed@0",
       {CModuleDriveRunningMoveCmd::kImpossibleState}},
  };
  for (const SRunningCase& c : cases) {
    SCOPED_TRACE(c.label);
    setVariable("Stop", c.initial);
    // The count is taken before the start, because the check at the end asks for exactly one
    // receiver more than this.
    const std::size_t receivers = EBYI::CMsgEBYReceiveData::getReceiverCount();
    vyxtest::CTraceCapture trace;
    CModuleDriveRunningMoveCmd* command = nullptr;
    if (c.extended) {
      auto& ext = make<CCmdEMMExtMoveModuleDriveRunning>();
      ext.RampSetId = 9;
      command = &ext;
    } else {
      command = &make<CCmdEMMMoveModuleDriveRunning>();
    }
    command->PositionX = 30;
    command->PositionY = 40;
    command->Variable = "Stop";
    script.moveResult = c.moveResult;
    script.replyResults.clear();
    begin(*command);
    for (const EMoveResult r : c.replyResults) {
      script.replyResults.push_back(r);
      reply("\x06");
    }
    for (const double v : c.variable) setVariable("Stop", v);
    // A whole minute passes without ending a waiting move. Rows that ended earlier keep their 0
    // ms, since they finished before the clock moved.
    oxf::VirtualClock::advance(60000);
    EXPECT_EQ(ended(), c.outcome);
    // The extended call puts the ramp set 9 between the same two flags, 0 and 1, as the extended
    // move with the drive at rest.
    Texts calls = {c.extended ? "run ext 30,40 0 9 1" : "run 30,40"};
    for (std::size_t i = 0; i < c.replyResults.size(); ++i) calls.push_back("reply \x06");
    EXPECT_EQ(script.calls.take(), calls);
    // Each line after its class name, all at level error.
    Texts lines;
    for (const std::string& l : trace.lines) {
      // Lines are picked out by the command's class name and cut after it, so lines from other
      // classes in the capture do not disturb the comparison.
      const std::string head = std::string(command->getClassName()) + ": ";
      const std::size_t at = l.find(head);
      if (at == std::string::npos) continue;
      EXPECT_NE(l.find("/Error/"), std::string::npos) << l;
      lines.push_back(l.substr(at + head.size()));
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(module->errors.take(), c.errors);
    // Unlike the moves with the drive at rest, these do not detach when they end; the receiver
    // stays until the abort below.
    EXPECT_EQ(EBYI::CMsgEBYReceiveData::getReceiverCount(), receivers + 1) << "the receiver stays attached";
    abortOnSession(*command);
    // After the end neither replies nor the variable reach it.
    script.replyResults = {eDone};
    reply("\x06");
    // 0.75 is a new value for every row, so a command that was still watching would see a change
    // and report an error.
    setVariable("Stop", 0.75);
    EXPECT_EQ(ended(), c.outcome);
    EXPECT_TRUE(module->errors.take().empty());
    (void)script.calls.take();
  }
}

}  // namespace
}  // namespace module_move_cmds_test
