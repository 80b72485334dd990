// `CArgument`: one named, typed input or result of an edit command (a
// position, a title, an element, a selection, a parameter ...).
//
// An argument holds a value of exactly one of eight kinds, fixed when it is
// made; the fields of the other kinds keep their defaults. Reading it as
// another kind is a programming error, never a quiet conversion: the getter
// fails an assertion. Arguments are shared, not copied: a command's map and
// the caller's map hold the same object, so the counted pointer
// (`TArgumentPtr`) is the only way to hold one. The count is a plain 16-bit
// counter (edit commands run on one thread).
#pragma once

#include <cstdint>
#include <string>

#include "core/mmu/rc_ptr.h"
#include "parameters/pari/parameter.h"
#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/model/rez/element_vector.h"
#include "stitchprogram/processor/rez/operand.h"

namespace REZ {

// The kinds, with the values they are stored and compared by.
enum EArgumentType : std::int32_t {
  eBoolArgument = 1,
  eDoubleArgument = 2,
  eIntegerArgument = 3,
  eStringArgument = 4,
  eElementArgument = 5,
  eElementVectorArgument = 6,
  eOperandArgument = 7,
  eParameterArgument = 8,
};

class CArgument final {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/cargument";

  CArgument(const char* name, bool value);
  CArgument(const char* name, double value);
  CArgument(const char* name, std::int32_t value);
  // A null text is stored as the empty text.
  CArgument(const char* name, const char* value);
  CArgument(const char* name, TElementPtr value);
  // A copy of the vector.
  CArgument(const char* name, const CElementVector& value);
  CArgument(const char* name, TOperandPtr value);
  CArgument(const char* name, PARI::TParameterPtr value);
  CArgument(const CArgument&) = delete;
  CArgument& operator=(const CArgument&) = delete;
  ~CArgument();

  const std::string& getName() const noexcept { return name_; }
  EArgumentType getType() const noexcept { return type_; }

  // Each an assertion failure for an argument of another kind. The element,
  // operand and parameter getters answer none when the argument holds none.
  bool getBool() const;
  double getDouble() const;
  std::int32_t getInteger() const;
  const std::string& getString() const;
  AElement* getElement() const;
  const CElementVector& getElementVector() const;
  IOperand* getOperand() const;
  PARI::CParameter* getParameter() const;

  void addRef();
  // Drops a reference; the last one deletes the argument.
  void release();
  std::uint16_t getRefCount() const noexcept { return refCount_; }

 private:
  CArgument(const char* name, EArgumentType type);
  // The assertion of a getter asked of another kind.
  void expectType(EArgumentType type) const;

  bool boolValue_ = false;
  double doubleValue_ = 0.0;
  TElementPtr element_;
  CElementVector elementVector_;
  std::int32_t integerValue_ = 0;
  std::string name_;
  TOperandPtr operand_;
  PARI::TParameterPtr parameter_;
  std::string stringValue_;
  EArgumentType type_;
  std::uint16_t refCount_ = 0;
};

using TArgumentPtr = MMU::CRcPtr<CArgument>;

// A new argument, held: makeArgument("Position", std::int32_t{-1}).
template <class TValue>
TArgumentPtr makeArgument(const char* name, TValue value) {
  return TArgumentPtr(new CArgument(name, value));
}

}  // namespace REZ
