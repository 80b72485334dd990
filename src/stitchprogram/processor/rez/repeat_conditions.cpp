/*
 * Decides when a repeated element has had its last pass, by reading operands afresh at each
 * question and writing counters and triggers back to the operands' parameters. The constructors
 * turn unsuitable operands into null pointers, so later code needs only a null test. Reads pass
 * through one helper that yields a bool or numeric value or nothing, and writes are skipped when
 * the parameter's type is not settable. The counted conditions must be asked whether they are
 * fulfilled before they are updated, because the update after the last pass reloads the counter.
 * The switched condition holds no counter and delegates to three other conditions.
 */
#include "stitchprogram/processor/rez/repeat_conditions.h"

#include <cstdint>

#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "stitchprogram/model/rez/rez_trace.h"

namespace REZ {
namespace {

// The type code an update operand of a switched condition must have; no
// operand class has it.
constexpr std::int32_t kUpdateOperandType = 6;

// Passes a control link through and turns everything else, null included, into a null pointer.
TOperandPtr onlyControlLink(const TOperandPtr& operand) {
  return !operand.isNull() && isControlLinkType(operand->getOperationType()) ? operand
                                                                             : TOperandPtr();
}

TOperandPtr onlyOfType(const TOperandPtr& operand, std::int32_t typeCode) {
  return !operand.isNull() && operand->getOperationType() == typeCode ? operand : TOperandPtr();
}

// Whether the parameter's catalogue type takes the typed TEMP setters.
bool isSettable(const PARI::CParameter& parameter) {
  const std::int32_t type = parameter.getType();
  return type == PARI::eVariantBool || type == PARI::eVariantLong || type == PARI::eVariantFloat;
}

// The effective TEMP value of the operand's parameter when it is a bool or a
// number; none without an operand, a parameter or such a value. It lives as
// long as the parameter holds it.
const PARI::CVariant* numberOf(const TOperandPtr& operand, PARI::TParameterPtr& parameter) {
  if (operand.isNull()) return nullptr;
  // Stored in the caller's variable, not in a local, because the value returned below belongs to
  // the parameter and is read after this function has ended.
  parameter = operand->getParameter();
  if (parameter.isNull()) return nullptr;
  const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
  if (value == nullptr || (!value->isBool() && !value->isNumeric())) return nullptr;
  return value;
}

// The operand's parameter as a long, when it has a value.
bool longOf(const TOperandPtr& operand, std::int32_t& value) {
  PARI::TParameterPtr parameter;
  const PARI::CVariant* number = numberOf(operand, parameter);
  // On failure the output keeps what it held, so callers must not use it unless the answer is
  // true.
  if (number == nullptr) return false;
  value = number->getLong();
  return true;
}

// Does nothing, and reports nothing, when the operand, its parameter or a settable type is
// missing; a caller that then returns true has not checked that the write took place.
void setLong(const TOperandPtr& operand, std::int32_t value) {
  const PARI::TParameterPtr parameter = operand.isNull() ? PARI::TParameterPtr()
                                                         : operand->getParameter();
  if (!parameter.isNull() && isSettable(*parameter)) parameter->setTempLong(value);
}

// "\r\n  <name>(  true )\r\n\r\n" as an info line, when info lines are on.
void traceState(const char* name, bool fulfilled) {
  TCSI::CTraceSource& source = traceSource();
  if (!TCSI::isTraceEnabled(source, TCSI::eTraceInfo)) return;
  // The name passed in already ends with the opening bracket, so only the closing one is written
  // here.
  TCSI::openTraceLine(source, TCSI::eTraceInfo, TCSI::eKindDefault)
      ->writeCString("\r\n")
      .writeCString(name)
      .writeCString(fulfilled ? " true " : " false ")
      .writeCString(")\r\n\r\n");
}

}  // namespace

// ---------------------------------------------------------------- counted down

CRepeatConditionCountedDescending::CRepeatConditionCountedDescending(const TOperandPtr& remainder,
                                                                     const TOperandPtr& count,
                                                                     const char* label)
    : IRepeatCondition(label),
      remainder_(onlyControlLink(remainder)),
      count_(onlyControlLink(count)) {}

bool CRepeatConditionCountedDescending::isFulfilled() const {
  std::int32_t start = 0;
  std::int32_t remainder = 0;
  // A start of 0 or less means no counted repetition, so even a remainder of 1 does not count as
  // the last pass.
  if (remainder_.isNull() || !longOf(count_, start) || start <= 0) return false;
  return longOf(remainder_, remainder) && remainder == 1;
}

void CRepeatConditionCountedDescending::reset() {
  // Without a start value there is nothing to start from.
  std::int32_t start = 0;
  if (!remainder_.isNull() && longOf(count_, start)) setLong(remainder_, start);
}

// With a start of 3 the remainder goes 3, 2, 1 and the condition is fulfilled at 1; the next
// update loads 3 again.
bool CRepeatConditionCountedDescending::update() {
  std::int32_t remainder = 0;
  std::int32_t start = 0;
  // Both values must be readable before anything is written, so a missing start value also stops
  // the countdown.
  if (!longOf(remainder_, remainder) || !longOf(count_, start)) return false;
  if (remainder > 1) {
    setLong(remainder_, remainder - 1);
    return true;
  }
  // Reached with a remainder of 1 or less, so a remainder of 0 or a negative one is reloaded as
  // well.
  if (start > 0) {
    reset();
    return true;
  }
  // With no start to reload, a leftover 1 or a negative remainder is brought to 0; the test avoids
  // writing a 0 over a 0.
  if (remainder != 0) setLong(remainder_, 0);
  return false;
}

// ---------------------------------------------------------------- counted up

CRepeatConditionCountedAscending::CRepeatConditionCountedAscending(const TOperandPtr& counter,
                                                                   const TOperandPtr& limit,
                                                                   const char* label)
    : IRepeatCondition(label),
      counter_(onlyControlLink(counter)),
      limit_(onlyControlLink(limit)) {}

bool CRepeatConditionCountedAscending::isFulfilled() const {
  std::int32_t limit = 0;
  std::int32_t counter = 0;
  if (counter_.isNull() || !longOf(limit_, limit) || limit <= 0) return false;
  // Compared with at least, not equality, so lowering the limit below the current counter still
  // ends the repetition: counter 5 with a new limit of 3 is fulfilled.
  return longOf(counter_, counter) && counter >= limit;
}

void CRepeatConditionCountedAscending::reset() { setLong(counter_, 0); }

// With a limit of 3 the counter goes 0, 1, 2, 3, is fulfilled at 3, and the next update returns it
// to 0. If the limit operand exists but is 0, negative or unreadable, the counter keeps climbing
// without being fulfilled.
bool CRepeatConditionCountedAscending::update() {
  if (counter_.isNull() || limit_.isNull()) return false;
  // Must be tested before the increment, otherwise the counter would pass the limit without being
  // set back.
  if (isFulfilled()) {
    reset();
    return true;
  }
  std::int32_t counter = 0;
  if (!longOf(counter_, counter)) return false;
  setLong(counter_, PARI::addSaturated(counter, 1));
  return true;
}

// ---------------------------------------------------------------- compared

CRepeatConditionCompared::CRepeatConditionCompared(const TOperandPtr& current,
                                                   const TOperandPtr& end,
                                                   const TOperandPtr& step, const char* label)
    : IRepeatCondition(label), current_(onlyControlLink(current)), end_(end), step_(step) {}

bool CRepeatConditionCompared::isFulfilled() const { return isFulfilledWith(0.0); }

bool CRepeatConditionCompared::isFulfilledAfter(const double* extraLength) const {
  return extraLength != nullptr && isFulfilledWith(*extraLength);
}

bool CRepeatConditionCompared::isFulfilledWith(double extraLength) const {
  if (current_.isNull() || end_.isNull() || step_.isNull()) return false;
  double current = 0.0;
  double end = 0.0;
  double step = 0.0;
  // Read through the operands' own values rather than as longs, so that fractions of a length
  // count.
  if (!current_->getValue(&current) || !end_->getValue(&end) || !step_->getValue(&step)) {
    return false;
  }
  const double remaining = end - current + extraLength;
  // The tolerance of 0.01 absorbs rounding. With step 1, end 10 and current 9.995, the remaining
  // 0.005 is fulfilled; with step -1, end 0 and current 0.005, the remaining -0.005 is fulfilled
  // too.
  return step >= 0.0 ? remaining <= 0.01 : remaining >= -0.01;
}

// ---------------------------------------------------------------- observed

CRepeatConditionObserved::CRepeatConditionObserved(const TOperandPtr& observed, const char* label)
    : IRepeatCondition(label), observed_(observed) {}

bool CRepeatConditionObserved::isFulfilled() const {
  double value = 0.0;
  return !observed_.isNull() && observed_->getValue(&value) && value > 0.0;
}

void CRepeatConditionObserved::trace() const {
  if (!observed_.isNull()) traceState("  CRepeatConditionObserved( ", isFulfilled());
}

// ---------------------------------------------------------------- triggered

CRepeatConditionTriggered::CRepeatConditionTriggered(const TOperandPtr& trigger, const char* label)
    : IRepeatCondition(label), trigger_(onlyControlLink(trigger)) {}

// Reading leaves the trigger set, and this condition's update does nothing, so the answer stays
// true until a reset or another writer clears the parameter.
bool CRepeatConditionTriggered::isFulfilled() const {
  PARI::TParameterPtr parameter;
  const PARI::CVariant* value = numberOf(trigger_, parameter);
  return value != nullptr && value->getBool();
}

void CRepeatConditionTriggered::reset() {
  const PARI::TParameterPtr parameter = trigger_.isNull() ? PARI::TParameterPtr()
                                                          : trigger_->getParameter();
  if (!parameter.isNull() && isSettable(*parameter)) parameter->setTempBool(false);
}

void CRepeatConditionTriggered::trace() const {
  if (!trigger_.isNull()) traceState("  CRepeatConditionTriggered( ", isFulfilled());
}

// ---------------------------------------------------------------- switched

CRepeatConditionSwitched::CRepeatConditionSwitched(
    const TRepeatConditionPtr& selector, const TRepeatConditionPtr& whenTrue,
    const TRepeatConditionPtr& whenFalse, const TOperandPtr& operandTrue,
    const TOperandPtr& operandFalse, const char* label)
    : IRepeatCondition(label),
      selector_(selector),
      whenTrue_(whenTrue),
      whenFalse_(whenFalse),
      operandTrue_(onlyOfType(operandTrue, kUpdateOperandType)),
      operandFalse_(onlyOfType(operandFalse, kUpdateOperandType)) {}

bool CRepeatConditionSwitched::isFulfilled() const {
  // All three are required even though only one branch is asked, so a missing unchosen branch also
  // gives false.
  if (selector_.isNull() || whenTrue_.isNull() || whenFalse_.isNull()) return false;
  return selector_->isFulfilled() ? whenTrue_->isFulfilled() : whenFalse_->isFulfilled();
}

void CRepeatConditionSwitched::reset() {
  if (!whenTrue_.isNull()) whenTrue_->reset();
  if (!whenFalse_.isNull()) whenFalse_->reset();
  if (!selector_.isNull()) selector_->reset();
}

bool CRepeatConditionSwitched::update() {
  if (selector_.isNull() || whenTrue_.isNull() || whenFalse_.isNull()) return false;
  // The selector moves first, so the branch updated below is the one it chooses after its own
  // update, which can differ from the branch that answered the preceding question.
  selector_->update();
  const bool onBranch = selector_->isFulfilled();
  (onBranch ? whenTrue_ : whenFalse_)->update();
  const TOperandPtr& operand = onBranch ? operandTrue_ : operandFalse_;
  if (!operand.isNull()) operand->update();
  // Says that all three conditions were present, not that a counter moved; the answers of the
  // inner updates are dropped.
  return true;
}

}  // namespace REZ
