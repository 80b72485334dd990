/*
 * Turns parameter names into ids, values into change requests, and waits for publications into
 * success or failure. Reading fills the name and resolves it, checkIdOrFail guards the execution,
 * and askOwner or waitForPublished then work on the stored id. A wait ends through endWait, from
 * the first test, a notification or the time-out; a TimeoutMs of 0 without a match fails directly
 * instead.
 */
#include "parameters/pari/param_cmd.h"

#include "core/helpers/helpers.h"
#include "parameters/pari/param_change_check.h"
#include "parameters/pari/param_info.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/global_factory.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "system/tcsi/trace_source.h"

namespace PARI {

const CVariant* effectiveValueOf(const TParameterConstPtr& parameter) {
  return parameter.isNull() ? nullptr : parameter->getValue(TEMP, true);
}

bool matchesValue(const TParameterConstPtr& published, const CVariant* expected) {
  if (published.isNull()) return expected == nullptr;
  const CVariant* value = effectiveValueOf(published);
  if (expected != nullptr) return CVariant::isEqual(value, expected);
  return value == nullptr || value->isNull();
}

const CVariant* numericalValueAt(const TParameterConstPtr& parameter, std::int32_t layer) {
  if (parameter.isNull() || !isNumericType(parameter->getType())) return nullptr;
  const CVariant* value = parameter->getValue(layer, true);
  return value != nullptr && isNumericType(value->getType()) ? value : nullptr;
}

bool isNumericType(std::int32_t type) noexcept {
  return type == eVariantBool || type == eVariantLong || type == eVariantFloat;
}

CVariant* variableToValue(double value, std::int32_t type) {
  switch (type) {
    case eVariantBool:
      // Any nonzero value counts as true: 0.5 becomes true here, but 0 as a long and 0.5 as a
      // float.
      return new CVariant(value != 0.0);
    case eVariantLong:
      // Exact for every double: no detour through single precision.
      return new CVariant(helpers::truncateToInt32(value));
    case eVariantFloat:
      return new CVariant(static_cast<float>(value));
    default:
      return nullptr;
  }
}

bool valueToVariable(const CVariant* value, double& variable) {
  if (value == nullptr || !isNumericType(value->getType())) return false;
  variable = value->getDouble();
  return true;
}

TParameterPtr makeParameter(std::int32_t id, CVariant* value, CVariant* minimum, CVariant* maximum) {
  return TParameterPtr(new CParameter(id, value, minimum, maximum));
}

// --- ACmdPAR ---

SERI::IInputStreamer& ACmdPAR::read(SERI::IInputStreamer& streamer) {
  // The values are dropped before the attributes are read and the name is resolved after, because
  // the read is what fills paramName_.
  forgetValues();
  ICmd::read(streamer);
  if (resolve_ == eResolveAtExecution) return streamer;
  resolveName();
  if (resolve_ == eResolveWhenRead && paramId_ == -1) reportInvalidName();
  return streamer;
}

void ACmdPAR::setParamName(const std::string& name) {
  paramName_ = name;
  resolveName();
}

void ACmdPAR::resolveName() { paramId_ = CParamInfo::getIdByName(paramName_); }

void ACmdPAR::reportInvalidName() { traceMessage(kInvalidParamName + paramName_, TCSI::eTraceError); }

// False means that the execution has already been ended with a failure, so the caller just returns
// and must not notify again.
bool ACmdPAR::checkIdOrFail() {
  if (paramId_ != -1) return true;
  reportInvalidName();
  notifyFailed();
  return false;
}

// Unlike checkIdOrFail, this leaves the execution open: the caller has to notify success or
// failure from the answer.
bool ACmdPAR::askOwner(CMsgPARChangeParameter::CMsgPARChangeParameterSender& sender, CVariant* value) {
  if (value == nullptr) {
    // An empty request would look like a change to the script and change
    // nothing.
    traceMessage(kNoParamValueFor + paramName_, TCSI::eTraceError);
    return false;
  }
  const SChangeCheck check = checkChangeValue(paramId_, *value);
  if (!check.isTaken()) {
    // Nothing is asked: the owner would take it into its limits, or not at
    // all, and the script would not know.
    traceMessage(check.text, TCSI::eTraceError);
    return false;
  }
  if (sender.send(makeParameter(paramId_, value))) return true;
  traceMessage(kNoReceiverForParamName + paramName_, TCSI::eTraceError);
  return false;
}

void ACmdPAR::describeName(SERI::ISerContext& context, const char* attribute) {
  describeValue(context, attribute, paramName_);
}

void ACmdPAR::describeVariant(SERI::ISerContext& context, const char* attribute, TVariantPtr& value) {
  describeVariantSlot(context, attribute, value);
}

}  // namespace PARI

namespace PARI {

// --- ACmdPARPublishedWait ---

class ACmdPARPublishedWait::CParamReceiver final : public TChangedReceiver<ACmdPARPublishedWait> {
 public:
  using TParamReceiver::TParamReceiver;
};

ACmdPARPublishedWait::ACmdPARPublishedWait(EResolve resolve) : ACmdPAR(resolve) {}

// Defaulted here, where CParamReceiver is complete, because the unique_ptr has to delete it.
ACmdPARPublishedWait::~ACmdPARPublishedWait() = default;

void ACmdPARPublishedWait::waitForPublished() {
  // With 500 the receiver is set, the stored value tested and a timer started; with -1 no timer
  // runs; with 0 the single test needs no receiver.
  if (timeoutMs != 0) listen(true);
  if (isSatisfied(getLastParameterChanged(paramId_))) {
    endWait(true);
    return;
  }
  if (timeoutMs == 0) {
    // Does not go through onWaitEnded, so an override that drops its values there keeps them in
    // this case.
    notifyFailed();
    return;
  }
  if (timeoutMs > 0) startTimeout(timeoutMs);
}

void ACmdPARPublishedWait::onParameterChanged(const TParameterConstPtr& parameter) {
  // isExecuting comes first so that a late notification is not evaluated at all; isSatisfied may
  // write a trace.
  if (!isExecuting() || !isSatisfied(parameter)) return;
  endWait(true);
}

void ACmdPARPublishedWait::onTimeout() { endWait(false); }

// An override must call this or notify by itself, otherwise the execution does not end.
void ACmdPARPublishedWait::onWaitEnded(bool satisfied) {
  if (satisfied) {
    notifySuccessful();
  } else {
    notifyFailed();
  }
}

void ACmdPARPublishedWait::listen(bool on) {
  setReceiverFilter(receiver_, *this, &ACmdPARPublishedWait::onParameterChanged, paramId_, on);
}

void ACmdPARPublishedWait::endWait(bool satisfied) {
  // The filter is cleared before the execution ends, since an override may drop the values that
  // isSatisfied compares with. If no receiver was ever made, the call does nothing.
  listen(false);
  onWaitEnded(satisfied);
}

}  // namespace PARI
