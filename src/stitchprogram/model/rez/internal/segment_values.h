// Reading values for the segment's computations: operands and parameters
// that may lack what is asked of them (a stored stitch program is input, so a
// missing value is an answer, never a crash).
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "core/helpers/helpers.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "stitchprogram/processor/rez/operand.h"
#include "stitchprogram/processor/rez/operations.h"
#include "stitchprogram/processor/rez/repeat_condition.h"

namespace REZ::segmentvalues {

// The operand's value; false without the operand or its value.
inline bool valueOf(const TOperandPtr& operand, double& value) {
  return !operand.isNull() && operand->getValue(&value);
}

// The operand's value, or 0.
inline double valueOrZero(const TOperandPtr& operand) {
  double value = 0.0;
  return valueOf(operand, value) ? value : 0.0;
}

// The number a bool, long or float variant holds; none for anything else.
inline std::optional<double> numberOf(const PARI::CVariant* value) {
  if (value == nullptr || (!value->isBool() && !value->isNumeric())) return std::nullopt;
  return value->getDouble();
}

// The parameter's value at the layer, with the lower layers behind it.
inline std::optional<double> layerValueOf(const PARI::TParameterConstPtr& parameter,
                                          std::int32_t layer) {
  if (parameter.isNull()) return std::nullopt;
  return numberOf(parameter->getValue(layer, true));
}

// The effective TEMP value (TEMP, else USER, else DEFAULT).
inline std::optional<double> temporaryOf(const PARI::TParameterConstPtr& parameter) {
  return layerValueOf(parameter, PARI::TEMP);
}

// The effective TEMP value, or 0.
inline double temporaryOrZero(const PARI::TParameterConstPtr& parameter) {
  return temporaryOf(parameter).value_or(0.0);
}

// The effective TEMP value of the operand's parameter.
inline std::optional<double> temporaryOf(const TOperandPtr& operand) {
  return operand.isNull() ? std::nullopt : temporaryOf(operand->getParameter());
}

// A number of a parameter's limit, or the fallback.
inline double limitOr(const PARI::CVariant* limit, double fallback) {
  return numberOf(limit).value_or(fallback);
}

// A new counted operand or condition.
template <class T, class... Args>
TOperandPtr newOperand(Args&&... args) {
  return TOperandPtr(new T(std::forward<Args>(args)...));
}
template <class T, class... Args>
TRepeatConditionPtr newCondition(Args&&... args) {
  return TRepeatConditionPtr(new T(std::forward<Args>(args)...));
}

// The value rounded to a multiple of the step (0.001: the step of scale
// limits).
inline double rounded(double value, double step = 0.001) {
  helpers::roundToMultiple(value, step);
  return value;
}

// New overriding limits of the parameter.
inline void overrideLimits(const PARI::TParameterPtr& parameter, double minimum, double maximum) {
  parameter->setMinOverride(new PARI::CVariant(static_cast<float>(minimum)));
  parameter->setMaxOverride(new PARI::CVariant(static_cast<float>(maximum)));
}

// The scaler times -1 while the mirror operand is true.
inline TOperandPtr mirrored(const TOperandPtr& scaler, const TOperandPtr& mirror) {
  return newOperand<CProductOperation>(
      scaler, newOperand<CConditionalOperation>(newOperand<CLinkingOperation>(mirror),
                                                newOperand<CConstantOperation>(-1.0),
                                                newOperand<CConstantOperation>(1.0)));
}

}  // namespace REZ::segmentvalues
