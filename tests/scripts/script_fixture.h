// Test support for scripts: the runtime on virtual time with a working
// thread for the sessions, a callback that notes every outcome with the
// virtual time it arrived at, and helpers that run a command or a script on
// that thread and let virtual time pass.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
inline bool hasLineWith(CLineCapture& lines, const std::string& text) {
  const std::vector<std::string> all = lines.lines();
  return std::any_of(all.begin(), all.end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// A variable of the executer's session, or NaN when there is none.
inline double variableOf(CMDI::CCmdExecuter& executer, const std::string& name) {
  CMDI::CVariableContext* variables = executer.getSession()->getVariableContext(false);
  double held = 0;
  if (variables == nullptr || !variables->getValue(name, held)) return std::nan("");
  return held;
}

// Notes every script output line as "<session id>:<text>".
class COutputLog final : public CMDI::CMsgCMDOutput::CMsgCMDOutputReceiver {
 public:
  void onMessage(CMDI::CMsgCMDOutput& message) override {
    log.add(std::to_string(message.getSessionId()) + ":" + message.getText());
  }
  CStringLog log;
};

// What a command or a script ended with, as tests ask for it.
enum ECmdOutcome { eCmdRunning, eCmdSucceeded, eCmdFailed };

// A command's callback on a chosen thread: notes "successful@<ms>" or
// "failed@<ms>" for every outcome, and on which thread it came.
class CCmdRecorder final : public CMDI::ICmdCB {
 public:
  explicit CCmdRecorder(oxf::OMThread* thread) : thread_(thread) {}
  oxf::OMThread* getCallbackThread() override { return thread_; }
  void onCmdFailed() override { note("failed"); }
  void onCmdSuccessful() override { note("successful"); }

  std::vector<std::string> outcomes() { return log_.entries(); }
  ECmdOutcome last() {
    const auto all = log_.entries();
    if (all.empty()) return eCmdRunning;
    return all.back().rfind("successful", 0) == 0 ? eCmdSucceeded : eCmdFailed;
  }
  bool calledOnItsThread() const { return !wrongThread_; }
  // Marks the start of a run, for `sinceMark`.
  void mark() {
    marked_ = log_.entries().size();
    markedMs_ = oxf::VirtualClock::nowMs();
  }
  // "running", or "successful@<ms>" / "failed@<ms>" since the mark; more
  // than one outcome shows them all.
  std::string sinceMark() {
    const std::vector<std::string> all = log_.entries();
    if (all.size() == marked_) return "running";
    std::string out;
    for (std::size_t i = marked_; i < all.size(); ++i) {
      const std::size_t at = all[i].find('@');
      out += (out.empty() ? "" : ", ") + all[i].substr(0, at + 1) +
             std::to_string(std::stoull(all[i].substr(at + 1)) - markedMs_);
    }
    return out;
  }

 private:
  void note(const char* what) {
    if (oxf::OMThread::getCurrentThread() != thread_) wrongThread_ = true;
    log_.add(std::string(what) + "@" + std::to_string(oxf::VirtualClock::nowMs()));
  }

  oxf::OMThread* thread_;
  CStringLog log_;
  bool wrongThread_ = false;
  std::size_t marked_ = 0;
  std::uint64_t markedMs_ = 0;
};

// An executer's callback that notes "successful@<ms>" or "failed@<ms>".
class CExecuterRecorder final : public CMDI::CCmdExecuter::ICmdExecuterCB {
 public:
  void onCmdExecuterFailed() override { note("failed"); }
  void onCmdExecuterSuccessful() override { note("successful"); }
  std::vector<std::string> outcomes() { return log_.entries(); }

 private:
  void note(const char* what) {
    log_.add(std::string(what) + "@" + std::to_string(oxf::VirtualClock::nowMs()));
  }
  CStringLog log_;
};

// The one outcome a script ended with, timed from `beganMs`:
// "successful@<ms>" or "failed@<ms>"; "outcomes: <n>" when it did not end
// exactly once.
inline std::string outcomeSince(CExecuterRecorder& outcome, std::uint64_t beganMs) {
  const std::vector<std::string> outcomes = outcome.outcomes();
  if (outcomes.size() != 1) return "outcomes: " + std::to_string(outcomes.size());
  const std::string& o = outcomes.front();
  const std::size_t at = o.find('@');
  return o.substr(0, at) + "@" + std::to_string(std::stoull(o.substr(at + 1)) - beganMs);
}

class ScriptRuntime : public ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    runner_ = &thread("SCRIPT", 15);
    session_ = std::make_unique<CMDI::CCmdSession>(sessionThread(), nullptr);
    recorder_.emplace(sessionThread());
  }
  void TearDown() override {
    oxf::VirtualClock::drain();
    // Commands go before their session.
    runner_->run([this] { commands_.clear(); });
    recorder_.reset();
    session_.reset();
    ChannelRuntime::TearDown();
  }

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
  void abortOnSession(CMDI::ICmd& command) {
    runner_->run([&] { command.abort(); });
  }

  // Prepares, initializes and starts the command on the session's thread
  // with the recorder as its callback, and lets the process come to rest.
  void start(CMDI::ICmd& command) {
    runner_->run([&] {
      command.prepare(session_.get());
      command.initialize();
      command.execute(&*recorder_);
    });
  }
  // Starts the command and answers what it ended with once the process is
  // at rest (eCmdRunning when it has not ended).
  ECmdOutcome run(CMDI::ICmd& command) {
    start(command);
    return recorder_->last();
  }
  // A session variable, or NaN when there is none.
  double variable(const std::string& name) {
    CMDI::CVariableContext* variables = session_->getVariableContext(false);
    double value = 0;
    if (variables == nullptr || !variables->getValue(name, value)) return std::nan("");
    return value;
  }
  // Sets a variable on the session's thread.
  void setVariable(const std::string& name, double value) {
    runner_->run([&] { session_->getVariableContext(true)->setValue(name, value); });
  }

  // An executer made on the session's thread (or the runner's) with the
  // script loaded from the text; null (with a test failure) when it did not
  // load.
  CMDI::CCmdExecuter* loadExecuter(const std::string& script, CRunner* on = nullptr) {
    CRunner& runner = on != nullptr ? *on : *runner_;
    CMDI::CCmdExecuter* executer = nullptr;
    bool loaded = false;
    runner.run([&] {
      executer = new CMDI::CCmdExecuter();
      loaded = executer->loadScriptString(script);
    });
    EXPECT_TRUE(loaded) << script;
    executerRunners_[executer] = &runner;
    return executer;
  }
  // Executes the loaded executer on its thread with the callback.
  void execute(CMDI::CCmdExecuter& executer, CMDI::CCmdExecuter::ICmdExecuterCB* callback,
               bool deleteWhenDone = false) {
    const auto made = executerRunners_.find(&executer);
    CRunner& runner = made != executerRunners_.end() ? *made->second : *runner_;
    runner.run([&] { executer.execute(callback, deleteWhenDone); });
  }
  // Ends the executer and lets it go.
  void terminate(CMDI::CCmdExecuter& executer) {
    executer.terminate();
    oxf::VirtualClock::drain();
  }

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
  void SetUp() override {
    ScriptRuntime::SetUp();
    lines_.emplace();
  }
  void TearDown() override {
    for (CMDI::CCmdExecuter* executer : executers_) executer->terminate();
    oxf::VirtualClock::drain();
    lines_.reset();
    ScriptRuntime::TearDown();
  }

  // Loads the script into a new executer (on the runner's thread, else the
  // session's) and starts it.
  CMDI::CCmdExecuter& start(const std::string& text, CExecuterRecorder& outcome,
                            CRunner* on = nullptr) {
    CMDI::CCmdExecuter* executer = loadExecuter(text, on);
    executers_.push_back(executer);
    execute(*executer, &outcome);
    return *executer;
  }
  // Whether a captured line holds the text.
  bool traced(const std::string& text) { return hasLineWith(*lines_, text); }

  std::optional<CLineCapture> lines_;
  // Terminated at the end of the test.
  std::vector<CMDI::CCmdExecuter*> executers_;
};

// The XML text of a script whose root composite holds the given elements.
inline std::string script(const std::string& elements, int count) {
  return "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"" + std::to_string(count) +
         "\">" + elements + "</Commands></CCmdComposite></OBJECT>";
}

// Script texts built from commands: a command is its class and the XML of
// its attributes, placed as a list element or as a named nested command.
struct CXmlCommand {
  std::string type;
  std::string body;
};
inline std::string element(const CXmlCommand& command) {
  return "<Element TYPE=\"" + command.type + "\">" + command.body + "</Element>";
}
inline std::string nested(const char* name, const CXmlCommand& command) {
  return std::string("<") + name + " TYPE=\"" + command.type + "\">" + command.body + "</" + name + ">";
}
// A simple attribute; alias binds it to the variable of that name.
inline std::string value(const char* name, const std::string& text, const std::string& alias = "") {
  const std::string bound = alias.empty() ? "" : " alias=\"" + alias + "\"";
  return std::string("<") + name + bound + ">" + text + "</" + name + ">";
}
inline std::string quoted(const std::string& text) { return "\"" + text + "\""; }
inline CXmlCommand sequence(const std::vector<CXmlCommand>& commands) {
  std::string list;
  for (const CXmlCommand& c : commands) list += element(c);
  return {"CCmdComposite", "<Commands SIZE=\"" + std::to_string(commands.size()) + "\">" + list + "</Commands>"};
}
// The whole script text of a sequence.
inline std::string script(const std::vector<CXmlCommand>& commands) {
  std::string list;
  for (const CXmlCommand& c : commands) list += element(c);
  return script(list, static_cast<int>(commands.size()));
}
inline CXmlCommand setVariable(const std::string& name, const std::string& number) {
  return {"CCmdSetVariable", value("Name", quoted(name)) + value("Value", number)};
}
inline CXmlCommand wait(const std::string& milliseconds) {
  return {"CCmdWait", value("TimeoutMs", milliseconds)};
}
inline CXmlCommand parallel(const CXmlCommand& first, const CXmlCommand& second) {
  return {"CCmdParallel", nested("Command1", first) + nested("Command2", second)};
}

}  // namespace vyxtest
