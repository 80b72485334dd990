/*
 * Carries numbers between parameters and the session's variables, in both directions. Commands
 * that write a variable read the published value or install a receiver whose handler writes it at
 * later messages. Commands that read a variable convert it to the parameter's catalogue type, then
 * either ask the owner or publish a parameter themselves. The id has to be resolved before its
 * type is queried, and the session's variables can be absent where they are fetched without being
 * made.
 */
#include "parameters/pari/param_variable_cmds.h"

#include <vector>

#include "parameters/pari/param_info.h"
#include "scripts/cmdi/cmd_trace.h"
#include "serialization/seri/simple_attribute.h"
#include "system/tcsi/trace_source.h"

namespace PARI {
namespace {

std::string notNumericalText(const std::string& name) { return "Param: " + name + " is not numerical!"; }

}  // namespace

class CCmdPARParameterToVariable::CParamReceiver final : public TChangedReceiver<CCmdPARParameterToVariable> {
 public:
  using TParamReceiver::TParamReceiver;
};

class CCmdPARCheckParameterToVariable::CParamReceiver final
    : public TChangedReceiver<CCmdPARCheckParameterToVariable> {
 public:
  using TParamReceiver::TParamReceiver;
};

// Unlike the two receivers above, this one gets requests for a change and not notifications of a
// published value.
class CCmdPARChangeParameterRequestToVariable::CParamReceiver final
    : public TChangeRequestReceiver<CCmdPARChangeParameterRequestToVariable> {
 public:
  using TParamReceiver::TParamReceiver;
};

// --- CCmdPARParameterToVariable ---

CCmdPARParameterToVariable::CCmdPARParameterToVariable() : ACmdPAR(eResolveWhenReadSilently) {}

// Defaulted here and not in the header, because `unique_ptr` can delete the receiver only where
// its class is complete.
CCmdPARParameterToVariable::~CCmdPARParameterToVariable() = default;

// The name may carry a layer, so the plain lookup is not enough: "Speed::USER" gives the id of
// "Speed" and `USER`, "Speed" alone gives `TEMP`.
void CCmdPARParameterToVariable::resolveName() { parseParameterName(paramName_, paramId_, layer_); }

void CCmdPARParameterToVariable::describe(SERI::ISerContext& context) {
  describeName(context);
  describeValue(context, "Variable", variable);
  describeValue(context, "UpdatePermanently", updatePermanently);
}

void CCmdPARParameterToVariable::doExecute() {
  if (!checkIdOrFail()) return;
  // A copy for good listens first: a notification after the published
  // value was read comes to the handler, none falls in between.
  if (updatePermanently) listen();
  // Held here: a value published meanwhile may replace it in the cache.
  const TParameterConstPtr published = getLastParameterChanged(paramId_);
  const CVariant* value = numericalValueAt(published, layer_);
  if (value != nullptr) {
    getVariableContext(true)->setValue(variable, value->getDouble());
    notifySuccessful();
    return;
  }
  traceMessage("Parameter: " + paramName_ + " is NULL or not numerical!", TCSI::eTraceInfo);
  double held = 0.0;
  // Only looks, so that a failing command does not make the variables; `held` merely takes the
  // value, what counts is that the variable exists.
  const CMDI::CVariableContext* variables = getVariableContext(false);
  if (updatePermanently && variables != nullptr && variables->getValue(variable, held)) {
    // The variable keeps its value until a number comes.
    notifySuccessful();
    return;
  }
  // Listening may have begun above, and a failed command must not go on writing the variable.
  receiver_.reset();
  notifyFailed();
}

// A notification without a number at the layer leaves the variable as it is instead of setting it
// to 0.
void CCmdPARParameterToVariable::onParameterChanged(const TParameterConstPtr& parameter) {
  const CVariant* value = numericalValueAt(parameter, layer_);
  if (value != nullptr) getVariableContext(true)->setValue(variable, value->getDouble());
}

void CCmdPARParameterToVariable::onAbort() { receiver_.reset(); }

void CCmdPARParameterToVariable::listen() {
  setReceiverFilter(receiver_, *this, &CCmdPARParameterToVariable::onParameterChanged, paramId_, true);
}

// --- CCmdPARCheckParameterToVariable ---

CCmdPARCheckParameterToVariable::CCmdPARCheckParameterToVariable() : ACmdPAR(eResolveWhenRead) {}

CCmdPARCheckParameterToVariable::~CCmdPARCheckParameterToVariable() = default;

void CCmdPARCheckParameterToVariable::forgetValues() {
  paramValue = nullptr;
}

void CCmdPARCheckParameterToVariable::describe(SERI::ISerContext& context) {
  describeName(context);
  describeVariant(context, "ParamValue", paramValue);
  describeValue(context, "Variable", variable);
}

void CCmdPARCheckParameterToVariable::doExecute() {
  if (!checkIdOrFail()) return;
  // Listening first: a notification after the published value was read
  // comes to the handler, none falls in between.
  setReceiverFilter(receiver_, *this, &CCmdPARCheckParameterToVariable::onParameterChanged, paramId_, true);
  writeMatch(getLastParameterChanged(paramId_));
  notifySuccessful();
}

void CCmdPARCheckParameterToVariable::onParameterChanged(const TParameterConstPtr& parameter) {
  writeMatch(parameter);
}

// The first reading and every later notification pass through here, so both use the same
// comparison. A value that stops matching sets the variable back to 0.0.
void CCmdPARCheckParameterToVariable::writeMatch(const TParameterConstPtr& parameter) {
  getVariableContext(true)->setValue(variable, matchesValue(parameter, paramValue.get()) ? 1.0 : 0.0);
}

// Switches the filter off for the same id and handler, where the other two listening commands
// destroy their receiver.
void CCmdPARCheckParameterToVariable::onAbort() {
  setReceiverFilter(receiver_, *this, &CCmdPARCheckParameterToVariable::onParameterChanged, paramId_, false);
}

// --- CCmdPARChangeParameterRequestToVariable ---

CCmdPARChangeParameterRequestToVariable::CCmdPARChangeParameterRequestToVariable()
    : ACmdPAR(eResolveAtExecution) {}

CCmdPARChangeParameterRequestToVariable::~CCmdPARChangeParameterRequestToVariable() = default;

void CCmdPARChangeParameterRequestToVariable::describe(SERI::ISerContext& context) {
  describeName(context);
  describeValue(context, "Variable", variable);
}

void CCmdPARChangeParameterRequestToVariable::doExecute() {
  // Both checks below read the id, so the lookup has to come first.
  resolveName();
  if (!checkIdOrFail()) return;
  // Turned down before listening starts: requests for such a parameter could never give a number,
  // and the command would report success without ever writing.
  if (!isNumericType(CParamInfo::getType(paramId_))) {
    traceMessage(notNumericalText(paramName_), TCSI::eTraceError);
    notifyFailed();
    return;
  }
  // A receiver kept from an earlier execution listens on (the id it was
  // made for, as the name of a read command does not change).
  if (receiver_ == nullptr) {
    setReceiverFilter(receiver_, *this, &CCmdPARChangeParameterRequestToVariable::onChangeRequest, paramId_,
                      true);
  }
  notifySuccessful();
}

// What reaches the variable is the value asked for, whatever the owner makes of the request. A
// request without a usable number leaves the variable untouched.
void CCmdPARChangeParameterRequestToVariable::onChangeRequest(const TParameterConstPtr& request) {
  const CVariant* value = effectiveValueOf(request);
  double number = 0.0;
  if (valueToVariable(value, number)) getVariableContext(true)->setValue(variable, number);
}

void CCmdPARChangeParameterRequestToVariable::onAbort() { receiver_.reset(); }

// --- CCmdPARVariableToParameter ---

void CCmdPARVariableToParameter::describe(SERI::ISerContext& context) {
  describeName(context);
  describeValue(context, "Variable", variable);
}

void CCmdPARVariableToParameter::doExecute() {
  const CMDI::CVariableContext* variables = getVariableContext(false);
  double number = 0.0;
  // The variable is checked before the parameter, so when both names are wrong only the variable
  // is reported.
  if (variables == nullptr || !variables->getValue(variable, number)) {
    traceMessage("Invalid VariableName: " + variable, TCSI::eTraceError);
    notifyFailed();
    return;
  }
  if (!checkIdOrFail()) return;
  CVariant* value = variableToValue(number, CParamInfo::getType(paramId_));
  if (value == nullptr) {
    traceMessage(notNumericalText(paramName_), TCSI::eTraceError);
    notifyFailed();
    return;
  }
  // Success means that an owner took the request; the new value need not be published yet.
  // `CCmdPARVariableToParameterConfirmed` is the command that waits for that.
  if (askOwner(*this, value)) {
    notifySuccessful();
  } else {
    notifyFailed();
  }
}

// --- CCmdPARVariableToParameterConfirmed ---

void CCmdPARVariableToParameterConfirmed::describe(SERI::ISerContext& context) {
  describeValue(context, "TimeoutMs", timeoutMs);
  describeName(context);
  describeValue(context, "Variable", variable);
}

bool CCmdPARVariableToParameterConfirmed::request() {
  // Forgets the value of an earlier execution, so that every failing return below leaves nothing
  // to compare with.
  requested_ = nullptr;
  const CMDI::CVariableContext* variables = getVariableContext(false);
  double number = 0.0;
  if (variables == nullptr || !variables->getValue(variable, number)) return false;
  if (paramId_ == -1) {
    reportInvalidName();
    return false;
  }
  const std::int32_t type = CParamInfo::getType(paramId_);
  if (!isNumericType(type)) {
    traceMessage(notNumericalText(paramName_), TCSI::eTraceError);
    return false;
  }
  // Kept in the parameter's own type, because `isSatisfied` compares the published value with
  // exactly this variant. The step through single precision shows in large longs: 16777217 is
  // asked for as 16777216.
  requested_ = new CVariant(static_cast<float>(number), static_cast<EVariantType>(type));
  if (askOwner(*this, requested_.get())) return true;
  // No owner took the request, so no wait will follow that could release the value.
  requested_ = nullptr;
  return false;
}

void CCmdPARVariableToParameterConfirmed::doExecute() {
  if (!request()) {
    notifyFailed();
    return;
  }
  waitForPublished();
}

bool CCmdPARVariableToParameterConfirmed::isSatisfied(const TParameterConstPtr& parameter) {
  return matchesValue(parameter, requested_.get());
}

// Runs for a satisfied and an unsatisfied wait alike. The value is let go before the base class
// finishes the execution, so nothing of it is left for the next one.
void CCmdPARVariableToParameterConfirmed::onWaitEnded(bool satisfied) {
  requested_ = nullptr;
  ACmdPARPublishedWait::onWaitEnded(satisfied);
}

// --- CCmdPARVariableToParameterChanged ---

void CCmdPARVariableToParameterChanged::describe(SERI::ISerContext& context) {
  describeName(context);
  describeValue(context, "Variable", variable);
  SERI::CSimpleOptionalAttribute<std::string> defaultName("VariableDefault", &variableDefault, std::string());
  context.addSimple(defaultName);
  describeValue(context, "VariableMin", variableMin);
  describeValue(context, "VariableMax", variableMax);
}

void CCmdPARVariableToParameterChanged::doExecute() {
  const CMDI::CVariableContext* variables = getVariableContext(false);
  if (variables == nullptr) {
    notifyFailed();
    return;
  }
  if (!checkIdOrFail()) return;
  const std::int32_t type = CParamInfo::getType(paramId_);
  // Each variable that exists, as a value of the parameter's type.
  const auto convert = [&](const std::string& name) -> TVariantPtr {
    double number = 0.0;
    // An empty handle stands for "no value" and is passed on as null below; a missing variable is
    // no reason to fail.
    if (!variables->getValue(name, number)) return {};
    CVariant* value = variableToValue(number, type);
    if (value == nullptr) traceMessage("Param is not numerical!", TCSI::eTraceError);
    return TVariantPtr(value);
  };
  // These handles keep the variants until the method ends; the parameter takes references of its
  // own when it stores them.
  const TVariantPtr value = convert(variable);
  // The default is optional: without a configured name nothing is looked up.
  const TVariantPtr defaultValue = variableDefault.empty() ? TVariantPtr() : convert(variableDefault);
  const TVariantPtr minimum = convert(variableMin);
  const TVariantPtr maximum = convert(variableMax);
  TParameterPtr parameter;
  // For a long parameter with default 10, limits 0 and 100 and variable 150, `DEFAULT` is 10 and
  // `setTemp` pulls `TEMP` to 100. Without a default, 150 becomes `DEFAULT` as it is, since the
  // constructor does not clamp. With a default but no variable, `TEMP` stays empty and readers
  // inherit 10.
  if (!defaultValue.isNull()) {
    parameter = makeParameter(paramId_, defaultValue.get(), minimum.get(), maximum.get());
    if (!value.isNull()) parameter->setTemp(value.get());
  } else {
    parameter = makeParameter(paramId_, value.get(), minimum.get(), maximum.get());
  }
  send(parameter);
  notifySuccessful();
}

// --- CCmdPARTextToParameterChanged ---

void CCmdPARTextToParameterChanged::describe(SERI::ISerContext& context) {
  describeName(context);
  describeValue(context, "Text", text);
}

// With a variable x of 1.5, "Pos x mm" becomes "Pos 1.5000 mm " including the final blank. Without
// variables the text keeps its own spacing.
std::string CCmdPARTextToParameterChanged::expandText(const std::string& text,
                                                      const CMDI::CVariableContext* variables) {
  return variables == nullptr ? text : CMDI::formatVariableWords(text, *variables);
}

void CCmdPARTextToParameterChanged::doExecute() {
  const std::string published = expandText(text, getVariableContext(false));
  resolveName();
  if (!checkIdOrFail()) return;
  // The text is never converted: only a parameter whose catalogue type is string can take it.
  if (CParamInfo::getType(paramId_) != eVariantString) {
    notifyFailed();
    return;
  }
  send(makeParameter(paramId_, new CVariant(published)));
  notifySuccessful();
}

}  // namespace PARI
