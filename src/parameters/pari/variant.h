// `CVariant`: the value cell of the parameters: one value of one of eight
// types (a layer's value, a limit, a value carried by a message or kept in a
// set), small, pooled and shared by counting.
//
// Sharing. Whoever keeps a variant holds a counted reference
// (`MMU::CRcPtr<CVariant>`, or a pool handle that stands for one), counted
// in the object with a 16-bit count under the OS services' lock, so
// references may be taken and dropped on any thread. A variant that is
// shared is never changed: an owner that wants another value puts a new
// variant in place of the old one. Values themselves are not locked.
//
// Storage. Bools, longs and floats live inside the object; texts, vectors
// and byte arrays in storage the variant owns alone (copies copy it), made
// with the variant, so that reading a shared variant never writes it. When
// the type changes, the old storage goes first and the slot is zeroed before
// the new value is written. Variants come from their own fixed pool
// ("CVariant"), so that the tens of thousands a machine holds do not churn
// the heap; each is named by a 16-bit handle (pool_handles.h), also one made
// after the pool ran dry.
//
// Misuse (a getter or accessor of another type, adding values of a type
// without a sum) is an assertion failure; comparisons never are, see below.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "parameters/pari/pool_handles.h"
#include "serialization/bti/byte_array.h"
#include "serialization/seri/complex_type.h"

namespace SERI {
class ISerContext;
}

namespace PARI {

// Value type codes; the parameter catalogue types its parameters with the
// same codes.
enum EVariantType : std::uint16_t {
  eVariantNull = 0,
  eVariantBool = 1,
  eVariantLong = 2,
  eVariantFloat = 3,
  eVariantString = 4,
  eVariantLongVector = 5,
  eVariantDoubleVector = 6,
  eVariantStringVector = 7,
  eVariantByteArray = 8,
};

// The highest code that names a type.
inline constexpr std::uint16_t kLastVariantType = eVariantByteArray;

// a + b, at the nearest end of the 32-bit range when the sum lies beyond it.
std::int32_t addSaturated(std::int32_t a, std::int32_t b) noexcept;

class CVariant;
using TVariantPtr = MMU::CRcPtr<CVariant>;

class CVariant final : public CHandlePooled<CVariant, "CVariant"> {
 public:
  static constexpr const char* kAssertSource = "pari/defaultconfig/cvariant";

  // Every form starts with no reference: whoever keeps the variant adds the
  // first one.
  CVariant() noexcept : type_(eVariantNull) { slot_.any = nullptr; }
  explicit CVariant(bool value) noexcept;
  explicit CVariant(std::int32_t value) noexcept;
  // Stored as a long, bit for bit.
  explicit CVariant(std::uint32_t value) noexcept;
  explicit CVariant(float value) noexcept;
  // Type 4, a copy of the text (a null text counts as empty).
  explicit CVariant(const char* text);
  explicit CVariant(const std::string& text);
  explicit CVariant(const std::vector<std::int32_t>& values);
  explicit CVariant(const std::vector<double>& values);
  explicit CVariant(const std::vector<std::string>& values);
  // Type 8; takes the array over (none gives an empty array).
  explicit CVariant(BTI::CByteArray* array);
  // The empty value of the type: false, 0, 0.0, an empty text, vector or
  // byte array; a code that names no type is kept as given, with an empty
  // slot (it then reads as nothing).
  explicit CVariant(EVariantType type);
  // The conversion of the typed parameter setters: a bool gets value != 0, a
  // long the value truncated toward zero (saturated at the 32-bit range), a
  // float the value; any other type is an assertion failure.
  CVariant(float value, EVariantType type);
  // Type and value of the other (texts, vectors and arrays copied), with a
  // count of its own.
  CVariant(const CVariant& other);
  CVariant& operator=(const CVariant&) = delete;
  ~CVariant();

  // A new pooled deep copy, without a reference.
  CVariant* clone() const { return new CVariant(*this); }

  void addRef();
  // Drops one reference; the last one returns the variant to its pool.
  void release();
  std::int16_t getRefCount() const noexcept { return refCount_; }

  // ---- types ----
  EVariantType getType() const noexcept { return type_; }
  bool isNull() const noexcept { return type_ == eVariantNull; }
  bool isBool() const noexcept { return type_ == eVariantBool; }
  bool isLong() const noexcept { return type_ == eVariantLong; }
  bool isFloat() const noexcept { return type_ == eVariantFloat; }
  bool isReal() const noexcept { return type_ == eVariantFloat; }
  bool isString() const noexcept { return type_ == eVariantString; }
  bool isLongVector() const noexcept { return type_ == eVariantLongVector; }
  bool isDoubleVector() const noexcept { return type_ == eVariantDoubleVector; }
  bool isStringVector() const noexcept { return type_ == eVariantStringVector; }
  bool isByteArray() const noexcept { return type_ == eVariantByteArray; }
  // Long or float: the values that take part in arithmetic and limits.
  bool isNumeric() const noexcept { return isLong() || isFloat(); }

  // ---- reading (bool, long and float convert into each other) ----
  bool getBool() const;
  // A float is truncated toward zero; beyond the 32-bit range it saturates,
  // NaN gives 0.
  std::int32_t getLong() const;
  float getFloat() const;
  // A float keeps five decimals by truncation toward zero (1.234567 gives
  // 1.23456), through a 32-bit fixed-point number: a float beyond what that
  // holds (about ±21474.8) gives its nearest end, NaN 0.
  double getDouble() const;
  const std::string& getString() const;
  const BTI::CByteArray& getByteArray() const;
  const std::vector<std::int32_t>& getLongVector() const;
  const std::vector<double>& getDoubleVector() const;
  const std::vector<std::string>& getStringVector() const;

  // ---- in place, for the owner of an unshared variant ----
  bool& boolRef();
  std::int32_t& longRef();
  float& floatRef();
  std::string& stringRef();
  std::vector<std::int32_t>& longVectorRef();
  std::vector<std::string>& stringVectorRef();
  void copyDoubleVector(std::vector<double>& target) const;

  // ---- writing: the old value goes, the new one and its type come ----
  void setValue(bool value);
  void setValue(std::int32_t value);
  void setValue(float value);
  // Stored as a float (type 3).
  void setValue(double value);
  void setValue(const char* text);
  void setValue(const std::string& text);
  void setValue(const std::vector<std::int32_t>& values);
  void setValue(const std::vector<double>& values);
  void setValue(const std::vector<std::string>& values);
  // A copy of the array.
  void setValue(const BTI::CByteArray& array);
  // A deep copy of the other; nothing for itself.
  void setValue(const CVariant& other);
  // Takes the array over; none is an assertion failure.
  void assignByteArray(BTI::CByteArray* array);

  // ---- comparison ----
  // Same object or both none: true; one none or the types differ: false;
  // both type 0: true; types 1-4 compare their values (floats as floats,
  // texts byte by byte); vectors and byte arrays are never equal.
  static bool isEqual(const CVariant* a, const CVariant* b);
  // As `isEqual` up to the type check, then both read as the given type 1-4
  // through the conversions above. A value that has no reading of that type
  // (an empty value, a text read as a number) is equal to nothing: these
  // comparisons decide, they never stop the program.
  static bool isEqualAs(const CVariant* a, const CVariant* b, std::uint16_t type);
  // a < b (a > b) read as the given type 1-4 (texts byte-wise); false when
  // either is none or has no reading of that type.
  static bool isLessAs(const CVariant* a, const CVariant* b, std::uint16_t type);
  static bool isGreaterAs(const CVariant* a, const CVariant* b, std::uint16_t type);

  // A new variant (no reference) holding this value as the given type: a
  // copy for the same type or type 0 (a parameter the catalogue does not
  // know); a bool, long or float read as one another through `getBool`,
  // `getLong` and `getFloat`; none for any other pair.
  CVariant* convertedTo(std::int32_t type) const;

  // A new variant (no reference) of this variant's type: the sum of two
  // longs (saturated) or of two floats, or the two texts joined; none for no
  // operand. Any other type is an assertion failure.
  CVariant* add(const TVariantPtr& operand) const;

  // The value in the text writer's form into the string (replacing what it
  // held), which is answered: a bool as 0 or 1 and a blank, a long as
  // "%li ", a float as "%e ", a text quoted with backslash escapes, vectors
  // element by element in those forms, a byte array as quoted Base64; type 0
  // as nothing.
  std::string& toString(std::string& text) const;

  // ---- streaming ----
  // Hands the value to the context as one mandatory attribute of that name:
  // types 1-4 and 8 as simple attributes, the vectors as simple
  // collections, type 0 as nothing. Reading fills this variant, which holds
  // the empty value of the type being read.
  void describeValue(SERI::ISerContext& context, const char* name);
  // `describeValue` under "VARIANT_VALUE".
  void describe(SERI::ISerContext& context);

  // A variant pointer as a streamed object of class "VARIANT": its type as
  // the unsigned 16-bit attribute "VARIANT_TYPE" (0 for no variant), then,
  // for a variant, "VARIANT_VALUE". Reading makes a new variant (without a
  // reference) into the target, which must be empty; type 0 leaves it empty,
  // and a type code that names no type is refused as bad format.
  class CStreamer final : public SERI::IComplexType {
   public:
    CStreamer() = default;
    explicit CStreamer(CVariant** target) { setTarget(target); }

    // Binds the target and takes its type (0 without a variant).
    void setTarget(CVariant** target);

    SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
    const char* getClassName() const override { return "VARIANT"; }
    SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override;
    // The value of the target, when there is one.
    void describe(SERI::ISerContext& context) override;
    std::uint16_t getObjectId() const override { return objectId_; }
    void setObjectId(std::uint16_t id) override { objectId_ = id; }

   private:
    void createTarget();

    std::uint16_t objectId_ = 0;
    CVariant** target_ = nullptr;
    std::uint16_t type_ = eVariantNull;
  };

 private:
  union CSlot {
    bool boolValue;
    std::int32_t longValue;
    float floatValue;
    std::string* string;
    std::vector<std::int32_t>* longVector;
    std::vector<double>* doubleVector;
    std::vector<std::string>* stringVector;
    BTI::CByteArray* byteArray;
    void* any;
  };

  // Deletes owned storage, zeroes the slot, takes the new type.
  void reset(EVariantType type) noexcept;
  // The empty storage of types 4-8 (which always have theirs).
  void makeEmptyStorage();
  // The assertion failure of a wrong type.
  [[noreturn]] static void wrongType(std::uint32_t line);

  std::int16_t refCount_ = 0;
  EVariantType type_;
  CSlot slot_;
};

// A count, a type and a slot that holds a value or a pointer: 16 bytes on
// this platform, so that the pool's forty thousand of them stay compact.
static_assert(sizeof(CVariant) == 16);

// A value attribute in the form of a slot around the variant streamer: an
// object's text may leave such an attribute out (the value then stays as it
// was; none is written as the empty slot), which the form of an embedded
// object does not allow. Reading makes a new value, which the owner keeps
// by the counted pointer; the old one must have been dropped first.
void describeVariantSlot(SERI::ISerContext& context, const char* attribute, TVariantPtr& value);

}  // namespace PARI
