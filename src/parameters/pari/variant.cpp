#include "parameters/pari/variant.h"

#include "core/helpers/helpers.h"
#include "core/ossi/os_service_mgr.h"
#include "parameters/pari/pari_trace.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/global_factory.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/streamer.h"
#include "serialization/seri/streaming_error.h"
#include "system/tcsi/assertion.h"

namespace PARI {
namespace {

// Fixed-point steps per unit of `getDouble`.
constexpr double kDoubleSteps = 100000.0;

// What a bool, long or float reads as, for the comparisons; false when the
// value has no such reading.
bool readAs(const CVariant& value, std::uint16_t type, bool& asBool, std::int32_t& asLong,
            float& asFloat) {
  const bool convertible = value.isBool() || value.isLong() || value.isFloat();
  switch (type) {
    case eVariantBool:
      if (convertible) asBool = value.getBool();
      return convertible;
    case eVariantLong:
      if (convertible) asLong = value.getLong();
      return convertible;
    case eVariantFloat:
      if (convertible) asFloat = value.getFloat();
      return convertible;
    case eVariantString:
      return value.isString();
    default:
      return false;
  }
}

// -1, 0 or 1 for a < b, a == b, a > b read as the type; false when either
// has no reading of it.
bool compareAs(const CVariant& a, const CVariant& b, std::uint16_t type, int& order) {
  bool boolA = false;
  bool boolB = false;
  std::int32_t longA = 0;
  std::int32_t longB = 0;
  float floatA = 0;
  float floatB = 0;
  if (!readAs(a, type, boolA, longA, floatA) || !readAs(b, type, boolB, longB, floatB)) {
    return false;
  }
  const auto order3 = [](const auto& x, const auto& y) { return x < y ? -1 : (y < x ? 1 : 0); };
  switch (type) {
    case eVariantBool: order = order3(boolA, boolB); return true;
    case eVariantLong: order = order3(longA, longB); return true;
    case eVariantFloat:
      // NaN is neither less, greater nor equal.
      if (floatA != floatA || floatB != floatB) return false;
      order = order3(floatA, floatB);
      return true;
    default: order = a.getString().compare(b.getString()); return true;
  }
}

// One value as a mandatory attribute, one vector as a collection.
template <class T>
void describeSimple(SERI::ISerContext& context, const char* name, T* member) {
  SERI::CSimpleAttribute<T> attribute(name, member);
  context.addSimple(attribute);
}

template <class C>
void describeCollection(SERI::ISerContext& context, const char* name, C* container) {
  SERI::CSimpleCollection<C> attribute(name, container);
  context.addCollection(attribute);
}

}  // namespace

std::int32_t addSaturated(std::int32_t a, std::int32_t b) noexcept {
  return helpers::saturateToInt32(std::int64_t{a} + b);
}

// ---- construction ----

CVariant::CVariant(bool value) noexcept : type_(eVariantBool) {
  slot_.any = nullptr;
  slot_.boolValue = value;
}

CVariant::CVariant(std::int32_t value) noexcept : type_(eVariantLong) {
  slot_.any = nullptr;
  slot_.longValue = value;
}

CVariant::CVariant(std::uint32_t value) noexcept : CVariant(static_cast<std::int32_t>(value)) {}

CVariant::CVariant(float value) noexcept : type_(eVariantFloat) {
  slot_.any = nullptr;
  slot_.floatValue = value;
}

CVariant::CVariant(const char* text) : CVariant(std::string(text != nullptr ? text : "")) {}

CVariant::CVariant(const std::string& text) : type_(eVariantString) {
  slot_.string = new std::string(text);
}

CVariant::CVariant(const std::vector<std::int32_t>& values) : type_(eVariantLongVector) {
  slot_.longVector = new std::vector<std::int32_t>(values);
}

CVariant::CVariant(const std::vector<double>& values) : type_(eVariantDoubleVector) {
  slot_.doubleVector = new std::vector<double>(values);
}

CVariant::CVariant(const std::vector<std::string>& values) : type_(eVariantStringVector) {
  slot_.stringVector = new std::vector<std::string>(values);
}

CVariant::CVariant(BTI::CByteArray* array) : type_(eVariantByteArray) {
  slot_.byteArray = array != nullptr ? array : new BTI::CByteArray;
}

CVariant::CVariant(EVariantType type) : type_(type) {
  slot_.any = nullptr;
  makeEmptyStorage();
}

CVariant::CVariant(float value, EVariantType type) : type_(type) {
  slot_.any = nullptr;
  switch (type) {
    case eVariantBool: slot_.boolValue = value != 0.0F; break;
    case eVariantLong: slot_.longValue = helpers::truncateToInt32(value); break;
    case eVariantFloat: slot_.floatValue = value; break;
    default: wrongType(__LINE__);
  }
}

CVariant::CVariant(const CVariant& other) : type_(eVariantNull) {
  slot_.any = nullptr;
  setValue(other);
}

CVariant::~CVariant() { reset(eVariantNull); }

void CVariant::addRef() { OSSI::IOSServiceMGR::lockedIncrement16(refCount_); }

void CVariant::release() {
  if (OSSI::IOSServiceMGR::lockedDecrement16(refCount_) == 0) delete this;
}

void CVariant::reset(EVariantType type) noexcept {
  switch (type_) {
    case eVariantString: delete slot_.string; break;
    case eVariantLongVector: delete slot_.longVector; break;
    case eVariantDoubleVector: delete slot_.doubleVector; break;
    case eVariantStringVector: delete slot_.stringVector; break;
    case eVariantByteArray: delete slot_.byteArray; break;
    default: break;
  }
  slot_.any = nullptr;
  type_ = type;
}

void CVariant::makeEmptyStorage() {
  switch (type_) {
    case eVariantString: slot_.string = new std::string; break;
    case eVariantLongVector: slot_.longVector = new std::vector<std::int32_t>; break;
    case eVariantDoubleVector: slot_.doubleVector = new std::vector<double>; break;
    case eVariantStringVector: slot_.stringVector = new std::vector<std::string>; break;
    case eVariantByteArray: slot_.byteArray = new BTI::CByteArray; break;
    default: break;
  }
}

void CVariant::wrongType(std::uint32_t line) {
  TCSI::assertionFailed(kAssertSource, static_cast<std::int32_t>(line));
}

// ---- reading ----

bool CVariant::getBool() const {
  switch (type_) {
    case eVariantBool: return slot_.boolValue;
    case eVariantLong: return slot_.longValue != 0;
    case eVariantFloat: return slot_.floatValue != 0.0F;
    default: wrongType(__LINE__);
  }
}

std::int32_t CVariant::getLong() const {
  switch (type_) {
    case eVariantBool: return slot_.boolValue ? 1 : 0;
    case eVariantLong: return slot_.longValue;
    case eVariantFloat: return helpers::truncateToInt32(slot_.floatValue);
    default: wrongType(__LINE__);
  }
}

float CVariant::getFloat() const {
  switch (type_) {
    case eVariantBool: return slot_.boolValue ? 1.0F : 0.0F;
    case eVariantLong: return static_cast<float>(slot_.longValue);
    case eVariantFloat: return slot_.floatValue;
    default: wrongType(__LINE__);
  }
}

CVariant* CVariant::convertedTo(std::int32_t type) const {
  if (type == eVariantNull || type == type_) return clone();
  const bool number = isBool() || isLong() || isFloat();
  if (!number) return nullptr;
  switch (type) {
    case eVariantBool: return new CVariant(getBool());
    case eVariantLong: return new CVariant(getLong());
    case eVariantFloat: return new CVariant(getFloat());
    default: return nullptr;
  }
}

double CVariant::getDouble() const {
  switch (type_) {
    case eVariantBool: return slot_.boolValue ? 1.0 : 0.0;
    case eVariantLong: return slot_.longValue;
    case eVariantFloat:
      return helpers::truncateToInt32(static_cast<double>(slot_.floatValue) * kDoubleSteps) /
             kDoubleSteps;
    default: wrongType(__LINE__);
  }
}

const std::string& CVariant::getString() const {
  if (type_ != eVariantString) wrongType(__LINE__);
  return *slot_.string;
}

const BTI::CByteArray& CVariant::getByteArray() const {
  if (type_ != eVariantByteArray) wrongType(__LINE__);
  return *slot_.byteArray;
}

const std::vector<std::int32_t>& CVariant::getLongVector() const {
  if (type_ != eVariantLongVector) wrongType(__LINE__);
  return *slot_.longVector;
}

const std::vector<double>& CVariant::getDoubleVector() const {
  if (type_ != eVariantDoubleVector) wrongType(__LINE__);
  return *slot_.doubleVector;
}

const std::vector<std::string>& CVariant::getStringVector() const {
  if (type_ != eVariantStringVector) wrongType(__LINE__);
  return *slot_.stringVector;
}

// ---- in place ----

bool& CVariant::boolRef() {
  if (type_ != eVariantBool) wrongType(__LINE__);
  return slot_.boolValue;
}

std::int32_t& CVariant::longRef() {
  if (type_ != eVariantLong) wrongType(__LINE__);
  return slot_.longValue;
}

float& CVariant::floatRef() {
  if (type_ != eVariantFloat) wrongType(__LINE__);
  return slot_.floatValue;
}

std::string& CVariant::stringRef() {
  if (type_ != eVariantString) wrongType(__LINE__);
  return *slot_.string;
}

std::vector<std::int32_t>& CVariant::longVectorRef() {
  if (type_ != eVariantLongVector) wrongType(__LINE__);
  return *slot_.longVector;
}

std::vector<std::string>& CVariant::stringVectorRef() {
  if (type_ != eVariantStringVector) wrongType(__LINE__);
  return *slot_.stringVector;
}

void CVariant::copyDoubleVector(std::vector<double>& target) const { target = getDoubleVector(); }

// ---- writing ----

void CVariant::setValue(bool value) {
  reset(eVariantBool);
  slot_.boolValue = value;
}

void CVariant::setValue(std::int32_t value) {
  reset(eVariantLong);
  slot_.longValue = value;
}

void CVariant::setValue(float value) {
  reset(eVariantFloat);
  slot_.floatValue = value;
}

void CVariant::setValue(double value) { setValue(static_cast<float>(value)); }

void CVariant::setValue(const char* text) { setValue(std::string(text != nullptr ? text : "")); }

void CVariant::setValue(const std::string& text) {
  // The new storage first: the text may be this variant's own.
  auto* copy = new std::string(text);
  reset(eVariantString);
  slot_.string = copy;
}

void CVariant::setValue(const std::vector<std::int32_t>& values) {
  auto* copy = new std::vector<std::int32_t>(values);
  reset(eVariantLongVector);
  slot_.longVector = copy;
}

void CVariant::setValue(const std::vector<double>& values) {
  auto* copy = new std::vector<double>(values);
  reset(eVariantDoubleVector);
  slot_.doubleVector = copy;
}

void CVariant::setValue(const std::vector<std::string>& values) {
  auto* copy = new std::vector<std::string>(values);
  reset(eVariantStringVector);
  slot_.stringVector = copy;
}

void CVariant::setValue(const BTI::CByteArray& array) {
  auto* copy = new BTI::CByteArray(array);
  reset(eVariantByteArray);
  slot_.byteArray = copy;
}

void CVariant::assignByteArray(BTI::CByteArray* array) {
  if (array == nullptr) wrongType(__LINE__);
  if (type_ == eVariantByteArray && slot_.byteArray == array) return;
  reset(eVariantByteArray);
  slot_.byteArray = array;
}

void CVariant::setValue(const CVariant& other) {
  if (&other == this) return;
  switch (other.type_) {
    case eVariantBool: setValue(other.slot_.boolValue); break;
    case eVariantLong: setValue(other.slot_.longValue); break;
    case eVariantFloat: setValue(other.slot_.floatValue); break;
    case eVariantString: setValue(other.getString()); break;
    case eVariantLongVector: setValue(other.getLongVector()); break;
    case eVariantDoubleVector: setValue(other.getDoubleVector()); break;
    case eVariantStringVector: setValue(other.getStringVector()); break;
    case eVariantByteArray: setValue(other.getByteArray()); break;
    default: reset(other.type_); break;
  }
}

// ---- comparison ----

bool CVariant::isEqual(const CVariant* a, const CVariant* b) {
  if (a == b) return true;
  if (a == nullptr || b == nullptr || a->type_ != b->type_) return false;
  switch (a->type_) {
    case eVariantNull: return true;
    case eVariantBool: return a->slot_.boolValue == b->slot_.boolValue;
    case eVariantLong: return a->slot_.longValue == b->slot_.longValue;
    case eVariantFloat: return a->slot_.floatValue == b->slot_.floatValue;
    case eVariantString: return *a->slot_.string == *b->slot_.string;
    default: return false;
  }
}

bool CVariant::isEqualAs(const CVariant* a, const CVariant* b, std::uint16_t type) {
  if (a == b) return true;
  if (a == nullptr || b == nullptr || a->type_ != b->type_) return false;
  if (a->type_ == eVariantNull) return true;
  int order = 0;
  return compareAs(*a, *b, type, order) && order == 0;
}

bool CVariant::isLessAs(const CVariant* a, const CVariant* b, std::uint16_t type) {
  int order = 0;
  return a != nullptr && b != nullptr && compareAs(*a, *b, type, order) && order < 0;
}

bool CVariant::isGreaterAs(const CVariant* a, const CVariant* b, std::uint16_t type) {
  int order = 0;
  return a != nullptr && b != nullptr && compareAs(*a, *b, type, order) && order > 0;
}

// ---- arithmetic ----

CVariant* CVariant::add(const TVariantPtr& operand) const {
  if (operand.isNull()) return nullptr;
  switch (type_) {
    case eVariantLong: return new CVariant(addSaturated(getLong(), operand->getLong()));
    case eVariantFloat: return new CVariant(getFloat() + operand->getFloat());
    case eVariantString: return new CVariant(getString() + operand->getString());
    default: wrongType(__LINE__);
  }
}

// ---- text ----

std::string& CVariant::toString(std::string& text) const {
  text.clear();
  SERI::CStringBufferWriter writer(text);
  switch (type_) {
    case eVariantBool: writer.writeShort(slot_.boolValue ? 1 : 0); break;
    case eVariantLong: writer.writeLong(slot_.longValue); break;
    case eVariantFloat: writer.writeFloat(slot_.floatValue); break;
    case eVariantString: writer.writeString(getString()); break;
    case eVariantLongVector:
      for (std::int32_t value : getLongVector()) writer.writeLong(value);
      break;
    case eVariantDoubleVector:
      for (double value : getDoubleVector()) writer.writeDouble(value);
      break;
    case eVariantStringVector:
      for (const std::string& value : getStringVector()) writer.writeString(value);
      break;
    case eVariantByteArray: writer.writeByteArray(getByteArray()); break;
    default: break;
  }
  writer.flush();
  return text;
}

// ---- streaming ----

void CVariant::describeValue(SERI::ISerContext& context, const char* name) {
  switch (type_) {
    case eVariantBool: describeSimple(context, name, &slot_.boolValue); break;
    case eVariantLong: describeSimple(context, name, &slot_.longValue); break;
    case eVariantFloat: describeSimple(context, name, &slot_.floatValue); break;
    case eVariantString: describeSimple(context, name, slot_.string); break;
    case eVariantLongVector: describeCollection(context, name, slot_.longVector); break;
    case eVariantDoubleVector: describeCollection(context, name, slot_.doubleVector); break;
    case eVariantStringVector: describeCollection(context, name, slot_.stringVector); break;
    case eVariantByteArray: describeSimple(context, name, slot_.byteArray); break;
    default: break;
  }
}

void CVariant::describe(SERI::ISerContext& context) { describeValue(context, "VARIANT_VALUE"); }

void CVariant::CStreamer::setTarget(CVariant** target) {
  target_ = target;
  type_ = target != nullptr && *target != nullptr ? (*target)->getType() : eVariantNull;
}

SERI::IOutputStreamer& CVariant::CStreamer::write(SERI::IOutputStreamer& streamer) {
  TCSI::assertThat(target_ != nullptr, kAssertSource);
  type_ = *target_ != nullptr ? (*target_)->getType() : eVariantNull;
  SERI::ISerContext& context = streamer.getContext();
  SERI::CSimpleAttribute<std::uint16_t> type("VARIANT_TYPE", &type_);
  context.addSimple(type);
  if (*target_ != nullptr) describe(context);
  streamer.releaseContext();
  return streamer;
}

SERI::IInputStreamer& CVariant::CStreamer::read(SERI::IInputStreamer& streamer) {
  TCSI::assertThat(target_ != nullptr && *target_ == nullptr, kAssertSource);
  type_ = eVariantNull;
  SERI::ISerContext& context = streamer.getContext();
  SERI::CSimpleAttribute<std::uint16_t> type("VARIANT_TYPE", &type_);
  context.addSimple(type);
  if (type_ > kLastVariantType) {
    // A code of no type would make a value that nothing can read.
    if (TCSI::isTraceEnabled(traceSource(), TCSI::eTraceError)) {
      TCSI::openTraceLine(traceSource(), TCSI::eTraceError, TCSI::eKindDefault)
          ->writeCString("CVariant::CStreamer: no value type has the code ")
          .writeLong(type_);
    }
    if (streamer.getState() == SERI::eStateOk) {
      streamer.setState(SERI::eStateBadFormat);
      SERI::CStreamingError::reportBadFormat(streamer.getPosition(), "VARIANT_TYPE");
    }
  } else if (type_ != eVariantNull && streamer.getState() == SERI::eStateOk) {
    createTarget();
    describe(context);
  }
  streamer.releaseContext();
  return streamer;
}

void CVariant::CStreamer::describe(SERI::ISerContext& context) {
  if (target_ != nullptr && *target_ != nullptr) (*target_)->describe(context);
}

void CVariant::CStreamer::createTarget() {
  *target_ = new CVariant(static_cast<EVariantType>(type_));
}

namespace {

// Makes the streamer of the class "VARIANT" around one value, for a value
// attribute in the form of a slot: a script may leave such an attribute out
// (the slot then stays empty), which the form of an embedded object does not
// allow.
class CVariantSlotFactory final : public SERI::IComplexTypeFactory {
 public:
  explicit CVariantSlotFactory(CVariant** target) : target_(target) {}
  SERI::IComplexType* create(const std::string& className) override {
    if (className != "VARIANT") return nullptr;
    return new CVariant::CStreamer(target_);
  }

 private:
  CVariant** target_;
};

}  // namespace

void describeVariantSlot(SERI::ISerContext& context, const char* attribute, TVariantPtr& value) {
  CVariant* held = value.get();
  CVariantSlotFactory factory(&held);
  // Written: a streamer around the value, or an empty slot for none. Read:
  // the slot is filled when the stream holds the attribute.
  SERI::IComplexType* slot = held != nullptr ? factory.create("VARIANT") : nullptr;
  SERI::CComplexAttribute complex(attribute, &slot, &factory);
  context.addComplex(complex);
  delete slot;
  // A read made a new value (without a reference); the owner keeps it.
  if (held != value.get()) value = held;
}

}  // namespace PARI
