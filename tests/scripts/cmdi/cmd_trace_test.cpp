// The trace, output and log commands: trace lines of the session, output
// lines of the script, and the session's log line written to a log file.
#include "scripts/cmdi/cmd_trace.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/oxf/event_flag.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/cmdi/cmdi_trace.h"
#include "scripts/script_fixture.h"
#include "support/data_root.h"
#include "support/host_double.h"
#include "system/tcs/tcs_messages.h"
#include "system/tcs/trace_control_mgr.h"

namespace cmd_trace_test {
namespace {

using vyxtest::CXmlCommand;
using vyxtest::quoted;
using vyxtest::value;
using Lines = std::vector<std::string>;

CXmlCommand trace(const std::string& level, const std::string& text) {
  return {"CCmdTrace", value("Level", quoted(level)) + value("Text", quoted(text))};
}
// The level and both surrounding texts are fixed, so a variable holding 600 must give "speed is
// 600 mm/s" in the tests below.
CXmlCommand traceVariable(const std::string& variable) {
  return {"CCmdTraceVariable", value("Level", quoted("Info")) + value("Text", quoted("speed is")) +
                                   value("Variable", quoted(variable)) +
                                   value("TextAfter", quoted("mm/s"))};
}
// The names travel as one blank-separated string, which the command splits itself. The file name
// has no effect on what the tests expect.
CXmlCommand traceVariables(const std::string& names) {
  return {"CCmdTraceVariables", value("Level", quoted("Info")) + value("FileName", quoted("unused")) +
                                    value("Variables", quoted(names))};
}
// "NewLine" left out when not given.
CXmlCommand logVariables(const std::string& file, const std::string& names,
                         const std::string& newLine = "") {
  // Without the attribute the command ends the log line, just as with "1"; "0" keeps the line open
  // for a later command.
  return {"CCmdLogVariables", value("FileName", quoted(file)) + value("Variables", quoted(names)) +
                                  (newLine.empty() ? "" : value("NewLine", newLine))};
}

// Notes "<session>:<text>" for every output line.
using vyxtest::COutputLog;

// Runs scripts with an output log that lives on its own UI thread, and ties each output line to
// the session that sent it.
class TraceCommands : public vyxtest::ScriptRuns {
 protected:
  // LogCommands inherits this, so the registration runs for that suite as well.
  static void SetUpTestSuite() { CMDI::registerCommands(); }
  void SetUp() override {
    ScriptRuns::SetUp();
    MSGI::startMessageDelivery();
    ui_ = &thread("UI", 15);
    // The log is made inside run() so that it belongs to the UI thread. TearDown destroys it on
    // the same thread, while that thread still exists.
    ui_->run([this] { output_ = std::make_unique<COutputLog>(); });
    // At this level Info traces pass, which the tests need in order to see them. TearDown resets
    // the level because the trace source outlives the test.
    CMDI::getTraceSource().setLevel(TCSI::eTraceInfo);
  }
  void TearDown() override {
    CMDI::getTraceSource().resetLevel();
    ui_->run([this] { output_.reset(); });
    ScriptRuns::TearDown();
  }

  // Runs the script; answers its outcome ("successful", "failed" or
  // "running") and the output lines of its session (without the session id).
  std::string runScript(const std::vector<CXmlCommand>& commands, Lines& output) {
    // Output lines are appended, so a caller can pass the same vector through several runs and
    // check them together.
    vyxtest::CExecuterRecorder outcome;
    CMDI::CCmdExecuter& executer = start(vyxtest::script(commands), outcome);
    // With session id 12 the line "12:hello" is checked for the prefix "12:" and handed on as
    // "hello".
    const std::string prefix = std::to_string(executer.getSession()->getSessionId()) + ":";
    for (const std::string& line : output_->log.take()) {
      // rfind with position 0 matches only at the start of the line, so this is a plain
      // starts-with test.
      EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
      output.push_back(line.substr(prefix.size()));
    }
    // No recorded outcome means that the script is still waiting in one of its commands.
    if (outcome.outcomes().empty()) return "running";
    const std::string last = outcome.outcomes().back();
    // An outcome reads like "successful@0", with the virtual time after the '@'. The callers here
    // care about the word alone.
    return last.substr(0, last.find('@'));
  }

  vyxtest::CRunner* ui_ = nullptr;
  std::unique_ptr<COutputLog> output_;
};

// An empty or unknown level falls back to Info. The trace level filters trace lines but has no
// influence on the output lines.
TEST_F(TraceCommands, TheLevelNamesItsTraceLevelAndTheOutputIsSentAtAnyLevel) {
  struct Case {
    const char* level;
    const char* line;
  };
  constexpr std::array<Case, 5> cases{{
      {"Info", "CMDI/Info/Default> CCmdTrace: hello"},
      {"Warning", "CMDI/Warning/Default> CCmdTrace: hello"},
      {"Error", "CMDI/Error/Default> CCmdTrace: hello"},
      {"", "CMDI/Info/Default> CCmdTrace: hello"},
      {"Debug", "CMDI/Info/Default> CCmdTrace: hello"},
  }};
  for (const Case& c : cases) {
    // A fresh capture for each case. The cases "" and "Debug" expect the same line as "Info" and
    // would otherwise be satisfied by the line of that earlier case.
    lines_.emplace();
    Lines output;
    EXPECT_EQ(runScript({trace(c.level, "hello")}, output), "successful") << c.level;
    EXPECT_TRUE(lines_->has(c.line)) << c.level;
    EXPECT_EQ(output, Lines{"hello"}) << c.level;
  }
  // Above Info now, so the trace line is held back while the output line still arrives.
  CMDI::getTraceSource().setLevel(TCSI::eTraceError);
  lines_.emplace();
  Lines output;
  runScript({trace("Info", "quiet")}, output);
  EXPECT_FALSE(traced("quiet"));
  EXPECT_EQ(output, Lines{"quiet"});
}

TEST_F(TraceCommands, AVariableIsShownAsAWholeNumberOrWithTwoDecimalsOfItsFloat) {
  struct Case {
    double value;
    const char* line;
  };
  // 0.045 shows the step through float: as a double it lies just below 0.045 and would print 0.04,
  // as a float just above it and prints 0.05. The float nearest to 1e12 is 999999995904, and
  // although that is whole it keeps its decimals, so the short form does not cover numbers of that
  // size.
  constexpr std::array<Case, 5> cases{{
      {600, "speed is 600 mm/s"},
      {0.045, "speed is 0.05 mm/s"},
      {-3, "speed is -3 mm/s"},
      {2.5, "speed is 2.50 mm/s"},
      {1e12, "speed is 999999995904.00 mm/s"},
  }};
  for (const Case& c : cases) {
    EXPECT_EQ(CMDI::CCmdTraceVariable::formatLine("speed is", c.value, "mm/s"), c.line) << c.value;
  }
  // The same format once more, now through a whole script, where output and trace must carry the
  // same text.
  Lines output;
  EXPECT_EQ(runScript({vyxtest::setVariable("v", "600"), traceVariable("v")}, output), "successful");
  EXPECT_EQ(output, Lines{"speed is 600 mm/s"});
  EXPECT_TRUE(traced("CMDI/Info/Default> CCmdTraceVariable: speed is 600 mm/s"));
}

// The first and third runs have no variable context at all, since no CCmdSetVariable came before.
// The second has a context that holds only "w". One vector collects the output of all three runs
// and must stay empty.
TEST_F(TraceCommands, AMissingVariableOrContextFailsWithoutOutput) {
  Lines output;
  EXPECT_EQ(runScript({traceVariable("v")}, output), "failed");
  EXPECT_EQ(runScript({vyxtest::setVariable("w", "1"), traceVariable("v")}, output), "failed");
  EXPECT_EQ(runScript({traceVariables("a b")}, output), "failed");
  EXPECT_TRUE(output.empty());
  EXPECT_TRUE(traced("CMDI/Error/Default> CCmdTraceVariable: Context contains no variable: v"));
  EXPECT_TRUE(traced("CMDI/Error/Default> CCmdTraceVariables: error context"));
}

// Once a context exists, an unknown name is no failure here, unlike with CCmdTraceVariable. Each
// entry is followed by a blank, so the line ends with one too: 2 becomes "2.0000 " and "nope"
// becomes "nope ".
TEST_F(TraceCommands, VariablesShowFourDecimalsAndMissingNamesStandForThemselves) {
  Lines output;
  EXPECT_EQ(runScript({vyxtest::setVariable("a", "2"), vyxtest::setVariable("b", "-0.125"),
                       traceVariables("  a   nope b ")},
                      output),
            "successful");
  EXPECT_EQ(output, Lines{"2.0000 nope -0.1250 "});
}

TEST(VariableNames, BlanksSeparateLikeOneAndAnEmptyTextIsOneEmptyName) {
  struct Case {
    const char* text;
    Lines names;
  };
  // Leading, trailing and repeated blanks add no empty names, so a text of blanks gives an empty
  // list. The empty text is the exception and gives a list with one empty name.
  const std::array<Case, 5> cases{{
      {"a b", {"a", "b"}},
      {"  a   b  ", {"a", "b"}},
      {"single", {"single"}},
      {"   ", {}},
      {"", {""}},
  }};
  for (const Case& c : cases) EXPECT_EQ(CMDI::splitVariableNames(c.text), c.names) << c.text;
}

// --- log lines ---

class EnableSender final : public TCS::CMsgTCSEnableLogToFile::CMsgTCSEnableLogToFileSender {};
class WriteSender final : public TCS::CMsgTCSWriteLogToFile::CMsgTCSWriteLogToFileSender {};

// The trace control with its log-to-file output, over a data root of its
// own; the host link has no host.
class LogCommands : public TraceCommands {
 protected:
  // The trace control is running before the senders are made, and the senders exist before
  // enable() uses them, so each test starts with the log output on.
  void SetUp() override {
    TraceCommands::SetUp();
    root_.emplace();
    std::filesystem::create_directories(root_->file("logs"));
    host_ = std::make_unique<vyxtest::CHostDouble>();
    // Owned by this fixture through a plain pointer and deleted in TearDown.
    traceControl_ = new TCS::CTraceControlMGR();
    traceControl_->registerWithThreadManager();
    traceControl_->create();
    oxf::VirtualClock::advance(2010);  // no host: lines are printed
    enabler_ = makeOn<EnableSender>(*ui_);
    writer_ = makeOn<WriteSender>(*ui_);
    enable(true);
  }
  // Takes things down against their dependencies: messages under way are delivered first, then
  // senders and scripts go, then the trace control, and the data root it writes to goes last.
  void TearDown() override {
    oxf::VirtualClock::drain();
    // The senders were made on the UI thread and are destroyed there, before the base class tears
    // the thread down.
    ui_->run([this] {
      enabler_.reset();
      writer_.reset();
    });
    for (CMDI::CCmdExecuter* executer : executers_) executer->terminate();
    executers_.clear();
    // Whatever the terminated scripts still sent is handled here, while the trace control exists
    // to take it.
    oxf::VirtualClock::drain();
    delete traceControl_;
    host_.reset();
    TraceCommands::TearDown();
    root_.reset();
  }

  // Returns after the message has been handled, so a script started next already meets the new
  // setting.
  void enable(bool on) {
    ui_->run([&] { enabler_->send(on); });
    oxf::VirtualClock::drain();
  }
  // The log file as the trace control writes it on request.
  std::string logFile(const std::string& name) {
    // Nothing reaches the file before this request, so the file is read after the drain. The tests
    // take an empty answer to mean that no line was logged under that name.
    ui_->run([&] { writer_->send("logs", name); });
    oxf::VirtualClock::drain();
    return root_->read("logs/" + name);
  }

  std::optional<vyxtest::CDataRoot> root_;
  std::unique_ptr<vyxtest::CHostDouble> host_;
  TCS::CTraceControlMGR* traceControl_ = nullptr;
  std::unique_ptr<EnableSender> enabler_;
  std::unique_ptr<WriteSender> writer_;
};

// Each value is followed by a comma and a blank: 3 gives "3, " and 2.5 gives "2.50, ". A missing
// name is written as itself with one more blank, hence the two blanks before the line end.
TEST_F(LogCommands, ALineHoldsWholeNumbersTwoDecimalsAndMissingNamesEndedByCrLf) {
  Lines output;
  EXPECT_EQ(runScript({vyxtest::setVariable("a", "3"), vyxtest::setVariable("b", "2.5"),
                       logVariables("run.log", "a b nope", "1")},
                      output),
            "successful");
  EXPECT_EQ(logFile("run.log"), "3, 2.50, nope,  \r\n");
  EXPECT_TRUE(output.empty()) << "log lines are no output";
}

// The open line belongs to the session and not to a file. "1, " and "2, " wait until the third
// command adds "1, 2, " and ends the line, and the whole of it goes to third.log. The names given
// by the first two commands have no effect.
TEST_F(LogCommands, ValuesCollectUntilACommandEndsTheLineInItsOwnFile) {
  Lines output;
  EXPECT_EQ(runScript({vyxtest::setVariable("a", "1"), vyxtest::setVariable("b", "2"),
                       logVariables("first.log", "a", "0"), logVariables("second.log", "b", "0"),
                       logVariables("third.log", "a b")},
                      output),
            "successful");
  EXPECT_EQ(logFile("third.log"), "1, 2, 1, 2, \r\n");
  EXPECT_EQ(logFile("first.log"), "");
  EXPECT_EQ(logFile("second.log"), "");
}

TEST_F(LogCommands, ALineNeverEndedIsNotWritten) {
  Lines output;
  EXPECT_EQ(runScript({vyxtest::setVariable("a", "1"), logVariables("open.log", "a", "0")}, output),
            "successful");
  // Ending the session does not complete its open line. The list is cleared so that TearDown does
  // not terminate the same executers again.
  for (CMDI::CCmdExecuter* executer : executers_) executer->terminate();
  executers_.clear();
  oxf::VirtualClock::drain();
  EXPECT_EQ(logFile("open.log"), "");
}

// A script need not know whether logging is on: the command succeeds either way. After switching
// on again, the file holds just the value of the second script.
TEST_F(LogCommands, WithTheLogOutputOffNothingIsCollectedAndTheCommandSucceeds) {
  enable(false);
  Lines output;
  EXPECT_EQ(runScript({vyxtest::setVariable("a", "1"), logVariables("off.log", "a", "0")}, output),
            "successful");
  enable(true);
  EXPECT_EQ(runScript({vyxtest::setVariable("a", "2"), logVariables("off.log", "a")}, output),
            "successful");
  EXPECT_EQ(logFile("off.log"), "2, \r\n");
}

// The missing context is what fails here. With a context, an unknown name would merely be written
// as itself.
TEST_F(LogCommands, WithoutVariablesTheCommandFails) {
  Lines output;
  EXPECT_EQ(runScript({logVariables("none.log", "a")}, output), "failed");
  EXPECT_TRUE(traced("CCmdLogVariables: error context"));
}

// The log output takes a line's name long after the command has gone when
// its thread is busy.
TEST_F(LogCommands, ALineTakenAfterItsScriptHasGoneKeepsItsFileName) {
  vyxtest::CRunner onTraceThread(traceControl_->getController()->getReactiveThread());
  oxf::OMOSEventFlag gate;
  // Holds the trace thread inside this job until the gate is signalled. It has to be posted, as
  // waiting for the job to finish would block the test before it reaches the signal.
  onTraceThread.post([&gate] { gate.wait(); });
  oxf::VirtualClock::drain();
  Lines output;
  const std::string name = std::string("late") + ".log";
  EXPECT_EQ(runScript({vyxtest::setVariable("a", "7"), logVariables(name, "a")}, output),
            "successful");
  // The script and its commands end while the log line still waits for the blocked thread, so the
  // line must carry its own file name.
  for (CMDI::CCmdExecuter* executer : executers_) executer->terminate();
  executers_.clear();
  oxf::VirtualClock::drain();
  // From here the trace thread can take the waiting line, and logFile() finds it under the right
  // name.
  gate.signal();
  oxf::VirtualClock::drain();
  EXPECT_EQ(logFile("late.log"), "7, \r\n");
}

TEST_F(LogCommands, ALogFileOutsideTheDataRootIsNotWritten) {
  // "logs/../../escaped.log" leaves first the logs directory and then the root, which leads to the
  // root's parent.
  const std::filesystem::path outside =
      std::filesystem::path(root_->path()).parent_path() / "escaped.log";
  // Clears a leftover of an earlier run, which would make the existence check below fail. A file
  // that is not there is no error for remove().
  std::filesystem::remove(outside);
  Lines output;
  EXPECT_EQ(runScript({vyxtest::setVariable("a", "1"), logVariables("../../escaped.log", "a")}, output),
            "successful");
  // The script has succeeded all the same. The refusal shows in the trace and in the absence of
  // the file.
  EXPECT_EQ(logFile("../../escaped.log"), "");
  EXPECT_FALSE(std::filesystem::exists(outside));
  EXPECT_TRUE(traced("Failed to create LogFile: logs/../../escaped.log"));
}

}  // namespace
}  // namespace cmd_trace_test
