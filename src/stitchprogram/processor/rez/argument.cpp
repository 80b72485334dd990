#include "stitchprogram/processor/rez/argument.h"

#include <utility>

#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/model/rez/ref_count.h"
#include "system/tcsi/assertion.h"

namespace REZ {

CArgument::CArgument(const char* name, EArgumentType type)
    : name_(name != nullptr ? name : ""), type_(type) {}

CArgument::CArgument(const char* name, bool value) : CArgument(name, eBoolArgument) {
  boolValue_ = value;
}

CArgument::CArgument(const char* name, double value) : CArgument(name, eDoubleArgument) {
  doubleValue_ = value;
}

CArgument::CArgument(const char* name, std::int32_t value) : CArgument(name, eIntegerArgument) {
  integerValue_ = value;
}

CArgument::CArgument(const char* name, const char* value) : CArgument(name, eStringArgument) {
  stringValue_ = value != nullptr ? value : "";
}

CArgument::CArgument(const char* name, TElementPtr value) : CArgument(name, eElementArgument) {
  element_ = std::move(value);
}

CArgument::CArgument(const char* name, const CElementVector& value)
    : CArgument(name, eElementVectorArgument) {
  elementVector_ = value;
}

CArgument::CArgument(const char* name, TOperandPtr value) : CArgument(name, eOperandArgument) {
  operand_ = std::move(value);
}

CArgument::CArgument(const char* name, PARI::TParameterPtr value)
    : CArgument(name, eParameterArgument) {
  parameter_ = std::move(value);
}

CArgument::~CArgument() = default;

void CArgument::expectType(EArgumentType type) const {
  TCSI::assertThat(type_ == type, kAssertSource);
}

bool CArgument::getBool() const {
  expectType(eBoolArgument);
  return boolValue_;
}

double CArgument::getDouble() const {
  expectType(eDoubleArgument);
  return doubleValue_;
}

std::int32_t CArgument::getInteger() const {
  expectType(eIntegerArgument);
  return integerValue_;
}

const std::string& CArgument::getString() const {
  expectType(eStringArgument);
  return stringValue_;
}

AElement* CArgument::getElement() const {
  expectType(eElementArgument);
  return element_.get();
}

const CElementVector& CArgument::getElementVector() const {
  expectType(eElementVectorArgument);
  return elementVector_;
}

IOperand* CArgument::getOperand() const {
  expectType(eOperandArgument);
  return operand_.get();
}

PARI::CParameter* CArgument::getParameter() const {
  expectType(eParameterArgument);
  return parameter_.get();
}

void CArgument::addRef() { countReference(refCount_, kAssertSource); }

void CArgument::release() {
  if (dropReference(refCount_, kAssertSource)) delete this;
}

}  // namespace REZ
