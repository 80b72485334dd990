/*
 * Works out the machine's thread tension and sends it as a change request for VYX_THREAD_TENSION.
 * Incoming messages either refresh the cached tension, offset and direction factor or become
 * events for the statechart, whose two transitions call raiseTension and restoreTension. Those set
 * the factor and the stitch counter and send through applyTension. The counter is also a switch:
 * -1 means nothing is counted, 0 or more that the raise is running. Entering a run mode goes past
 * cache and chart and sends the plain sum.
 */
#include "embroidery/eby/eby_thread_tension.h"

#include <optional>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace EBY {
namespace {

// Constructor and destructor set and clear the filter from this one list. An id added here also
// needs a case in the change-request handler, or its requests end in the default branch and send
// nothing.
constexpr std::int32_t kTensionIds[] = {PARI::EBY_THREAD_TENSION, PARI::EBY_THREAD_TENSION_OFFSET,
                                        PARI::EBY_THREAD_TENSION_DIRECTION_FACTOR};

class CTensionEvent final : public oxf::OMEvent {
 public:
  explicit CTensionEvent(oxf::OMEventId id) noexcept : OMEvent(id) {}
};

// The value in effect of a parameter (its TEMP value, or a lower layer's),
// when it has a number.
std::optional<double> numberOf(const PARI::TParameterConstPtr& parameter) {
  // This check has to come first: the pointer from getValue is used below without a null test.
  if (!PARI::hasParameterValue(parameter, PARI::TEMP, true)) return std::nullopt;
  const PARI::CVariant* const value = parameter->getValue(PARI::TEMP, true);
  if (!value->isNumeric()) return std::nullopt;
  return static_cast<double>(value->getFloat());
}

std::optional<double> lastKnown(std::int32_t id) { return numberOf(PARI::getLastParameterChanged(id)); }

// Whether threadless stitching was last published, and as off.
bool isThreadlessStitchingOff() {
  const PARI::TParameterConstPtr last = PARI::getLastParameterChanged(PARI::VYX_THREADLESS_STITCHING);
  if (!PARI::hasParameterValue(last, PARI::TEMP, true)) return false;
  const PARI::CVariant* const value = last->getValue(PARI::TEMP, true);
  // The condition covers both type tests: a number or bool is inverted, so a value that reads as
  // false gives true. Any other type gives false, and the tension is then not raised.
  return value->isNumeric() || value->isBool() ? !value->getBool() : false;
}

}  // namespace

CEbyThreadTension::CEbyThreadTension(oxf::OMThread* thread) : OMReactive(thread) {
  for (const std::int32_t id : kTensionIds) CMsgPARChangeParameterReceiver::setParamFilter(id, true);
  THoopStatusReceiver::detachFromChannel();
}

CEbyThreadTension::~CEbyThreadTension() {
  for (const std::int32_t id : kTensionIds) CMsgPARChangeParameterReceiver::setParamFilter(id, false);
}

void CEbyThreadTension::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<bool> enable("EnableModification", &EnableModification);
  context.addSimple(enable);
  SERI::CSimpleAttribute<double> factor("ModificationFactor", &ModificationFactor);
  context.addSimple(factor);
  SERI::CSimpleAttribute<double> bound("MaxThreadTension", &MaxThreadTension);
  context.addSimple(bound);
  SERI::CSimpleAttribute<std::int32_t> stitches("StitchesWithModifiedTension", &StitchesWithModifiedTension);
  context.addSimple(stitches);
}

void CEbyThreadTension::initialize(SYMI::TConfirmationTokenPtr token) {
  // startBehavior stands first in the condition so that the chart starts even without a token;
  // with the operands swapped, a null token would skip the start.
  if (!startBehavior() && !token.isNull()) token->confirmFatalError();
  token = nullptr;
}

void CEbyThreadTension::onEnterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode) {
  const bool embroidery = runMode == kEmbroidery && subMode == SYMI::eSubModeDefault;
  const bool service = runMode == kService && (subMode == kUserEbyTestPattern || subMode == kUserEmbroidery);
  if (embroidery || service) setEmbroideryTension();
}

// Reads both parameters afresh instead of using tension_ and offset_, so an unknown value ends the
// call here, where applyTension would go on with the cached one. A tension of 0.5 and an offset of
// 0.1 send 0.6, whatever factor_ holds.
void CEbyThreadTension::setEmbroideryTension() {
  const PARI::TParameterConstPtr tension = PARI::getLastParameterChanged(PARI::EBY_THREAD_TENSION);
  if (!PARI::hasParameterValue(tension, PARI::TEMP, true)) return;
  const PARI::TParameterConstPtr offset = PARI::getLastParameterChanged(PARI::EBY_THREAD_TENSION_OFFSET);
  if (!PARI::hasParameterValue(offset, PARI::TEMP, true)) return;
  const PARI::CVariant* const t = tension->getValue(PARI::TEMP, true);
  const PARI::CVariant* const o = offset->getValue(PARI::TEMP, true);
  if (!t->isNumeric() || !o->isNumeric()) return;
  (void)sendFloat(PARI::VYX_THREAD_TENSION, t->getFloat() + o->getFloat());
}

void CEbyThreadTension::applyTension() {
  double t = (tension_ + offset_) * factor_ * directionFactor_;
  // The bound comes after both factors, so it limits the value that is sent. With tension 0.6,
  // offset 0, factor 1.5 and direction factor 1, the product 0.9 is cut to the default bound of
  // 0.8; a tension of 0.4 gives 0.6 and passes.
  if (t > MaxThreadTension) t = MaxThreadTension;
  (void)sendFloat(PARI::VYX_THREAD_TENSION, static_cast<float>(t));
}

void CEbyThreadTension::readTensionParameters() {
  // Until a parameter has been published with a number, its member's initial value stays in use:
  // 0.3 for the tension, 0 for the offset, 1 for the direction factor.
  if (const std::optional<double> value = lastKnown(PARI::EBY_THREAD_TENSION)) tension_ = *value;
  if (const std::optional<double> value = lastKnown(PARI::EBY_THREAD_TENSION_OFFSET)) offset_ = *value;
  if (const std::optional<double> value = lastKnown(PARI::EBY_THREAD_TENSION_DIRECTION_FACTOR)) {
    directionFactor_ = *value;
  }
}

void CEbyThreadTension::raiseTension() {
  THoopStatusReceiver::attachToChannel();
  factor_ = ModificationFactor;
  readTensionParameters();
  // Must follow the read, which would put the published direction factor back. The raised tension
  // is sent without it.
  directionFactor_ = 1.0;
  applyTension();
  // From 0 on the hoop-status handler counts; at -1 it ignores its messages.
  stitchCounter_ = 0;
}

void CEbyThreadTension::restoreTension() {
  THoopStatusReceiver::detachFromChannel();
  stitchCounter_ = -1;
  factor_ = 1.0;
  // Also brings back the published direction factor, which raiseTension had replaced by 1, so it
  // has to run before the tension is sent.
  readTensionParameters();
  applyTension();
}

void CEbyThreadTension::trigger(oxf::OMEventId id) {
  // The event lives on the stack, which is enough because the chart handles it before takeTrigger
  // returns. Queueing it instead would leave a pointer to a dead object.
  CTensionEvent event(id);
  (void)takeTrigger(event);
}

// ---------------------------------------------------------------- messages

void CEbyThreadTension::onMessage(PARI::CMsgPARChangeParameter& message) {
  const PARI::TParameterConstPtr request = message.getParameter();
  if (request.isNull()) return;
  // Refreshes all three values, so the two this request does not name are current as well; the
  // requested one is then overwritten below.
  readTensionParameters();
  // A knob's step goes onto the value last published, as its owner takes it.
  const PARI::TParameterConstPtr parameter = message.resolveFor(PARI::getLastParameterChanged(request->getId()));
  if (const std::optional<double> value = numberOf(parameter)) {
    switch (parameter->getId()) {
      case PARI::EBY_THREAD_TENSION: tension_ = *value; break;
      case PARI::EBY_THREAD_TENSION_OFFSET: offset_ = *value; break;
      case PARI::EBY_THREAD_TENSION_DIRECTION_FACTOR: directionFactor_ = *value; break;
      default: return;
    }
  }
  // While the tension is raised, or before the chart has started, nothing is sent. The restore
  // later reads the published values again and sends the result.
  if (idle_.isActive()) applyTension();
}

void CEbyThreadTension::onCMsgUMSDriveState(UMSI::CMsgUMSDriveState& message) {
  if (message.getState() == 0) trigger(toEBYDriveStopped_CEbyThreadTension_Event_id);
}

void CEbyThreadTension::onMessage(EBYI::CMsgEBYHoopStatus& message) {
  // Only messages with moving status 0 count. With the default of 5, the counter goes from 0 to 5
  // and the fifth such message triggers the restore, which detaches this receiver while its
  // handler is still running.
  if (message.getMovingStatus() != 0 || stitchCounter_ < 0) return;
  ++stitchCounter_;
  if (stitchCounter_ >= StitchesWithModifiedTension) trigger(toEBYRestoreTension_CEbyThreadTension_Event_id);
}

void CEbyThreadTension::onMessage(EBYI::CMsgEBYIncreaseThreadTensionOnEbyStart& /*message*/) {
  if (isThreadlessStitchingOff()) trigger(toEBYIncreaseTension_CEbyThreadTension_Event_id);
}

// ---------------------------------------------------------------- states

oxf::TakeEventStatus CEbyThreadTension::onIdle(oxf::OMEvent& ev) {
  // With EnableModification off, the event falls through to the return below and is consumed
  // there.
  if (ev.isTypeOf(toEBYIncreaseTension_CEbyThreadTension_Event_id) && EnableModification) {
    return transition(ebyStarted_, [this] { raiseTension(); });
  }
  // An increase not allowed and a stop of the drive change nothing here.
  return ev.isTypeOf(toEBYIncreaseTension_CEbyThreadTension_Event_id) ||
                 ev.isTypeOf(toEBYDriveStopped_CEbyThreadTension_Event_id)
             ? oxf::eEventConsumed
             : oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CEbyThreadTension::onEbyStarted(oxf::OMEvent& ev) {
  // Whichever comes first ends the raise: enough counted messages or the stop of the drive.
  if (ev.isTypeOf(toEBYRestoreTension_CEbyThreadTension_Event_id) ||
      ev.isTypeOf(toEBYDriveStopped_CEbyThreadTension_Event_id)) {
    return transition(idle_, [this] { restoreTension(); });
  }
  // A second increase is consumed without effect, so it does not restart the stitch count.
  return ev.isTypeOf(toEBYIncreaseTension_CEbyThreadTension_Event_id) ? oxf::eEventConsumed
                                                                       : oxf::eEventNotConsumed;
}

const char* CEbyThreadTension::getActiveLeafName() const noexcept {
  if (idle_.isActive()) return idle_.getName();
  if (ebyStarted_.isActive()) return ebyStarted_.getName();
  return "";
}

}  // namespace EBY
