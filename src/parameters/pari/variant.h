// `CVariant`: one typed value of a parameter (a layer's value, later also a
// limit or a value carried by a message).
//
// A variant is small and shared: whoever keeps one holds a counted reference
// (`MMU::CRcPtr<CVariant>`), counted in the object with a 16-bit count under
// the OS services' lock, so references may be taken and dropped on any
// thread. A shared variant is never changed: an owner that wants another
// value puts a new variant in place of the old one. Variants come from their
// own fixed pool, so that the tens of thousands of them a machine holds do
// not churn the heap.
//
// So far a variant holds nothing, a bool, a long or a float; the types that
// own storage (strings, vectors, byte arrays) come with the parameter
// catalogue that needs them.
#pragma once

#include <cstdint>

#include "core/mmu/pooled.h"
#include "core/mmu/rc_ptr.h"

namespace PARI {

// Value type codes; the parameter catalogue uses the same codes.
enum EVariantType : std::uint16_t {
  eVariantNull = 0,
  eVariantBool = 1,
  eVariantLong = 2,
  eVariantFloat = 3,
};

class CVariant final : public MMU::CPooled<CVariant, "CVariant"> {
 public:
  // Every form starts with no reference: whoever keeps the variant adds the
  // first one.
  CVariant() noexcept : type_(eVariantNull), long_(0) {}
  explicit CVariant(bool value) noexcept : type_(eVariantBool), long_(value ? 1 : 0) {}
  explicit CVariant(std::int32_t value) noexcept : type_(eVariantLong), long_(value) {}
  explicit CVariant(float value) noexcept : type_(eVariantFloat), float_(value) {}
  // Type and value of the other, with a count of its own.
  CVariant(const CVariant& other) noexcept;
  CVariant& operator=(const CVariant&) = delete;
  ~CVariant() = default;

  void addRef();
  // Drops one reference; the last one returns the variant to its pool.
  void release();

  EVariantType getType() const noexcept { return type_; }
  bool isNull() const noexcept { return type_ == eVariantNull; }
  bool isBool() const noexcept { return type_ == eVariantBool; }
  bool isLong() const noexcept { return type_ == eVariantLong; }
  bool isFloat() const noexcept { return type_ == eVariantFloat; }
  // Long or float: the values that take part in arithmetic.
  bool isNumeric() const noexcept { return isLong() || isFloat(); }

  // A bool as 0 or 1, a long as it is, a float truncated toward zero (beyond
  // the 32-bit range it saturates, NaN gives 0). Any other type has no long
  // value: asking for one is an assertion failure.
  std::int32_t getLong() const;

 private:
  std::int16_t refCount_ = 0;
  EVariantType type_;
  union {
    std::int32_t long_;  // also the bool, as 0 or 1
    float float_;
  };
};

// Kept small: its pool holds tens of thousands of them.
static_assert(sizeof(CVariant) == 8);

using TVariantPtr = MMU::CRcPtr<CVariant>;

}  // namespace PARI
