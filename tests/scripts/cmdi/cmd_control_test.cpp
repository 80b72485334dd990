// The control-flow commands: sequence, parallel branches, try-catch, repeat,
// conditional, wait and fail.
#include "scripts/cmdi/cmd_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripts/cmdi/cmd_factory.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/script_fixture.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/xmlenv_stream.h"
#include "support/assertion_catcher.h"

namespace cmd_control_test {
namespace {

using vyxtest::eCmdFailed;
using vyxtest::eCmdRunning;
using vyxtest::eCmdSucceeded;
using Outcomes = std::vector<std::string>;

// A command whose runs end as the test says: "ok" or "fail", after waitMs
// when it is above 0; it counts its runs and notes them in order.
class CStep final : public CMDI::ICmd {
 public:
  // The plan is read round and round and must not be empty. The step keeps the journal pointer
  // without owning it, so the journal has to outlive the step.
  CStep(std::vector<std::string> plan, std::vector<std::string>* journal = nullptr,
        std::string tag = "")
      : plan_(std::move(plan)), journal_(journal), tag_(std::move(tag)) {}
  const char* getClassName() const override { return "CStep"; }
  void describe(SERI::ISerContext&) override {}
  // The run is counted before anything else because finish() takes its plan entry from runs.
  // Without a wait the outcome is notified from inside this call; with one it comes later, from
  // onTimeout().
  void doExecute() override {
    ++runs;
    if (journal_ != nullptr) journal_->push_back(tag_);
    if (waitMs > 0) {
      startTimeout(waitMs);
      return;
    }
    finish();
  }
  void onTimeout() override { finish(); }

  std::int32_t waitMs = 0;
  int runs = 0;

 private:
  // Run n uses entry (n - 1) modulo the plan's size. With five entries the fifth run reads index 4
  // and a sixth would start over at index 0. A word other than "ok" counts as a failure.
  void finish() {
    const std::string& how = plan_[static_cast<std::size_t>(runs - 1) % plan_.size()];
    if (how == "ok") {
      notifySuccessful();
    } else {
      notifyFailed();
    }
  }

  std::vector<std::string> plan_;
  std::vector<std::string>* journal_;
  std::string tag_;
};

class ControlFlow : public vyxtest::ScriptRuntime {
 protected:
  // The last test loads its commands from XML, where they are named by class, so the classes must
  // be registered before a script is read.
  static void SetUpTestSuite() { CMDI::registerCommands(); }

  // Shared by the steps of one test, which append their tags as they start. A test that loops over
  // cases has to clear it between them.
  std::vector<std::string> journal;
};

TEST_F(ControlFlow, ASequenceStopsAtTheFirstFailure) {
  auto& root = keep(new CMDI::CCmdComposite);
  auto* first = new CStep({"ok"}, &journal, "1");
  auto* second = new CStep({"fail"}, &journal, "2");
  auto* third = new CStep({"ok"}, &journal, "3");
  root.addCommand(first);
  root.addCommand(second);
  root.addCommand(third);
  EXPECT_EQ(run(root), eCmdFailed);
  EXPECT_EQ(journal, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(third->runs, 0);
}

TEST_F(ControlFlow, ASequenceRunsItsCommandsInOrderAndSucceeds) {
  auto& root = keep(new CMDI::CCmdComposite);
  for (const char* tag : {"a", "b", "c"}) root.addCommand(new CStep({"ok"}, &journal, tag));
  EXPECT_EQ(run(root), eCmdSucceeded);
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "c"}));
}

// The first add is accepted and the same pointer is refused the second time. The text compared is
// the source that the assertion names, so an assertion from elsewhere would not pass.
TEST_F(ControlFlow, AddingANullOrTheSameCommandTwiceIsAnAssertionFailure) {
  CMDI::CCmdComposite root;
  auto* step = new CStep({"ok"});
  root.addCommand(step);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { root.addCommand(step); }),
            "cmdi/defaultconfig/ccmdcomposite");
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { root.addCommand(nullptr); }),
            "cmdi/defaultconfig/ccmdcomposite");
}

// The first of the three runs fails and the repeat goes on, since abortOnFailure is left as it was
// made. The third run ends "ok", and that becomes the repeat's own outcome.
TEST_F(ControlFlow, RepeatRunsExactlyItsCountAndTheLastRunDecides) {
  auto& repeat = keep(new CMDI::CCmdRepeat);
  auto* step = new CStep({"fail", "ok", "ok"});
  repeat.repeatCount = 3;
  repeat.commandRepeat = step;
  EXPECT_EQ(run(repeat), eCmdSucceeded);
  EXPECT_EQ(step->runs, 3);
}

// This is the plan of the test before with the flag set: the failure of run 1 ends the repeat, and
// the two "ok" entries are not reached.
TEST_F(ControlFlow, RepeatWithAbortOnFailureEndsAtTheFirstFailure) {
  auto& repeat = keep(new CMDI::CCmdRepeat);
  auto* step = new CStep({"fail", "ok", "ok"});
  repeat.repeatCount = 3;
  repeat.abortOnFailure = true;
  repeat.commandRepeat = step;
  EXPECT_EQ(run(repeat), eCmdFailed);
  EXPECT_EQ(step->runs, 1);
}

// A count of 0 sets no limit. Five runs of 10 ms put the failing fifth one's end at 50 ms; the
// clock goes far beyond that to show that no sixth run follows.
TEST_F(ControlFlow, RepeatWithoutCountRunsUntilAFailureWithAbortOnFailure) {
  auto& repeat = keep(new CMDI::CCmdRepeat);
  auto* step = new CStep({"ok", "ok", "ok", "ok", "fail"});
  step->waitMs = 10;
  repeat.repeatCount = 0;
  repeat.abortOnFailure = true;
  repeat.commandRepeat = step;
  start(repeat);
  oxf::VirtualClock::advance(1000);
  EXPECT_EQ(recorder().outcomes(), Outcomes{"failed@50"});
  EXPECT_EQ(step->runs, 5);
}

// A negative count sets no limit either, and failures do not stop the repeat while abortOnFailure
// is unset. Runs start at 0, 10 and so on up to 100, which makes eleven. The abort meets the
// eleventh while it waits, and the second advance shows that no twelfth starts.
TEST_F(ControlFlow, RepeatWithoutCountRunsUntilAborted) {
  auto& repeat = keep(new CMDI::CCmdRepeat);
  auto* step = new CStep({"fail"});
  step->waitMs = 10;
  repeat.repeatCount = -1;
  repeat.commandRepeat = step;
  start(repeat);
  oxf::VirtualClock::advance(100);
  sessionRunner().run([&] { repeat.abort(); });
  oxf::VirtualClock::advance(100);
  EXPECT_EQ(step->runs, 11) << "one run every 10 ms from 0 to 100";
  EXPECT_TRUE(recorder().outcomes().empty());
}

// The first branch has failed at 0 ms, yet the parallel holds the result back until the slow
// branch ends at 500 ms. The second advance goes on to 590, so the recorded time shows when the
// end came, not when it was looked for.
TEST_F(ControlFlow, AParallelEndsWhenBothBranchesHaveEndedFailedWhenOneFailed) {
  auto& parallel = keep(new CMDI::CCmdParallel);
  parallel.command1 = new CStep({"fail"});
  auto* slow = new CStep({"ok"});
  slow->waitMs = 500;
  parallel.command2 = slow;
  start(parallel);
  oxf::VirtualClock::advance(490);
  EXPECT_TRUE(recorder().outcomes().empty());
  oxf::VirtualClock::advance(100);
  EXPECT_EQ(recorder().outcomes(), Outcomes{"failed@500"});
}

TEST_F(ControlFlow, AParallelSucceedsWhenBothBranchesSucceed) {
  auto& parallel = keep(new CMDI::CCmdParallel);
  parallel.command1 = new CStep({"ok"});
  parallel.command2 = new CStep({"ok"});
  EXPECT_EQ(run(parallel), eCmdSucceeded);
}

TEST_F(ControlFlow, AConditionalRunsTheBranchOfTheCheckAndEndsWithIt) {
  struct Case {
    const char* check;
    bool withSuccessBranch;
    bool withFailureBranch;
    vyxtest::ECmdOutcome expected;
    const char* ran;
  };
  // The first row tells the two sources of the outcome apart: the check is "ok", the branch fails,
  // and the conditional fails. In the last two rows the chosen branch is absent, which ends the
  // conditional successfully even after a failed check.
  const std::vector<Case> kCases{
      {"ok", true, true, eCmdFailed, "check,yes"},
      {"fail", true, true, eCmdSucceeded, "check,no"},
      {"fail", true, false, eCmdSucceeded, "check"},
      {"ok", false, true, eCmdSucceeded, "check"},
  };
  for (const Case& c : kCases) {
    journal.clear();
    auto& conditional = keep(new CMDI::CCmdConditional);
    conditional.commandCheck = new CStep({c.check}, &journal, "check");
    if (c.withSuccessBranch) conditional.commandSuccessful = new CStep({"fail"}, &journal, "yes");
    if (c.withFailureBranch) conditional.commandFailed = new CStep({"ok"}, &journal, "no");
    // A recorder of its own for this case keeps last() from answering with the outcome of an
    // earlier one.
    vyxtest::CCmdRecorder outcome(sessionThread());
    // The command is prepared with the session before it is executed, both in one job on the
    // session's thread.
    sessionRunner().run([&] {
      conditional.prepare(&session());
      conditional.execute(&outcome);
    });
    EXPECT_EQ(outcome.last(), c.expected) << c.ran;
    std::string ran;
    for (const std::string& step : journal) ran += (ran.empty() ? "" : ",") + step;
    EXPECT_EQ(ran, c.ran);
  }
}

TEST_F(ControlFlow, TryCatchReportsTheCatchOrSwallowsTheFailure) {
  struct Case {
    const char* tryOutcome;
    const char* catchOutcome;  // none: no catch command
    vyxtest::ECmdOutcome expected;
  };
  // After a failed try the catch decides, and without a catch the failure is swallowed. In the
  // last row the try succeeds, so the failing catch has no say.
  const std::vector<Case> kCases{
      {"fail", "fail", eCmdFailed},
      {"fail", "ok", eCmdSucceeded},
      {"fail", nullptr, eCmdSucceeded},
      {"ok", "fail", eCmdSucceeded},
  };
  for (const Case& c : kCases) {
    auto& tryCatch = keep(new CMDI::CCmdTryCatch);
    tryCatch.commandTry = new CStep({c.tryOutcome});
    if (c.catchOutcome != nullptr) tryCatch.commandCatch = new CStep({c.catchOutcome});
    vyxtest::CCmdRecorder outcome(sessionThread());
    sessionRunner().run([&] {
      tryCatch.prepare(&session());
      tryCatch.execute(&outcome);
    });
    EXPECT_EQ(outcome.last(), c.expected) << c.tryOutcome << " " << (c.catchOutcome ? c.catchOutcome : "-");
  }
}

TEST_F(ControlFlow, MissingNestedCommandsEndEveryControlCommandSuccessfully) {
  // None of these is given a nested command. They must still report, exactly once and at time 0,
  // because a parent waiting for a silent child would hang.
  std::vector<CMDI::ICmd*> empty{new CMDI::CCmdComposite, new CMDI::CCmdParallel,
                                 new CMDI::CCmdTryCatch, new CMDI::CCmdRepeat,
                                 new CMDI::CCmdConditional};
  for (CMDI::ICmd* command : empty) {
    keep(command);
    vyxtest::CCmdRecorder outcome(sessionThread());
    sessionRunner().run([&] {
      command->prepare(&session());
      command->execute(&outcome);
    });
    EXPECT_EQ(outcome.outcomes(), Outcomes{"successful@0"}) << command->getClassName();
  }
}

TEST_F(ControlFlow, AWaitEndsAfterItsTimeAndAWaitOfNoTimeAtOnce) {
  auto& wait = keep(new CMDI::CCmdWait);
  wait.timeoutMs = 250;
  start(wait);
  oxf::VirtualClock::advance(300);
  EXPECT_EQ(recorder().outcomes(), Outcomes{"successful@250"});
  // Zero and a negative time both end inside the run, without an advance of the clock.
  for (std::int32_t none : {0, -5}) {
    auto& instant = keep(new CMDI::CCmdWait);
    instant.timeoutMs = none;
    vyxtest::CCmdRecorder outcome(sessionThread());
    sessionRunner().run([&] {
      instant.prepare(&session());
      instant.execute(&outcome);
    });
    EXPECT_EQ(outcome.last(), eCmdSucceeded) << none;
  }
}

// No executer stands behind this session to take the request, so the command reports the failure
// itself. Run by an executer, the same command ends the whole script.
TEST_F(ControlFlow, AnAbortOfTheSessionThatNobodyTakesFailsTheCommand) {
  auto& abort = keep(new CMDI::CCmdAbortSession);
  EXPECT_EQ(run(abort), eCmdFailed);
}

// Both steps are due at 100 ms and the abort comes at 50. The clock then passes 100, where a
// timeout left standing would have brought outcomes to the parallel and on to the recorder.
TEST_F(ControlFlow, AbortingAParentStopsItsChildrenAndNobodyIsTold) {
  auto& parallel = keep(new CMDI::CCmdParallel);
  auto* first = new CStep({"ok"});
  auto* second = new CStep({"ok"});
  first->waitMs = second->waitMs = 100;
  parallel.command1 = first;
  parallel.command2 = second;
  start(parallel);
  oxf::VirtualClock::advance(50);
  sessionRunner().run([&] { parallel.abort(); });
  oxf::VirtualClock::advance(200);
  EXPECT_TRUE(recorder().outcomes().empty());
  EXPECT_FALSE(first->isExecuting());
  EXPECT_FALSE(second->isExecuting());
}

TEST_F(ControlFlow, AnOutcomeLeftOverFromAnAbortedRunDoesNotReachTheNextRun) {
  auto& tryCatch = keep(new CMDI::CCmdTryCatch);
  auto* attempt = new CStep({"ok"});
  attempt->waitMs = 100;
  auto* recovery = new CStep({"ok"});
  tryCatch.commandTry = attempt;
  tryCatch.commandCatch = recovery;
  start(tryCatch);
  // The three calls share one job on the session's thread, so the failure is still queued when the
  // new run begins. If it were taken for the new run's outcome, the catch would start.
  sessionRunner().run([&] {
    attempt->notifyFailed();  // its outcome is on its way to the try-catch
    tryCatch.abort();
    tryCatch.execute(&recorder());
  });
  EXPECT_EQ(recovery->runs, 0) << "the new run's try has not failed";
  EXPECT_EQ(attempt->runs, 2);
  oxf::VirtualClock::advance(100);
  // The second attempt started at 0 ms and waits its own 100 ms; the outcome is that of its plan,
  // "ok".
  EXPECT_EQ(recorder().outcomes(), Outcomes{"successful@100"});
}

TEST_F(ControlFlow, ARepeatBindsTheVariablesOfItsNestedCommandsWhenItStarts) {
  // The wait carries the text 1 and the alias "t". An end at 30 ms therefore proves that the
  // variable's value was used, and an end at 1 ms would mean the alias was ignored.
  const std::string setThenWait =
      "<Element TYPE=\"CCmdSetVariable\"><Name>\"t\"</Name><Value>30</Value></Element>"
      "<Element TYPE=\"CCmdWait\"><TimeoutMs alias=\"t\">1</TimeoutMs></Element>";
  // In a sequence the wait binds when it starts, after the variable was set.
  CMDI::CCmdExecuter* sequence = loadExecuter(vyxtest::script(setThenWait, 2));
  vyxtest::CExecuterRecorder sequenceOutcome;
  execute(*sequence, &sequenceOutcome);
  oxf::VirtualClock::advance(100);
  EXPECT_EQ(sequenceOutcome.outcomes(), Outcomes{"successful@30"});
  terminate(*sequence);
  // The repeat binds the wait's alias when it starts itself: before the
  // variable exists.
  CMDI::CCmdExecuter* repeat = loadExecuter(vyxtest::script(
      "<Element TYPE=\"CCmdSetVariable\"><Name>\"other\"</Name><Value>1</Value></Element>"
      "<Element TYPE=\"CCmdRepeat\"><RepeatCount>1</RepeatCount><AbortOnFailure>0</AbortOnFailure>"
      "<CommandRepeat TYPE=\"CCmdComposite\"><Commands SIZE=\"2\">" +
          setThenWait + "</Commands></CommandRepeat></Element>",
      2));
  // The capture has to stand before the run, as the line about the missing variable is traced
  // during it.
  vyxtest::CLineCapture lines;
  vyxtest::CExecuterRecorder repeatOutcome;
  execute(*repeat, &repeatOutcome);
  // The clock already stands at 100 from the first half of the test, so this time means no delay.
  EXPECT_EQ(repeatOutcome.outcomes(), Outcomes{"failed@100"}) << "at once";
  EXPECT_TRUE(lines.has("CCmdRepeat: Variable: t for Attribute: TimeoutMs not found"));
  terminate(*repeat);
}

}  // namespace
}  // namespace cmd_control_test
