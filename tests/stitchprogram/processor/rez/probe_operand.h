// Test support of the operand tests: operand trees made in one line, and a
// probe operand that reports what is done to it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "parameters/pari/parameter.h"
#include "serialization/seri/ser_context.h"
#include "stitchprogram/processor/rez/control_link.h"
#include "stitchprogram/processor/rez/operations.h"

namespace reztest {

inline REZ::TOperandPtr constant(double value) {
  return REZ::TOperandPtr(new REZ::CConstantOperation(value));
}
inline REZ::TOperandPtr link(const PARI::TParameterPtr& parameter) {
  return REZ::TOperandPtr(new REZ::CControlLink(parameter));
}

// The operand's value, or `fallback` when it has none.
inline double valueOr(const REZ::IOperand& operand, double fallback) {
  double value = 0.0;
  return operand.getValue(&value) ? value : fallback;
}

// An operand whose class name, type code, value and validity a test sets,
// which counts the reverse resolution pass and tells when it is destroyed.
// It stores nothing; read back it is whatever the reading factory makes of
// its class name.
class CProbeOperand final : public REZ::IOperand {
 public:
  explicit CProbeOperand(std::string className = "ProbeOperation",
                         std::int32_t type = REZ::eConstant)
      : className_(std::move(className)), type_(type) {}
  ~CProbeOperand() override {
    if (destroyed != nullptr) *destroyed = true;
  }

  const char* getClassName() const override { return className_.c_str(); }
  void describe(SERI::ISerContext& /*context*/) override {}
  bool canHaveOperandOfType(std::int32_t /*typeCode*/) const override { return false; }
  std::uint32_t getCountOfOperands() const override { return 0; }
  std::int32_t getOperationType() const override { return type_; }
  PARI::TParameterPtr getParameter() const override { return parameter; }
  bool getValue(double* value) const override {
    if (!hasValue || value == nullptr) return false;
    *value = valueToGive;
    return true;
  }
  bool isValid() const override { return valid; }
  REZ::TOperandPtr makeCopy() const override { return REZ::TOperandPtr(new CProbeOperand); }
  bool resolveReverseReferenceInformation() override {
    ++reverseResolutions;
    return resolves;
  }

  bool hasValue = true;
  double valueToGive = 0.0;
  bool valid = true;
  bool resolves = true;
  int reverseResolutions = 0;
  PARI::TParameterPtr parameter;
  bool* destroyed = nullptr;

 private:
  std::string className_;
  std::int32_t type_;
};

}  // namespace reztest
