/*
 * Runs the script commands that request, await or publish one parameter. Each execution starts
 * with checkIdOrFail, so the code after it can rely on a resolved id. The published waits hand
 * over to waitForPublished in their base, which calls back into isSatisfied and onWaitEnded; the
 * wait for a change request handles its own receiver, time-out and filter here.
 */
#include "parameters/pari/param_change_cmds.h"

#include "system/tcsi/trace_source.h"

namespace PARI {

class CCmdPARCheckChangeParameter::CParamReceiver final
    : public TChangeRequestReceiver<CCmdPARCheckChangeParameter> {
 public:
  using TParamReceiver::TParamReceiver;
};

// --- CCmdPARChangeParameter ---

void CCmdPARChangeParameter::forgetValues() {
  // Runs before the attributes are read: ParamValue may be left out of a script, and the value of
  // an earlier read would then stay in force.
  paramValue = nullptr;
}

void CCmdPARChangeParameter::describe(SERI::ISerContext& context) {
  describeName(context);
  describeVariant(context, "ParamValue", paramValue);
}

void CCmdPARChangeParameter::doExecute() {
  if (!checkIdOrFail()) return;
  // True means only that the request was taken, not that the value has been published. When the
  // answer is false, askOwner has already traced the reason.
  if (askOwner(*this, paramValue.get())) {
    notifySuccessful();
  } else {
    notifyFailed();
  }
}

// --- CCmdPARChangeParameterConfirmed ---

void CCmdPARChangeParameterConfirmed::forgetValues() {
  paramValue = nullptr;
}

void CCmdPARChangeParameterConfirmed::describe(SERI::ISerContext& context) {
  describeValue(context, "TimeoutMs", timeoutMs);
  describeName(context);
  describeVariant(context, "ParamValue", paramValue);
}

void CCmdPARChangeParameterConfirmed::doExecute() {
  if (!checkIdOrFail()) return;
  if (askOwner(*this, paramValue.get())) {
    // An owner that publishes while it is being asked is not missed: the wait tests the last
    // published value before it relies on notifications.
    waitForPublished();
  } else {
    notifyFailed();
  }
}

bool CCmdPARChangeParameterConfirmed::isSatisfied(const TParameterConstPtr& parameter) {
  return matchesValue(parameter, paramValue.get());
}

void CCmdPARChangeParameterConfirmed::onWaitEnded(bool satisfied) {
  // Reached by a match or an expired time-out only. A refused request, or a TimeoutMs of 0 without
  // a match, fails without passing here, and the value stays.
  paramValue = nullptr;
  ACmdPARPublishedWait::onWaitEnded(satisfied);
}

// --- CCmdPARCheckParameter ---

void CCmdPARCheckParameter::forgetValues() {
  paramValue = nullptr;
}

void CCmdPARCheckParameter::describe(SERI::ISerContext& context) {
  describeValue(context, "TimeoutMs", timeoutMs);
  describeName(context);
  describeVariant(context, "ParamValue", paramValue);
}

void CCmdPARCheckParameter::doExecute() {
  if (checkIdOrFail()) waitForPublished();
}

bool CCmdPARCheckParameter::isSatisfied(const TParameterConstPtr& parameter) {
  return matchesValue(parameter, paramValue.get());
}

// --- CCmdPARCompareParameter ---

void CCmdPARCompareParameter::describe(SERI::ISerContext& context) {
  describeValue(context, "TimeoutMs", timeoutMs);
  describeName(context);
  describeValue(context, "Comparison", comparison);
  describeValue(context, "TargetValue", targetValue);
}

void CCmdPARCompareParameter::doExecute() {
  if (checkIdOrFail()) waitForPublished();
}

bool CCmdPARCompareParameter::isSatisfied(const TParameterConstPtr& parameter) {
  const CVariant* value = numericalValueAt(parameter, TEMP);
  if (value == nullptr) return comparison == "!=";
  // A long is compared as a float too, so 16777217 reads as 16777216 and equals that target.
  const float x = value->getFloat();
  const float t = targetValue;
  if (comparison == "<") return x < t;
  if (comparison == "<=") return x <= t;
  if (comparison == "==") return x == t;
  if (comparison == ">") return x > t;
  if (comparison == ">=") return x >= t;
  if (comparison == "!=") return x != t;
  traceMessage("Invalid Comparison: " + comparison, TCSI::eTraceError);
  return false;
}

// --- CCmdPARCheckChangeParameter ---

CCmdPARCheckChangeParameter::CCmdPARCheckChangeParameter() : ACmdPAR(eResolveWhenRead) {}

CCmdPARCheckChangeParameter::~CCmdPARCheckChangeParameter() = default;

void CCmdPARCheckChangeParameter::forgetValues() {
  paramValue = nullptr;
}

void CCmdPARCheckChangeParameter::describe(SERI::ISerContext& context) {
  describeValue(context, "TimeoutMs", timeoutMs);
  describeName(context);
  describeVariant(context, "ParamValue", paramValue);
}

void CCmdPARCheckChangeParameter::doExecute() {
  if (!checkIdOrFail()) return;
  // No earlier request is kept to test, so success can only come from the handler. A TimeoutMs of
  // 0 starts no timer and does not fail at once as it does in the published waits.
  listen(true);
  if (timeoutMs > 0) startTimeout(timeoutMs);
}

void CCmdPARCheckChangeParameter::onChangeRequest(const TParameterConstPtr& request) {
  // Requests are posted to the session's thread, so one can still arrive after the command has
  // ended.
  if (!isExecuting() || request.isNull()) return;
  if (!CVariant::isEqual(effectiveValueOf(request), paramValue.get())) return;
  listen(false);
  notifySuccessful();
}

void CCmdPARCheckChangeParameter::onTimeout() {
  listen(false);
  notifyFailed();
}

void CCmdPARCheckChangeParameter::listen(bool on) {
  setReceiverFilter(receiver_, *this, &CCmdPARCheckChangeParameter::onChangeRequest, paramId_, on);
}

// --- CCmdPARParameterChanged ---

void CCmdPARParameterChanged::forgetValues() {
  paramValue = nullptr;
  paramMinValue = nullptr;
  paramMaxValue = nullptr;
}

void CCmdPARParameterChanged::describe(SERI::ISerContext& context) {
  describeName(context);
  describeVariant(context, "ParamValue", paramValue);
  describeVariant(context, "ParamMinValue", paramMinValue);
  describeVariant(context, "ParamMaxValue", paramMaxValue);
}

void CCmdPARParameterChanged::doExecute() {
  if (!checkIdOrFail()) return;
  // The value is cloned so that the published parameter does not share it with the command; the
  // limits are passed as the command's own objects. Without ParamValue, a parameter with no value
  // is published.
  CVariant* copy = paramValue.isNull() ? nullptr : paramValue->clone();
  send(makeParameter(paramId_, copy, paramMinValue.get(), paramMaxValue.get()));
  notifySuccessful();
}

}  // namespace PARI
