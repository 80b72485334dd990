// Test support for scripts: the runtime on virtual time with a working
// thread for the sessions, a callback that notes every outcome with the
// virtual time it arrived at, and helpers that run a command or a script on
// that thread and let virtual time pass. The members are compiled once, in
// script_runtime.cpp (the test-support library vyx_test_runtime).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "platform/oxf/virtual_clock.h"
#include "scripts/cmdi/cmd.h"
#include "scripts/cmdi/cmd_executer.h"
#include "scripts/cmdi/cmd_output.h"
#include "scripts/cmdi/cmd_session.h"
#include "support/string_log.h"
#include "support/system_runtime.h"

namespace vyxtest {

// Whether one of the captured lines holds the text anywhere.
bool hasLineWith(CLineCapture& lines, const std::string& text);

// A variable of the executer's session, or NaN when there is none.
double variableOf(CMDI::CCmdExecuter& executer, const std::string& name);

// Notes every script output line as "<session id>:<text>".
class COutputLog final : public CMDI::CMsgCMDOutput::CMsgCMDOutputReceiver {
 public:
  void onMessage(CMDI::CMsgCMDOutput& message) override;
  CStringLog log;
};

// What a command or a script ended with, as tests ask for it.
enum ECmdOutcome { eCmdRunning, eCmdSucceeded, eCmdFailed };

// A command's callback on a chosen thread: notes "successful@<ms>" or
// "failed@<ms>" for every outcome, and on which thread it came.
class CCmdRecorder final : public CMDI::ICmdCB {
 public:
  explicit CCmdRecorder(oxf::OMThread* thread);
  oxf::OMThread* getCallbackThread() override;
  void onCmdFailed() override;
  void onCmdSuccessful() override;

  std::vector<std::string> outcomes();
  ECmdOutcome last();
  bool calledOnItsThread() const { return !wrongThread_; }
  // Marks the start of a run, for `sinceMark`.
  void mark();
  // "running", or "successful@<ms>" / "failed@<ms>" since the mark; more
  // than one outcome shows them all.
  std::string sinceMark();

 private:
  void note(const char* what);

  oxf::OMThread* thread_;
  CStringLog log_;
  bool wrongThread_ = false;
  std::size_t marked_ = 0;
  std::uint64_t markedMs_ = 0;
};

// An executer's callback that notes "successful@<ms>" or "failed@<ms>".
class CExecuterRecorder final : public CMDI::CCmdExecuter::ICmdExecuterCB {
 public:
  void onCmdExecuterFailed() override;
  void onCmdExecuterSuccessful() override;
  std::vector<std::string> outcomes();

 private:
  void note(const char* what);
  CStringLog log_;
};

// The one outcome a script ended with, timed from `beganMs`:
// "successful@<ms>" or "failed@<ms>"; "outcomes: <n>" when it did not end
// exactly once.
std::string outcomeSince(CExecuterRecorder& outcome, std::uint64_t beganMs);

class ScriptRuntime : public ChannelRuntime {
 protected:
  ScriptRuntime();
  ~ScriptRuntime() override;
  void SetUp() override;
  void TearDown() override;

  oxf::OMThread* sessionThread() { return runner_->getReactiveThread(); }
  CRunner& sessionRunner() { return *runner_; }
  CMDI::CCmdSession& session() { return *session_; }
  CCmdRecorder& recorder() { return *recorder_; }

  // Keeps the command until the end of the test (it is deleted on the
  // session's thread before the session goes).
  template <class T>
  T& keep(T* command) {
    commands_.emplace_back(command);
    return *command;
  }

  // Made on the session's thread (for commands with a timer of their own,
  // which belongs to the thread that makes it) and kept like `keep`.
  template <class T, class... Args>
  T& makeOnSession(Args... args) {
    T* made = nullptr;
    runner_->run([&] { made = new T(args...); });
    return keep(made);
  }
  // Aborts the command on the session's thread.
  void abortOnSession(CMDI::ICmd& command);

  // Prepares, initializes and starts the command on the session's thread
  // with the recorder as its callback, and lets the process come to rest.
  void start(CMDI::ICmd& command);
  // Starts the command and answers what it ended with once the process is
  // at rest (eCmdRunning when it has not ended).
  ECmdOutcome run(CMDI::ICmd& command);
  // A session variable, or NaN when there is none.
  double variable(const std::string& name);
  // Sets a variable on the session's thread.
  void setVariable(const std::string& name, double value);

  // An executer made on the session's thread (or the runner's) with the
  // script loaded from the text; null (with a test failure) when it did not
  // load.
  CMDI::CCmdExecuter* loadExecuter(const std::string& script, CRunner* on = nullptr);
  // Executes the loaded executer on its thread with the callback.
  void execute(CMDI::CCmdExecuter& executer, CMDI::CCmdExecuter::ICmdExecuterCB* callback,
               bool deleteWhenDone = false);
  // Ends the executer and lets it go.
  void terminate(CMDI::CCmdExecuter& executer);

 private:
  CRunner* runner_ = nullptr;
  std::unique_ptr<CMDI::CCmdSession> session_;
  std::optional<CCmdRecorder> recorder_;
  std::vector<std::unique_ptr<CMDI::ICmd>> commands_;
  std::map<CMDI::CCmdExecuter*, CRunner*> executerRunners_;
};

// Scripts run by executers that end with the test, with the trace lines of
// the process captured.
class ScriptRuns : public ScriptRuntime {
 protected:
  ScriptRuns();
  ~ScriptRuns() override;
  void SetUp() override;
  void TearDown() override;

  // Loads the script into a new executer (on the runner's thread, else the
  // session's) and starts it.
  CMDI::CCmdExecuter& start(const std::string& text, CExecuterRecorder& outcome,
                            CRunner* on = nullptr);
  // Whether a captured line holds the text.
  bool traced(const std::string& text);

  std::optional<CLineCapture> lines_;
  // Terminated at the end of the test.
  std::vector<CMDI::CCmdExecuter*> executers_;
};

// The XML text of a script whose root composite holds the given elements.
std::string script(const std::string& elements, int count);

// Script texts built from commands: a command is its class and the XML of
// its attributes, placed as a list element or as a named nested command.
struct CXmlCommand {
  std::string type;
  std::string body;
};
std::string element(const CXmlCommand& command);
std::string nested(const char* name, const CXmlCommand& command);
// A simple attribute; alias binds it to the variable of that name.
std::string value(const char* name, const std::string& text, const std::string& alias = "");
std::string quoted(const std::string& text);
CXmlCommand sequence(const std::vector<CXmlCommand>& commands);
// The whole script text of a sequence.
std::string script(const std::vector<CXmlCommand>& commands);
CXmlCommand setVariable(const std::string& name, const std::string& number);
CXmlCommand wait(const std::string& milliseconds);
CXmlCommand parallel(const CXmlCommand& first, const CXmlCommand& second);

}  // namespace vyxtest
