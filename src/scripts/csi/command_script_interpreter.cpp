#include "scripts/csi/command_script_interpreter.h"

#include <cstring>
#include <string_view>

#include "core/helpers/helpers.h"
#include "core/helpers/number_text.h"
#include "scripts/csi/csi_events.h"
#include "scripts/csi/csi_trace.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/xml_stream.h"
#include "system/tcsi/assertion.h"

namespace CSI {
namespace {

constexpr const char* kInterpreterSource = "csi/defaultconfig/ccommandscriptinterpreter";
constexpr const char* kAbortVariable = "$abort";

// Posts the event unless one of its kind is on its way (the flag is cleared
// by its handler before it takes the port's streams).
template <class TEvent>
void postOnce(CMDI::ACmdReactive& target, std::atomic<bool>& posted) {
  if (!posted.exchange(true)) target.post(new TEvent());
}

// The whole rest of a received stream.
std::string readAll(BTI::ITypedReader& reader) {
  std::string bytes(static_cast<std::size_t>(std::max(0, reader.getRemaining())), '\0');
  if (!bytes.empty()) {
    const std::int32_t got = reader.readRaw(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(std::max(0, got)));
  }
  return bytes;
}

// The length field: blanks, a decimal number, blanks; false for anything
// else.
bool readLength(std::string_view field, std::uint64_t& length) {
  const char* begin = field.data();
  const char* end = begin + field.size();
  std::size_t used = helpers::scanUnsigned(begin, end, UINT64_MAX, length);
  if (used == 0) return false;
  for (const char* rest = begin + used; rest < end; ++rest) {
    if (!helpers::isTextSpace(*rest)) return false;
  }
  // No sign: the scanner takes a "+", a length is written without one.
  return field.find('+') == std::string_view::npos;
}

}  // namespace

// --- result ---

void CCommandScriptInterpreter::CVariable::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<double> value("VariableValue", &value_);
  context.addSimple(value);
}

CCommandScriptInterpreter::CResult::CResult(bool successful,
                                            const std::map<std::string, double>* variables)
    : successful_(successful ? kSuccessful : kFailed) {
  if (variables == nullptr) return;
  for (const auto& [name, value] : *variables) variables_.emplace(name, new CVariable(value));
}

CCommandScriptInterpreter::CResult::~CResult() {
  for (auto& entry : variables_) delete entry.second;
}

void CCommandScriptInterpreter::CResult::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::string> successful("Successful", &successful_);
  context.addSimple(successful);
  SERI::CComplexMap<std::string, CVariable> variables("Variable", &variables_, this);
  context.addCollection(variables);
}

// --- interpreter ---

CCommandScriptInterpreter::CWorking::CWorking(CCommandScriptInterpreter& interpreter,
                                              oxf::OMOrState& parent)
    : OMLeafState("working", parent), interpreter_(interpreter) {}

void CCommandScriptInterpreter::CWorking::entry() { traceLine(TCSI::eTraceInfo, "CSI Running"); }

oxf::TakeEventStatus CCommandScriptInterpreter::CWorking::handle(oxf::OMEvent& ev) {
  CCommandScriptInterpreter& interpreter = interpreter_;
  switch (ev.getId()) {
    case evCSIOnStreamReceived_id:
      interpreter.processCommandStreams();
      return oxf::eEventConsumed;
    case evCSIOnStreamError_id:
      interpreter.errorPosted_.store(false);
      interpreter.abortScript();
      return oxf::eEventConsumed;
    case evCSIOnStreamSent_id:
      interpreter.sentPosted_.store(false);
      interpreter.lastResponse_.clear();
      return oxf::eEventConsumed;
    case evCSIdoPrepareTerminate_id:
      return interpreter.transition(interpreter.deinitialized_);
    default:
      return oxf::eEventNotConsumed;
  }
}

CCommandScriptInterpreter::CCommandScriptInterpreter(oxf::OMThread* thread)
    : ACmdReactive(thread) {
  TCSI::assertThat(thread != nullptr, kInterpreterSource);
  handler_ = std::make_unique<CScriptVariableHandler>(*this, thread);
}

CCommandScriptInterpreter::~CCommandScriptInterpreter() {
  port_.close();
  handler_.reset();
  // The executer ends itself on this thread; it calls nobody any more.
  if (executer_ != nullptr) executer_->terminate();
}

bool CCommandScriptInterpreter::resolveRelations() {
  const bool commands = port_.open(kPortNumber, this);
  const bool variables = handler_->resolveRelations();
  return commands && variables;
}

void CCommandScriptInterpreter::initialize(SYMI::TConfirmationTokenPtr token) {
  if (!startBehavior()) {
    token->confirmFatalError();
    return;
  }
  handler_->initialize(token);
}

void CCommandScriptInterpreter::prepareTerminate() { post(new evCSIdoPrepareTerminate()); }

void CCommandScriptInterpreter::onConnectionFailed() {
  postOnce<evCSIOnStreamError>(*this, errorPosted_);
}

void CCommandScriptInterpreter::onConnectionLost() {
  postOnce<evCSIOnStreamError>(*this, errorPosted_);
}

void CCommandScriptInterpreter::onReceived() {
  postOnce<evCSIOnStreamReceived>(*this, receivedPosted_);
}

void CCommandScriptInterpreter::onSent() { postOnce<evCSIOnStreamSent>(*this, sentPosted_); }

void CCommandScriptInterpreter::processCommandStreams() {
  receivedPosted_.store(false);
  for (SPDI::TReaderPtr stream = port_.take(); !stream.isNull(); stream = port_.take()) {
    processCommandStream(readAll(*stream));
  }
}

bool CCommandScriptInterpreter::parseCommand(std::string_view bytes, std::string& script,
                                             std::string& problem) {
  // Whatever comes before the start tag is skipped.
  const std::size_t start = bytes.find(kCommandStart);
  if (start == std::string_view::npos) {
    problem = "no command start \"" + std::string(kCommandStart) + "\" in a stream of " +
              std::to_string(bytes.size()) + " bytes";
    return false;
  }
  std::size_t at = start + std::strlen(kCommandStart);
  if (bytes.size() - at < kLengthWidth) {
    problem = "the command ends in its length field";
    return false;
  }
  const std::string_view field = bytes.substr(at, kLengthWidth);
  std::uint64_t length = 0;
  if (!readLength(field, length)) {
    problem = "the length field \"" + std::string(field) + "\" is no number";
    return false;
  }
  at += kLengthWidth;
  const std::size_t endLength = std::strlen(kCommandEnd);
  // Checked against what the stream holds before anything is taken from it.
  if (length > bytes.size() - at || bytes.size() - at - length < endLength) {
    problem = "the command announces " + std::to_string(length) + " bytes of script but holds " +
              std::to_string(bytes.size() - at) + " bytes with its end";
    return false;
  }
  const std::string_view text = bytes.substr(at, static_cast<std::size_t>(length));
  at += static_cast<std::size_t>(length);
  if (bytes.substr(at, endLength) != kCommandEnd) {
    problem = "no command end \"" + std::string(kCommandEnd) + "\" behind the announced " +
              std::to_string(length) + " bytes";
    return false;
  }
  // Blanks or line ends behind the script's last element are not its own.
  const std::size_t close = text.rfind("</OBJECT>");
  script = text.substr(0, close == std::string_view::npos ? text.size() : close + std::strlen("</OBJECT>"));
  return true;
}

void CCommandScriptInterpreter::processCommandStream(const std::string& stream) {
  std::string script;
  std::string problem;
  if (parseCommand(stream, script, problem)) {
    startOrAbortScript(script);
  } else {
    refuse(problem);
  }
}

void CCommandScriptInterpreter::startOrAbortScript(const std::string& script) {
  if (executer_ != nullptr) {
    executer_->setSessionVariable(kAbortVariable, 1);
    return;
  }
  auto* executer = new CMDI::CCmdExecuter(getReactiveThread());
  if (!executer->loadScriptString(script)) {
    executer->terminate();
    refuse("the script does not load");
    return;
  }
  executer_ = executer;
  executer_->execute(this, true);
}

void CCommandScriptInterpreter::abortScript() {
  if (executer_ != nullptr) executer_->setSessionVariable(kAbortVariable, 1);
}

void CCommandScriptInterpreter::onScriptFinished(bool successful) {
  const CMDI::CVariableContext* variables =
      executer_ != nullptr ? executer_->getSession()->getVariableContext(false) : nullptr;
  const std::string response =
      buildResponse(successful, variables != nullptr ? &variables->getVariables() : nullptr);
  // The executer ends itself after this call: a new command may start one.
  executer_ = nullptr;
  sendResponse(response);
}

void CCommandScriptInterpreter::refuse(const std::string& reason) {
  traceLine(TCSI::eTraceWarning, "Command not run: " + reason);
  sendResponse(buildResponse(false, nullptr));
}

void CCommandScriptInterpreter::sendResponse(const std::string& response) {
  lastResponse_ = response;
  const bool sent = port_.send([&response](BTI::ITypedWriter& writer) {
    writer.writeRaw(response.data(), static_cast<std::int32_t>(response.size()));
  });
  traceLine(TCSI::eTraceInfo, "CommandExecution Result:");
  traceLine(TCSI::eTraceInfo, response);
  if (!sent) traceLine(TCSI::eTraceWarning, "The response was not sent: port 2 is closed");
}

std::string CCommandScriptInterpreter::buildResponse(bool successful,
                                                     const std::map<std::string, double>* variables) {
  std::string text;
  {
    CResult result(successful, variables);
    SERI::CStringBufferWriter writer(text);
    SERI::CObj2XMLStreamer(&writer).doWriteObject(result);
  }
  return kResponseStart + helpers::padLeft(std::to_string(text.size()), ' ', kLengthWidth) + text +
         kResponseEnd;
}

// --- variable handler ---

CCommandScriptInterpreter::CScriptVariableHandler::CIdle::CIdle(CScriptVariableHandler& handler,
                                                                oxf::OMOrState& parent)
    : OMLeafState("Idle", parent), handler_(handler) {}

oxf::TakeEventStatus CCommandScriptInterpreter::CScriptVariableHandler::CIdle::handle(
    oxf::OMEvent& ev) {
  switch (ev.getId()) {
    case evCSIOnAbortStreamReceived_id:
      handler_.processVariableStreams();
      return oxf::eEventConsumed;
    case evCSIOnAbortStreamSent_id:
      handler_.sentPosted_.store(false);
      return oxf::eEventConsumed;
    case evCSIOnAbortStreamError_id:
      handler_.errorPosted_.store(false);
      return oxf::eEventConsumed;
    default:
      return oxf::eEventNotConsumed;
  }
}

CCommandScriptInterpreter::CScriptVariableHandler::CScriptVariableHandler(
    CCommandScriptInterpreter& interpreter, oxf::OMThread* thread)
    : ACmdReactive(thread), interpreter_(interpreter) {}

CCommandScriptInterpreter::CScriptVariableHandler::~CScriptVariableHandler() { port_.close(); }

void CCommandScriptInterpreter::CScriptVariableHandler::initialize(SYMI::TConfirmationTokenPtr token) {
  if (!startBehavior()) token->confirmFatalError();
}

void CCommandScriptInterpreter::CScriptVariableHandler::onConnectionFailed() {
  postOnce<evCSIOnAbortStreamError>(*this, errorPosted_);
}

void CCommandScriptInterpreter::CScriptVariableHandler::onReceived() {
  postOnce<evCSIOnAbortStreamReceived>(*this, receivedPosted_);
}

void CCommandScriptInterpreter::CScriptVariableHandler::onSent() {
  postOnce<evCSIOnAbortStreamSent>(*this, sentPosted_);
}

std::string CCommandScriptInterpreter::CScriptVariableHandler::formatVariable(const std::string& name,
                                                                              double value) {
  return name + " " + helpers::formatFixed(value, 6);
}

void CCommandScriptInterpreter::CScriptVariableHandler::processVariableStreams() {
  receivedPosted_.store(false);
  for (SPDI::TReaderPtr stream = port_.take(); !stream.isNull(); stream = port_.take()) {
    processVariableStream(*stream);
  }
}

void CCommandScriptInterpreter::CScriptVariableHandler::answer(
    std::initializer_list<std::string> texts) {
  for (const std::string& text : texts) {
    if (text.size() > SPDI::kMaxPortString) {
      traceLine(TCSI::eTraceWarning, "Variable answer too long for port 22: " +
                                         std::to_string(text.size()) + " bytes");
      return;
    }
  }
  port_.send([&texts](BTI::ITypedWriter& writer) {
    for (const std::string& text : texts) writer.writeString(text);
  });
}

CCommandScriptInterpreter::CScriptVariableHandler::CRequest
CCommandScriptInterpreter::CScriptVariableHandler::parseRequest(const std::string& text) {
  CRequest request;
  const std::size_t blank = text.find(' ');
  request.name = text.substr(0, blank);
  if (request.name == "?") {
    request.kind = CRequest::eAll;
    return request;
  }
  // Without a blank the whole text is the name and the value part.
  const std::string valuePart = blank == std::string::npos ? text : text.substr(blank + 1);
  if (valuePart == "?") {
    request.kind = CRequest::eQuery;
    return request;
  }
  request.kind = CRequest::eSet;
  // Not a number: 0.
  (void)helpers::scanDouble(valuePart.data(), valuePart.data() + valuePart.size(), request.value);
  return request;
}

void CCommandScriptInterpreter::CScriptVariableHandler::processVariableStream(
    BTI::ITypedReader& stream) {
  std::string text;
  stream.readString(text);
  if (!stream.isGood()) {
    traceLine(TCSI::eTraceWarning, "Variable request not read: the stream holds no string");
    return;
  }
  CMDI::CCmdExecuter* script = interpreter_.getRunningScript();
  const CMDI::CVariableContext* variables =
      script != nullptr ? script->getSession()->getVariableContext(false) : nullptr;
  const CRequest request = parseRequest(text);
  switch (request.kind) {
    case CRequest::eAll:
      if (variables == nullptr) return;
      for (const auto& [name, value] : variables->getVariables()) answer({formatVariable(name, value)});
      return;
    case CRequest::eQuery: {
      double value = 0;
      if (variables != nullptr && variables->getValue(request.name, value)) {
        answer({formatVariable(request.name, value)});
      } else {
        answer({request.name, " ---"});
      }
      return;
    }
    case CRequest::eSet:
      if (script != nullptr) script->setSessionVariable(request.name, request.value);
      return;
  }
}

}  // namespace CSI
