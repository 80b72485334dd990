/*
 * Turns knob movement into changes of whatever binding is on top of an encoder's stack. A message
 * is posted as an event, handleInReady sums the events into deltaSum_ until the settle timeout
 * fires, and applyDelta scales the sum and hands it to the top binding. The increment bindings
 * share the scaling and a carried remainder, and listen to their model so that the scale follows
 * its limits. Windows reach the stack through actions made by the map, which look the encoder up
 * by code when they run. An encoder must therefore be registered with the map for pushes and
 * activated for messages.
 */
#include "ui/util/uicutil/manual_increment_encoder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_info.h"
#include "parameters/pari/param_messages.h"
#include "system/tcsi/assertion.h"
#include "ui/util/uicutil/uicutil_events.h"
#include "ui/util/uicutil/uicutil_trace.h"

namespace UICUtil {

namespace {

using Encoder = CUIManualIncrementEncoder;
constexpr const char* kSource = Encoder::kAssertSource;
// The orientation angles may be asked for beyond a turn; the adapter wraps.
constexpr float kAngleLimit = 1000.0f;

bool isOrientationAngle(std::int32_t id) {
  return id == PARI::SEW_PATTERN_ORIENTATION_ANGLE || id == PARI::SEW_COMBINATION_ORIENTATION_ANGLE;
}

// These are the types CActionIncrementParam::apply has a case for; a type added here needs a case
// there too, or its first turn ends in the assertion.
bool isTurnable(std::int32_t type) {
  return type == PARI::eVariantBool || type == PARI::eVariantLong || type == PARI::eVariantFloat;
}

// A limit of the parameter as a float, when it is set and a number or bool.
bool limitOf(const PARI::CVariant* limit, float& value) {
  if (limit == nullptr) return false;
  if (limit->isBool()) {
    value = limit->getBool() ? 1.0f : 0.0f;
  } else if (limit->isLong() || limit->isFloat()) {
    value = limit->getFloat();
  } else {
    // `value` stays untouched here, so a default the caller put in it remains in force.
    return false;
  }
  return true;
}

}  // namespace

// ---- bindings ----

Encoder::CActionItem::CActionItem(UICI::IUIAction* action, float valuePerRotation)
    : valuePerRotation_(valuePerRotation), action_(action) {}

Encoder::CActionItem::~CActionItem() = default;

// `delta` is already in value units: applyDelta has multiplied by the value per rotation.
void Encoder::CActionItem::apply(float delta) {
  if (!action_.isNull()) action_->execute(delta);
}

// The 1.0 is a placeholder. The limits belong to the model, which this base does not know, so each
// derived constructor calls computeValuePerRotation once it holds its model. The signs of angle
// and step move into direction_, leaving both magnitudes non-negative for the later arithmetic;
// two negatives do not cancel, the direction is still -1.
Encoder::CIncrementItem::CIncrementItem(float rangeAngle, float step)
    : CActionItem(nullptr, 1.0f), rangeAngle_(rangeAngle), step_(step) {
  if (rangeAngle_ < 0.0f) {
    rangeAngle_ = -rangeAngle_;
    direction_ = -1;
  }
  if (step_ < 0.0f) {
    step_ = -step_;
    direction_ = -1;
  }
}

// The angle wins over the step. A range of 0 to 100 over 180 degrees gives 100 * 360 / 180 = 200
// per rotation; without an angle, a step of 5 gives 5 * 32 = 160. An angle with an empty range
// gives 0, which applyDelta takes as a binding that does nothing.
void Encoder::CIncrementItem::computeValuePerRotation(float min, float max) {
  float v = kStepsPerRotation;
  if (rangeAngle_ > 0.0f) {
    v = (max - min) * 360.0f / rangeAngle_;
  } else if (step_ > 0.0f) {
    v = step_ * kStepsPerRotation;
  }
  valuePerRotation_ = static_cast<float>(direction_) * v;
}

float Encoder::CIncrementItem::roundToStep(float value) const {
  if (step_ == 0.0f) return value;
  // Half a step is added away from zero because trunc cuts towards zero: with step 5, 12.5 becomes
  // 15 and yields 15, and -12.5 yields -15.
  value += value >= 0.0f ? step_ / 2.0f : -step_ / 2.0f;
  return step_ * std::trunc(value / step_);
}

Encoder::CActionIncrementParam::CActionIncrementParam(UICI::CUIParamAdapter* adapter, float rangeAngle, float step)
    : CIncrementItem(rangeAngle, step), adapter_(adapter) {
  TCSI::assertThat(adapter != nullptr, kSource);
  adapter_->addCallback(this);
  computeValuePerRotation(adapter_->getMin(), adapter_->getMax());
}

// The adapter is told while adapter_ still holds it; without this it would keep a callback to a
// deleted binding.
Encoder::CActionIncrementParam::~CActionIncrementParam() { adapter_->removeCallback(this); }

// Limits may have changed with the value, so the scale is computed again. Dropping the request
// makes getCurrentValue read the published value; the remainder is kept.
void Encoder::CActionIncrementParam::onModelChanged() {
  computeValuePerRotation(adapter_->getMin(), adapter_->getMax());
  requestedValue_.setNull();
}

float Encoder::CActionIncrementParam::getCurrentValue() const {
  // The request comes first since its publication may still be under way. Otherwise two quick
  // turns of +5 from 10 would both ask for 15 instead of 15 and then 20.
  if (!requestedValue_.isNull()) return requestedValue_.getValue();
  PARI::TParameterConstPtr held;
  const PARI::CVariant* v = PARI::getLastPublishedValue(adapter_->getParamId(), held);
  if (v == nullptr) return 0.0f;
  if (v->isBool()) return v->getBool() ? 1.0f : 0.0f;
  if (v->isLong() || v->isFloat()) return v->getFloat();
  return 0.0f;
}

void Encoder::CActionIncrementParam::apply(float delta) {
  const float current = getCurrentValue();
  switch (PARI::CParamInfo::getType(adapter_->getParamId())) {
    case PARI::eVariantBool:
      // Only the sign of the turn matters: a positive delta asks for 1, zero or a negative one for
      // 0, and no remainder is carried.
      setTargetValue(current, delta > 0.0f ? 1.0f : 0.0f);
      return;
    case PARI::eVariantLong: {
      const float t = current + delta + remainder_;
      float n = std::trunc(t);
      // Rounds to a multiple of the step in whole numbers. With step 5, current 10 and delta 3, t
      // is 13, half is 2, and 15 / 5 * 5 gives 15; the remainder becomes -2, so the next turn
      // starts from an effective 13.
      if (step_ != 0.0f) {
        const float half = std::trunc(step_ / 2.0f);
        n = n >= 0.0f ? n + half : n - half;
        n = std::trunc(std::trunc(n / step_) * step_);
      }
      remainder_ = t - n;
      // Small turns gather in the remainder without a request. Without a step, three deltas of 0.4
      // from 10 give 10.4, 10.8 and 11.2: the first two return here, the third asks for 11 and
      // carries 0.2.
      if (n == std::trunc(current)) return;
      setTargetValue(current, n);
      return;
    }
    case PARI::eVariantFloat: {
      const float t = current + delta + remainder_;
      const float r = roundToStep(t);
      remainder_ = t - r;
      if (r == current) return;
      setTargetValue(current, r);
      return;
    }
    default:
      // Refused when it was pushed; an empty binding stands in its place.
      TCSI::assertionFailed(kSource, __LINE__);
  }
}

// `from` is passed on as it came; the limits apply to the target alone. They are read at each call
// from the adapter's current parameter, and a limit that is null or not a number leaves the 0 or 1
// set here.
void Encoder::CActionIncrementParam::setTargetValue(float from, float value) {
  float min = 0.0f;
  float max = 1.0f;
  const PARI::TParameterConstPtr parameter = adapter_->getParamValue();
  if (!parameter.isNull()) {
    if (isOrientationAngle(parameter->getId())) {
      min = -kAngleLimit;
      max = kAngleLimit;
    } else {
      if (!parameter->isMinNull()) (void)limitOf(parameter->getMin(), min);
      if (!parameter->isMaxNull()) (void)limitOf(parameter->getMax(), max);
    }
  }
  if (value > max) {
    value = max;
    // The leftover is dropped at a limit, so that a turn back starts exactly from the limit.
    remainder_ = 0.0f;
  } else if (value < min) {
    value = min;
    remainder_ = 0.0f;
  }
  // Stored after clamping, so the next turn counts from the value really asked for, and before the
  // adapter is called, so a change notice arriving during that call can still clear it.
  requestedValue_ = PARI::CNullableValue<float>(value);
  adapter_->stepValue(from, value);
}

Encoder::CActionIncrementValue::CActionIncrementValue(UIF::CUIFValueModel* model, float rangeAngle, float step)
    : CIncrementItem(rangeAngle, step), model_(model) {
  TCSI::assertThat(model != nullptr, kSource);
  model_->addCallback(this);
  computeValuePerRotation(model_->getMin(), model_->getMax());
}

Encoder::CActionIncrementValue::~CActionIncrementValue() { model_->removeCallback(this); }

void Encoder::CActionIncrementValue::onModelChanged() {
  computeValuePerRotation(model_->getMin(), model_->getMax());
}

// Unlike the parameter binding this one keeps no request: the base is read from the model at every
// turn. Without a step roundToStep returns t itself and the remainder starts at 0.
void Encoder::CActionIncrementValue::apply(float delta) {
  const float t = model_->getValue() + delta + remainder_;
  const float r = roundToStep(t);
  remainder_ = t - r;
  if (r == model_->getValue()) return;
  if (r > model_->getMax()) {
    model_->setValue(model_->getMax());
  } else if (r < model_->getMin()) {
    model_->setValue(model_->getMin());
  } else {
    // If the model keeps whole numbers and is given 12.4, it holds 12 and the 0.4 goes into the
    // remainder instead of being lost.
    model_->setValue(r);
    // What the model made of it (its own rounding) is carried too.
    remainder_ += r - model_->getValue();
  }
}

// ---- the map and its actions ----

Encoder::CMIEMapAction::CAction::CAction(std::int32_t code, CMIEMapAction* map) : code_(code), map_(map) {
  TCSI::assertThat(map != nullptr, kSource);
}

// The value it is run with is ignored. The code is cut to 16 bits before the lookup, so 0x10002
// finds encoder 2. The map is held by plain pointer and has to outlive its actions.
void Encoder::CMIEMapAction::CAction::execute(float) {
  if (CUIManualIncrementEncoder* encoder = map_->findEncoder(static_cast<std::uint16_t>(code_ & 0xFFFF))) {
    executeOn(*encoder);
  }
}

Encoder::CMIEMapAction::CActionPushAction::CActionPushAction(std::int32_t code, CMIEMapAction* map,
                                                             UICI::IUIAction* action, float valuePerRotation)
    : CAction(code, map), valuePerRotation_(valuePerRotation), action_(action) {}

// Every run pushes a fresh binding that shares the same action, so two runs need two pops.
void Encoder::CMIEMapAction::CActionPushAction::executeOn(CUIManualIncrementEncoder& encoder) {
  encoder.pushAction(action_.get(), valuePerRotation_);
}

void Encoder::CMIEMapAction::CActionPushNULLAction::executeOn(CUIManualIncrementEncoder& encoder) {
  encoder.pushNullAction();
}

void Encoder::CMIEMapAction::CActionPopAction::executeOn(CUIManualIncrementEncoder& encoder) { encoder.popAction(); }

Encoder::CMIEMapAction::CActionPushParamAction::CActionPushParamAction(std::int32_t code, CMIEMapAction* map,
                                                                       UICI::CUIParamAdapter* adapter,
                                                                       float rangeAngle, float step)
    : CAction(code, map), rangeAngle_(rangeAngle), step_(step), adapter_(adapter) {
  TCSI::assertThat(adapter != nullptr, kSource);
}

void Encoder::CMIEMapAction::CActionPushParamAction::executeOn(CUIManualIncrementEncoder& encoder) {
  encoder.pushParamAction(adapter_.get(), rangeAngle_, step_);
}

Encoder::CMIEMapAction::CActionPushValueAction::CActionPushValueAction(std::int32_t code, CMIEMapAction* map,
                                                                       UIF::CUIFValueModel* model, float rangeAngle,
                                                                       float step)
    : CAction(code, map), rangeAngle_(rangeAngle), step_(step), model_(model) {
  TCSI::assertThat(model != nullptr, kSource);
}

void Encoder::CMIEMapAction::CActionPushValueAction::executeOn(CUIManualIncrementEncoder& encoder) {
  encoder.pushValueAction(model_.get(), rangeAngle_, step_);
}

UICI::IUIAction* Encoder::CMIEMapAction::createPopAction(std::int32_t code) { return new CActionPopAction(code, this); }

UICI::IUIAction* Encoder::CMIEMapAction::createPushAction(std::int32_t code, UICI::IUIAction* action,
                                                          float valuePerRotation) {
  return new CActionPushAction(code, this, action, valuePerRotation);
}

UICI::IUIAction* Encoder::CMIEMapAction::createPushNULLAction(std::int32_t code) {
  return new CActionPushNULLAction(code, this);
}

UICI::IUIAction* Encoder::CMIEMapAction::createPushParamAction(std::int32_t code, UICI::CUIParamAdapter* adapter,
                                                               float rangeAngle, float step) {
  return new CActionPushParamAction(code, this, adapter, rangeAngle, step);
}

UICI::IUIAction* Encoder::CMIEMapAction::createPushValueAction(std::int32_t code, UIF::CUIFValueModel* model,
                                                               float rangeAngle, float step) {
  return new CActionPushValueAction(code, this, model, rangeAngle, step);
}

void Encoder::CMIEMapAction::registerEncoder(CUIManualIncrementEncoder* encoder) {
  if (encoder == nullptr || std::find(encoders_.begin(), encoders_.end(), encoder) != encoders_.end()) return;
  encoders_.push_back(encoder);
}

// The list holds plain pointers and the encoder's destructor does not call this, so an encoder
// must be taken out before it is destroyed, or findEncoder would read a dead object.
void Encoder::CMIEMapAction::unregisterEncoder(CUIManualIncrementEncoder* encoder) {
  if (encoder == nullptr) return;
  std::erase(encoders_, encoder);
}

CUIManualIncrementEncoder* Encoder::CMIEMapAction::findEncoder(std::uint16_t code) const {
  const auto found = std::find_if(encoders_.begin(), encoders_.end(),
                                  [code](const CUIManualIncrementEncoder* e) { return e->getEncoderCode() == code; });
  return found == encoders_.end() ? nullptr : *found;
}

void Encoder::CMIEMapAction::terminate() {
  IUIThing::terminate();
  // Nothing may touch the map after this, and it must have been allocated with `new`.
  delete this;
}

// ---- the encoder ----

Encoder::CUIManualIncrementEncoder(std::uint16_t encoderCode)
    : IUIReactive("CUIManualIncrementEncoder", "UIReactive"), encoderCode_(encoderCode) {}

// Ends the subscription even when deactivate was not run before destruction.
Encoder::~CUIManualIncrementEncoder() { registerEncoderCode(encoderCode_, false); }

void Encoder::push(std::unique_ptr<CActionItem> binding) { stack_.push_back(std::move(binding)); }

void Encoder::pushAction(UICI::IUIAction* action, float valuePerRotation) {
  push(std::make_unique<CActionItem>(action, valuePerRotation));
}

// The 0 makes applyDelta stop at this binding, which also shields the bindings beneath it from the
// knob.
void Encoder::pushNullAction() { push(std::make_unique<CActionItem>(nullptr, 0.0f)); }

void Encoder::pushParamAction(UICI::CUIParamAdapter* adapter, float rangeAngle, float step) {
  TCSI::assertThat(adapter != nullptr, kSource);
  const std::int32_t id = adapter->getParamId();
  if (!isTurnable(PARI::CParamInfo::getType(id))) {
    traceLine(TCSI::eTraceWarning, "knob " + std::to_string(encoderCode_) + ": parameter " + std::to_string(id) +
                                       " (" + PARI::CParamInfo::getName(id) +
                                       ") is not a bool, long or float; the knob does nothing for it");
    pushNullAction();
    return;
  }
  push(std::make_unique<CActionIncrementParam>(adapter, rangeAngle, step));
}

void Encoder::pushValueAction(UIF::CUIFValueModel* model, float rangeAngle, float step) {
  push(std::make_unique<CActionIncrementValue>(model, rangeAngle, step));
}

void Encoder::popAction() {
  // Destroying an increment binding also removes its callback from the model.
  if (!stack_.empty()) stack_.pop_back();
}

// The binding is chosen when the movement has settled, so a burst begun before a push goes to the
// newly pushed one. For example, a sum of 8 at 160 per rotation and 64 ticks per rotation applies
// 8 * 160 / 64 = 20. The tick check also keeps the division from a zero divisor.
void Encoder::applyDelta(std::int32_t sum) {
  CActionItem* top = getTopAction();
  if (!enabled_ || top == nullptr || ticksPerRotation_ <= 0.0f || top->getValuePerRotation() == 0.0f) return;
  top->apply(static_cast<float>(sum) * top->getValuePerRotation() / ticksPerRotation_);
}

void Encoder::activate(UICI::CUIConfirmationTokenPtr) { registerEncoderCode(encoderCode_, true); }

void Encoder::deactivate(UICI::CUIConfirmationTokenPtr) { registerEncoderCode(encoderCode_, false); }

void Encoder::onCMsgMIEEncoderValueChanged(MIEI::CMsgMIEEncoderValueChanged& message) {
  if (stack_.empty() || !enabled_) return;
  // The count belongs to the event class, so all encoders share the limit. The movement of a
  // dropped message is lost, not added to a later one.
  if (evUICUtilMIEValueChanged::getAllocatedCount() >= kMIEValueChangedLimit) return;
  // The latest tick count scales the whole sum when it is applied, including events gathered
  // earlier.
  ticksPerRotation_ = static_cast<float>(message.getTicksPerRotation());
  IUIReactive::post(new evUICUtilMIEValueChanged(message.getDelta()), kSource);
}

// ---- the started state: idle, or the movement settling ----

void Encoder::enterStarted() {
  deltaSum_ = 0;
  settleTimeout_.reset();
}

void Encoder::exitStarted() {
  // Cancelled so that no settle timeout outlives the started state; enterStarted clears whatever
  // sum was left unapplied.
  if (settleTimeout_) cancelTimeout(settleTimeout_);
}

oxf::TakeEventStatus Encoder::handleInReady(oxf::OMEvent& ev) {
  if (!isStarted()) return oxf::eEventNotConsumed;
  if (evUICUtilMIEValueChanged::isTypeOf(ev)) {
    // Opposite movements cancel out: deltas 3, 4 and -2 at 0, 20 and 40 ms are applied as a single
    // 5 at about 90 ms.
    deltaSum_ += static_cast<evUICUtilMIEValueChanged&>(ev).delta;
    // Entering (again) the settling state restarts its time.
    if (settleTimeout_) cancelTimeout(settleTimeout_);
    settleTimeout_ = scheduleTimeout(kSettleMs);
    return oxf::eEventConsumed;
  }
  if (settleTimeout_ && isTimeout(ev, settleTimeout_)) {
    // The handle and the sum are cleared before applyDelta runs bindings and their actions, so the
    // state is already idle for whatever those set off.
    settleTimeout_.reset();
    const std::int32_t sum = deltaSum_;
    deltaSum_ = 0;
    applyDelta(sum);
    return oxf::eEventConsumed;
  }
  return oxf::eEventNotConsumed;
}

}  // namespace UICUtil
