// The command runner and the repetition policy of the command base: queued
// commands run one at a time in order, the 16th waiting command runs in its
// turn and a 17th is an assertion failure; a cancel empties the list, and
// what the cancelled command still reports is dropped; wrong answers,
// time-outs and UART errors, as sequences of answers, end in the reports
// and trace lines of the policy.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "klv_fixture.h"
#include "platform/oxf/virtual_clock.h"
#include "regulator/asl/klv_commands.h"
#include "support/assertion_catcher.h"

namespace command_runner_test {
namespace {

using oxf::VirtualClock;
using Texts = std::vector<std::string>;

// A command that writes down each execution and is finished by the test.
class CTestCommand final : public ASL::CKlvCommand {
 public:
  CTestCommand(vyxtest::CStringLog& log, std::string name) : log_(log), name_(std::move(name)) {}
  void execute(ASL::IKLVFootCB* footCB, ASL::IKlvCommandExecutor* executor) override {
    setFootCB(footCB);
    setExecutor(executor);
    log_.add(name_);
  }
  void finish() {
    getFootCB()->commandDone();
    notifyExecuted();
  }

 private:
  vyxtest::CStringLog& log_;
  std::string name_;
};

class CommandRunner : public vyxtest::asl::KlvLink {
 protected:
  CTestCommand& command(const std::string& name) { return keep(std::make_unique<CTestCommand>(executed, name)); }
  void finish(CTestCommand& c) {
    onAsl([&] { c.finish(); });
  }
  vyxtest::CStringLog executed;
};

TEST_F(CommandRunner, QueuedCommandsRunOneAfterAnotherInOrder) {
  CTestCommand& a = command("a");
  CTestCommand& b = command("b");
  CTestCommand& c = command("c");
  onAsl([&] {
    runner->addToCmdList(&a, &foot);
    runner->addToCmdList(&b, &foot);
    runner->addToCmdList(&c, &foot);
  });
  EXPECT_EQ(executed.entries(), Texts{"a"});
  EXPECT_EQ(runner->getCurrentCommand(), &a);
  finish(a);
  EXPECT_EQ(executed.entries(), (Texts{"a", "b"}));
  finish(b);
  finish(c);
  EXPECT_EQ(executed.entries(), (Texts{"a", "b", "c"}));
  EXPECT_EQ(foot.log.entries(), (Texts{"done", "done", "done"}));
  EXPECT_TRUE(runner->isIdle());
}

TEST_F(CommandRunner, TheSixteenthWaitingCommandRunsInItsTurnAndASeventeenthAsserts) {
  CTestCommand& first = command("first");
  queue(first);
  std::vector<CTestCommand*> waiting;
  for (int i = 0; i < 16; ++i) {
    waiting.push_back(&command(std::to_string(i)));
    queue(*waiting.back());
  }
  std::string source;
  CTestCommand& extra = command("extra");
  onAsl([&] { source = vyxtest::assertionSourceOf([&] { runner->insertCommand(&extra, &foot); }); });
  EXPECT_EQ(source, "asl/defaultconfig/ccommandrunner");
  finish(first);
  for (CTestCommand* c : waiting) finish(*c);
  const Texts all = executed.entries();
  ASSERT_EQ(all.size(), 17U);
  EXPECT_EQ(all[16], "15");
  EXPECT_TRUE(runner->isIdle());
}

TEST_F(CommandRunner, ACancelEmptiesTheListAndDropsWhatTheCancelledCommandStillReports) {
  CTestCommand& a = command("a");
  CTestCommand& b = command("b");
  CTestCommand& c = command("c");
  queue(a);
  queue(b);
  onAsl([&] { runner->deleteLastCommands(); });
  EXPECT_TRUE(runner->isIdle());
  EXPECT_EQ(countLines("4 deleteLastCommands"), 1U);
  queue(c);
  EXPECT_EQ(runner->getCurrentCommand(), &c);
  // The cancelled command ends, or asks to be repeated: nothing of it reaches
  // the runner, which goes on with its current command.
  onAsl([&] {
    runner->onCommandFailed(&a, &foot);
    a.finish();
  });
  EXPECT_EQ(runner->getCurrentCommand(), &c);
  EXPECT_EQ(executed.entries(), (Texts{"a", "c"}));
  finish(c);
  EXPECT_TRUE(runner->isIdle());
  EXPECT_EQ(executed.entries(), (Texts{"a", "c"}));
}

TEST_F(CommandRunner, AFrameCompletingInTheTickOfTheCancelDoesNotEndTheNextCommand) {
  auto& measuring = keep(std::make_unique<ASL::CStartMeasurement>(reader.get(), writer.get()));
  auto& next = keep(std::make_unique<ASL::CGetMode>(reader.get(), writer.get()));
  auto& after = keep(std::make_unique<ASL::CGetMode>(reader.get(), writer.get()));
  uart.answerLater("s\x01\x02");
  queue(measuring);
  ASSERT_TRUE(reader->isReading());
  uart.answerLater("a");
  onAsl([&] {
    runner->deleteLastCommands();
    runner->addToCmdList(&next, &foot);
    runner->addToCmdList(&after, &foot);
    // The frame arrives in the same tick, after the cancel was posted.
    uart.release();
  });
  // The cancelled measurement still reports to its owner, but the runner
  // runs `next` until its own answer came.
  EXPECT_EQ(foot.log.entries(), Texts{"done"});
  EXPECT_EQ(runner->getCurrentCommand(), &next);
  EXPECT_EQ(uart.writes(), (Texts{"1", "J"}));
  uart.answer("p");
  uart.release();
  VirtualClock::drain();
  EXPECT_EQ(foot.log.entries(), (Texts{"done", "mode a", "mode p"}));
  EXPECT_EQ(uart.writes(), (Texts{"1", "J", "J"}));
  EXPECT_TRUE(runner->isIdle());
}

TEST_F(CommandRunner, QueuingACommandAgainStartsWithBothCountersAtZero) {
  auto& mode = keep(std::make_unique<ASL::CStartBootloaderMode>(reader.get(), writer.get()));
  uart.respondWith([](const std::string&) { return std::string("\x15"); });
  queue(mode);
  EXPECT_EQ(foot.log.take(), Texts{"failed"});
  EXPECT_EQ(uart.takeWrites().size(), 3U);
  queue(mode);
  EXPECT_EQ(foot.log.take(), Texts{"failed"});
  EXPECT_EQ(uart.takeWrites().size(), 3U);
}

// One answer per attempt: a text is the answer, "-" no answer (a time-out),
// "!" a UART error of kind 2.
struct SAttempts {
  const char* name;
  std::vector<const char*> answers;
  Texts reports;
  std::size_t infoLines;   // "KLV-Command execution ..." at level 4
  std::size_t errorLines;  // the same at level 2
};

const std::vector<SAttempts>& attemptTable() {
  static const std::vector<SAttempts> table = {
      {"right at once", {"\x06"}, {"done"}, 0, 0},
      {"two wrong, then right", {"x", "\x15", "\x06"}, {"done"}, 2, 0},
      {"three wrong", {"x", "y", "z"}, {"failed"}, 2, 1},
      {"two time-outs, then right", {"-", "-", "\x06"}, {"done"}, 2, 0},
      {"three time-outs", {"-", "-", "-"}, {"timeout"}, 2, 1},
      {"two time-outs and two wrong: a fifth attempt", {"-", "-", "x", "y", "\x06"}, {"done"}, 4, 0},
      {"two errors, then right", {"!", "!", "\x06"}, {"done"}, 0, 0},
      {"three errors", {"!", "!", "!"}, {"failed"}, 0, 0},
  };
  return table;
}

TEST_F(CommandRunner, WrongAnswersTimeOutsAndErrorsEndInTheReportsOfThePolicy) {
  auto& pageWrite = keep(std::make_unique<ASL::CPageWrite>(reader.get(), writer.get()));
  for (const SAttempts& c : attemptTable()) {
    SCOPED_TRACE(c.name);
    for (const char* answer : c.answers) {
      const std::string a(answer);
      if (a == "-" || a == "!") {
        uart.stayQuiet();
      } else {
        uart.answer(a);
      }
    }
    queue(pageWrite);
    for (const char* answer : c.answers) {
      const std::string a(answer);
      if (a == "-") VirtualClock::advance(610);
      if (a == "!") {
        uart.raiseError(IOPI::IUartDeviceCB::eError_Frame);
        VirtualClock::drain();
      }
    }
    EXPECT_EQ(foot.log.take(), c.reports);
    EXPECT_EQ(uart.takeWrites(), Texts(c.answers.size(), "m"));
    std::size_t info = 0;
    std::size_t error = 0;
    for (const std::string& line : aslLines()) {
      if (line.find("KLV-Command execution") == std::string::npos) continue;
      (line[0] == '4' ? info : error) += 1;
    }
    EXPECT_EQ(info, c.infoLines);
    EXPECT_EQ(error, c.errorLines);
    EXPECT_TRUE(runner->isIdle());
    clearLines();
    (void)exceptions.take();
  }
}

TEST_F(CommandRunner, TheLinesOfAWrongAnswerAndATimeOutReadAsTheyShould) {
  auto& pageWrite = keep(std::make_unique<ASL::CPageWrite>(reader.get(), writer.get()));
  uart.answer("x");
  uart.answer("y");
  uart.answer("z");
  queue(pageWrite);
  EXPECT_EQ(countLines("4 KLV-Command execution command CPageWrite failed. First character:x"), 1U);
  EXPECT_EQ(countLines("4 KLV-Command execution command CPageWrite failed. First character:y"), 1U);
  EXPECT_EQ(countLines("2 KLV-Command execution command CPageWrite failed. First character:z"), 1U);
  clearLines();
  uart.respondWith([](const std::string&) { return std::string(); });
  queue(pageWrite);
  VirtualClock::advance(2000);
  EXPECT_EQ(countLines("4 KLV-Command execution:  Uart Timeout"), 2U);
  EXPECT_EQ(countLines("2 KLV-Command execution:  Uart Timeout"), 1U);
}

TEST_F(CommandRunner, AfterPrepareTerminateNothingRuns) {
  CTestCommand& a = command("a");
  vyxtest::CPhaseRecorder ending;
  onAsl([&] { runner->prepareTerminate(ending.token()); });
  EXPECT_EQ(ending.done.load(), 1);
  queue(a);
  EXPECT_TRUE(executed.entries().empty());
  EXPECT_TRUE(runner->isTerminationPrepared());
}

}  // namespace
}  // namespace command_runner_test
