#include "scripts/cmdi/cmd_variables.h"

#include <cstdint>

#include "core/helpers/helpers.h"
#include "scripts/cmdi/cmdi_trace.h"

namespace CMDI {
namespace {

constexpr const char* kNoContext = "No Variable-Context available. Missing CCmdSetVariable";

}  // namespace

// --- listener base ---

ACmdVariableListener::~ACmdVariableListener() { stopListening(); }

void ACmdVariableListener::stopListening() {
  if (CVariableContext* variables = getVariableContext(false)) variables->removeChangedCB(this);
}

void ACmdVariableListener::waitForChange(CVariableContext& variables, std::int32_t timeoutMs) {
  if (timeoutMs == 0) {
    notifyFailed();
    return;
  }
  listen(variables);
  if (timeoutMs > 0) startTimeout(timeoutMs);
}

void ACmdVariableListener::endWait(bool successful) {
  stopListening();
  if (successful) {
    notifySuccessful();
  } else {
    notifyFailed();
  }
}

// --- set, increment ---

void CCmdSetVariable::describe(SERI::ISerContext& context) {
  describeValue(context, "Name", name);
  describeValue(context, "Value", value);
}

void CCmdSetVariable::doExecute() {
  getVariableContext(true)->setValue(name, value);
  notifySuccessful();
}

void CCmdIncrementVariable::describe(SERI::ISerContext& context) {
  describeValue(context, "Name", name);
  describeValue(context, "Value", value);
}

void CCmdIncrementVariable::doExecute() {
  CVariableContext* variables = getVariableContext(false);
  if (variables == nullptr) {
    traceMessage(kNoContext, TCSI::eTraceError);
    notifyFailed();
    return;
  }
  double held = 0;
  if (!variables->getValue(name, held)) {
    traceMessage("Variable not found!", TCSI::eTraceError);
    notifyFailed();
    return;
  }
  variables->setValue(name, held + value);
  notifySuccessful();
}

// --- calculate once ---

void CCmdCalculateVariable::doExecute() {
  std::string failure;
  if (!calculate(failure)) {
    traceMessage(failure, TCSI::eTraceError);
    notifyFailed();
    return;
  }
  notifySuccessful();
}

// --- calculate permanently ---

void CCmdCalculateVariablePermanent::onInitialize() {
  tracksOperand1_ = nameResult != term.name1;
  tracksOperand2_ = nameResult != term.name2;
}

bool CCmdCalculateVariablePermanent::recalculate() {
  std::string failure;  // the command has a text of its own
  return calculate(failure);
}

void CCmdCalculateVariablePermanent::doExecute() {
  if (!tracksOperand1_ && !tracksOperand2_) {
    traceMessage("Result and both Variables have the same name: " + nameResult, TCSI::eTraceError);
    notifyFailed();
    return;
  }
  if (!recalculate()) {
    traceMessage("Variable1: " + term.name1 + " or Variable2: " + term.name2 +
                     " not found or unknown Calculation: " + term.symbol,
                 TCSI::eTraceError);
    notifyFailed();
    return;
  }
  listen(*getVariableContext(true));
  notifySuccessful();
}

void CCmdCalculateVariablePermanent::onVariableChanged(const std::string& name, double) {
  const bool operand =
      (tracksOperand1_ && name == term.name1) || (tracksOperand2_ && name == term.name2);
  if (!operand) return;
  CVariableContext* variables = getVariableContext(false);
  // Results that feed each other's operands would recalculate without end.
  if (variables != nullptr && variables->getNotificationDepth() > kMaxChainDepth) {
    traceMessage("Calculations feed each other: " + nameResult + " is not recalculated",
                 TCSI::eTraceError);
    return;
  }
  recalculate();
}

// --- compare ---

SERI::IInputStreamer& CCmdCompareVariable::read(SERI::IInputStreamer& streamer) {
  ICmd::read(streamer);
  term.lookUp();
  return streamer;
}

void CCmdCompareVariable::describe(SERI::ISerContext& context) {
  describeValue(context, "TimeoutMs", timeoutMs);
  term.describe(context);
}

bool CCmdCompareVariable::compare() {
  const CVariableContext* variables = getVariableContext(false);
  if (variables == nullptr) return false;
  double result = 0;
  std::string failure;
  if (term.evaluate(variables, result, failure)) return result != 0;
  traceMessage(failure, TCSI::eTraceError);
  return false;
}

void CCmdCompareVariable::doExecute() {
  CVariableContext* variables = getVariableContext(false);
  if (variables == nullptr) {
    traceMessage("Missing Variable Context", TCSI::eTraceError);
    notifyFailed();
    return;
  }
  if (compare()) {
    notifySuccessful();
    return;
  }
  waitForChange(*variables, timeoutMs);
}

void CCmdCompareVariable::onVariableChanged(const std::string& name, double) {
  if (!isExecuting() || (name != term.name1 && name != term.name2)) return;
  if (compare()) endWait(true);
}

void CCmdCompareVariable::onTimeout() { endWait(false); }

// --- check ---

void CCmdCheckVariable::describe(SERI::ISerContext& context) {
  describeValue(context, "TimeoutMs", timeoutMs);
  describeValue(context, "Name", name);
  describeValue(context, "Value", value);
}

void CCmdCheckVariable::doExecute() {
  CVariableContext* variables = getVariableContext(false);
  if (variables == nullptr) {
    traceMessage(kNoContext, TCSI::eTraceError);
    notifyFailed();
    return;
  }
  if (variables->equals(name, value)) {
    notifySuccessful();
    return;
  }
  waitForChange(*variables, timeoutMs);
}

void CCmdCheckVariable::onVariableChanged(const std::string& changed, double newValue) {
  if (isExecuting() && changed == name && newValue == value) endWait(true);
}

void CCmdCheckVariable::onTimeout() { endWait(false); }

// --- map ---

void CCmdMapVariableValues::describe(SERI::ISerContext& context) {
  describeValue(context, "MappingName", mappingName);
  describeValue(context, "Variable1", variable1);
  describeValue(context, "Variable2", variable2);
}

CCmdValueMapping::CValueMappingContext* CCmdMapVariableValues::getMappingContext() const {
  CCmdSession* session = getSession();
  return session != nullptr ? session->findContext<CCmdValueMapping::CValueMappingContext>() : nullptr;
}

void CCmdMapVariableValues::doExecute() {
  if (mapping_ == nullptr) {
    if (CCmdValueMapping::CValueMappingContext* mappings = getMappingContext()) {
      mapping_ = mappings->findMapping(mappingName);
    }
  }
  if (mapping_ == nullptr) {
    traceMessage("MappingName: " + mappingName + " is not set!", TCSI::eTraceError);
    notifyFailed();
    return;
  }
  CVariableContext* variables = getVariableContext(true);
  double key = 0;
  if (!variables->getValue(variable1, key)) {
    traceMessage("Variable1: " + variable1 + " not found!", TCSI::eTraceError);
    notifyFailed();
    return;
  }
  double mapped = 0;
  if (!mapping_->lookup(key, mapped)) {
    traceMessage("Could not map value!", TCSI::eTraceError);
    notifyFailed();
    return;
  }
  variables->setValue(variable2, mapped);
  notifySuccessful();
}

// --- wait ---

void CCmdWaitVariable::describe(SERI::ISerContext& context) {
  describeValue(context, "Variable", variable);
}

void CCmdWaitVariable::waitFor(double value) {
  const std::int32_t milliseconds = helpers::truncateToInt32(value);
  if (milliseconds <= 0) {
    // No whole millisecond is left to wait: over, as if the time were up.
    endWait(true);
    return;
  }
  startTimeout(milliseconds);
}

void CCmdWaitVariable::doExecute() {
  CVariableContext* variables = getVariableContext(false);
  double held = 0;
  if (variables == nullptr || !variables->getValue(variable, held)) {
    traceMessage("Context contains no variable: " + variable, TCSI::eTraceError);
    notifyFailed();
    return;
  }
  if (!(held > 0)) {
    notifySuccessful();
    return;
  }
  listen(*variables);
  waitFor(held);
}

void CCmdWaitVariable::onVariableChanged(const std::string& name, double value) {
  if (!isExecuting() || name != variable) return;
  // The wait starts anew from this change.
  cancelTimeout();
  if (value > 0) {
    waitFor(value);
    return;
  }
  endWait(true);
}

void CCmdWaitVariable::onTimeout() { endWait(true); }

// --- observe ---

void CCmdObserveVariable::describe(SERI::ISerContext& context) {
  describeValue(context, "Variable", variable);
}

void CCmdObserveVariable::onInitialize() {
  observable_.reset();  // the one of an earlier run goes first
  observable_ = std::make_unique<TCSI::CObservableFloat>(variable.c_str(), getTraceSource(), 0.0F);
}

void CCmdObserveVariable::doExecute() {
  CVariableContext* variables = getVariableContext(false);
  double held = 0;
  if (variables == nullptr || !variables->getValue(variable, held)) {
    traceMessage("Context contains no variable: " + variable, TCSI::eTraceError);
    notifyFailed();
    return;
  }
  if (observable_ != nullptr) observable_->value = static_cast<float>(held);
  listen(*variables);
  notifySuccessful();
}

void CCmdObserveVariable::onVariableChanged(const std::string& name, double value) {
  if (observable_ != nullptr && name == variable) observable_->value = static_cast<float>(value);
}

// --- time ---

void CCmdTimeToVariable::describe(SERI::ISerContext& context) {
  describeValue(context, "Name", name);
}

void CCmdTimeToVariable::onInitialize() { OSSI::ossGetTime(start_); }

void CCmdTimeToVariable::doExecute() {
  OSSI::timeValue now;
  OSSI::ossGetTime(now);
  OSSI::timeValue elapsed;
  OSSI::ossSubtractTime(start_, now, elapsed);
  // Seconds and microseconds carry the same sign; whole milliseconds, the
  // fraction dropped toward zero.
  const std::int64_t milliseconds =
      static_cast<std::int64_t>(elapsed.sec) * 1000 + elapsed.usec / 1000;
  getVariableContext(true)->setValue(name, static_cast<double>(milliseconds));
  notifySuccessful();
}

// --- send ---

void CCmdSendVariable::describe(SERI::ISerContext& context) {
  describeValue(context, "Name", name);
}

void CCmdSendVariable::doExecute() {
  CVariableContext* variables = getVariableContext(false);
  double held = 0;
  if (variables == nullptr || !variables->getValue(name, held)) {
    traceMessage("VariableName: " + name + " not defined!", TCSI::eTraceError);
    notifyFailed();
    return;
  }
  if (sender_ == nullptr) sender_ = std::make_unique<CSender>();
  sender_->send(name, held);
  notifySuccessful();
}

}  // namespace CMDI
