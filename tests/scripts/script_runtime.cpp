#include "scripts/script_fixture.h"

namespace vyxtest {

bool hasLineWith(CLineCapture& lines, const std::string& text) {
  const std::vector<std::string> all = lines.lines();
  return std::any_of(all.begin(), all.end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

double variableOf(CMDI::CCmdExecuter& executer, const std::string& name) {
  CMDI::CVariableContext* variables = executer.getSession()->getVariableContext(false);
  double held = 0;
  if (variables == nullptr || !variables->getValue(name, held)) return std::nan("");
  return held;
}

void COutputLog::onMessage(CMDI::CMsgCMDOutput& message) {
  log.add(std::to_string(message.getSessionId()) + ":" + message.getText());
}

CCmdRecorder::CCmdRecorder(oxf::OMThread* thread) : thread_(thread) {}

oxf::OMThread* CCmdRecorder::getCallbackThread() { return thread_; }

void CCmdRecorder::onCmdFailed() { note("failed"); }

void CCmdRecorder::onCmdSuccessful() { note("successful"); }

std::vector<std::string> CCmdRecorder::outcomes() { return log_.entries(); }

ECmdOutcome CCmdRecorder::last() {
  const auto all = log_.entries();
  if (all.empty()) return eCmdRunning;
  return all.back().rfind("successful", 0) == 0 ? eCmdSucceeded : eCmdFailed;
}

void CCmdRecorder::mark() {
  marked_ = log_.entries().size();
  markedMs_ = oxf::VirtualClock::nowMs();
}

std::string CCmdRecorder::sinceMark() {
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

void CCmdRecorder::note(const char* what) {
  if (oxf::OMThread::getCurrentThread() != thread_) wrongThread_ = true;
  log_.add(std::string(what) + "@" + std::to_string(oxf::VirtualClock::nowMs()));
}

void CExecuterRecorder::onCmdExecuterFailed() { note("failed"); }

void CExecuterRecorder::onCmdExecuterSuccessful() { note("successful"); }

std::vector<std::string> CExecuterRecorder::outcomes() { return log_.entries(); }

void CExecuterRecorder::note(const char* what) {
  log_.add(std::string(what) + "@" + std::to_string(oxf::VirtualClock::nowMs()));
}

std::string outcomeSince(CExecuterRecorder& outcome, std::uint64_t beganMs) {
  const std::vector<std::string> outcomes = outcome.outcomes();
  if (outcomes.size() != 1) return "outcomes: " + std::to_string(outcomes.size());
  const std::string& o = outcomes.front();
  const std::size_t at = o.find('@');
  return o.substr(0, at) + "@" + std::to_string(std::stoull(o.substr(at + 1)) - beganMs);
}

ScriptRuntime::ScriptRuntime() = default;

ScriptRuntime::~ScriptRuntime() = default;

void ScriptRuntime::SetUp() {
  ChannelRuntime::SetUp();
  runner_ = &thread("SCRIPT", 15);
  session_ = std::make_unique<CMDI::CCmdSession>(sessionThread(), nullptr);
  recorder_.emplace(sessionThread());
}

void ScriptRuntime::TearDown() {
  oxf::VirtualClock::drain();
  // Commands go before their session.
  runner_->run([this] { commands_.clear(); });
  recorder_.reset();
  session_.reset();
  ChannelRuntime::TearDown();
}

void ScriptRuntime::abortOnSession(CMDI::ICmd& command) {
  runner_->run([&] { command.abort(); });
}

void ScriptRuntime::start(CMDI::ICmd& command) {
  runner_->run([&] {
    command.prepare(session_.get());
    command.initialize();
    command.execute(&*recorder_);
  });
}

ECmdOutcome ScriptRuntime::run(CMDI::ICmd& command) {
  start(command);
  return recorder_->last();
}

double ScriptRuntime::variable(const std::string& name) {
  CMDI::CVariableContext* variables = session_->getVariableContext(false);
  double value = 0;
  if (variables == nullptr || !variables->getValue(name, value)) return std::nan("");
  return value;
}

void ScriptRuntime::setVariable(const std::string& name, double value) {
  runner_->run([&] { session_->getVariableContext(true)->setValue(name, value); });
}

CMDI::CCmdExecuter* ScriptRuntime::loadExecuter(const std::string& script, CRunner* on) {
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

void ScriptRuntime::execute(CMDI::CCmdExecuter& executer, CMDI::CCmdExecuter::ICmdExecuterCB* callback,
                            bool deleteWhenDone) {
  const auto made = executerRunners_.find(&executer);
  CRunner& runner = made != executerRunners_.end() ? *made->second : *runner_;
  runner.run([&] { executer.execute(callback, deleteWhenDone); });
}

void ScriptRuntime::terminate(CMDI::CCmdExecuter& executer) {
  executer.terminate();
  oxf::VirtualClock::drain();
}

ScriptRuns::ScriptRuns() = default;

ScriptRuns::~ScriptRuns() = default;

void ScriptRuns::SetUp() {
  ScriptRuntime::SetUp();
  lines_.emplace();
}

void ScriptRuns::TearDown() {
  for (CMDI::CCmdExecuter* executer : executers_) executer->terminate();
  oxf::VirtualClock::drain();
  lines_.reset();
  ScriptRuntime::TearDown();
}

CMDI::CCmdExecuter& ScriptRuns::start(const std::string& text, CExecuterRecorder& outcome, CRunner* on) {
  CMDI::CCmdExecuter* executer = loadExecuter(text, on);
  executers_.push_back(executer);
  execute(*executer, &outcome);
  return *executer;
}

bool ScriptRuns::traced(const std::string& text) { return hasLineWith(*lines_, text); }

std::string script(const std::string& elements, int count) {
  return "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"" + std::to_string(count) + "\">" +
         elements + "</Commands></CCmdComposite></OBJECT>";
}

std::string element(const CXmlCommand& command) {
  return "<Element TYPE=\"" + command.type + "\">" + command.body + "</Element>";
}

std::string nested(const char* name, const CXmlCommand& command) {
  return std::string("<") + name + " TYPE=\"" + command.type + "\">" + command.body + "</" + name + ">";
}

std::string value(const char* name, const std::string& text, const std::string& alias) {
  const std::string bound = alias.empty() ? "" : " alias=\"" + alias + "\"";
  return std::string("<") + name + bound + ">" + text + "</" + name + ">";
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

CXmlCommand sequence(const std::vector<CXmlCommand>& commands) {
  std::string list;
  for (const CXmlCommand& c : commands) list += element(c);
  return {"CCmdComposite", "<Commands SIZE=\"" + std::to_string(commands.size()) + "\">" + list + "</Commands>"};
}

std::string script(const std::vector<CXmlCommand>& commands) {
  std::string list;
  for (const CXmlCommand& c : commands) list += element(c);
  return script(list, static_cast<int>(commands.size()));
}

CXmlCommand setVariable(const std::string& name, const std::string& number) {
  return {"CCmdSetVariable", value("Name", quoted(name)) + value("Value", number)};
}

CXmlCommand wait(const std::string& milliseconds) { return {"CCmdWait", value("TimeoutMs", milliseconds)}; }

CXmlCommand parallel(const CXmlCommand& first, const CXmlCommand& second) {
  return {"CCmdParallel", nested("Command1", first) + nested("Command2", second)};
}

}  // namespace vyxtest
