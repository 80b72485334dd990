// `CNullableValue<T>`: a small streamable value that holds a value of a
// simple type or is null, for message and configuration fields that may be
// absent (measured positions, sensor data, entries of adjustment tables).
//
// Such a field is streamed as a complex attribute of its owner holding an
// object of class "NullableValue": the bool "IsNull", then, only when it is
// false, "Value". A null value is thus written, not left out, and reading it
// leaves the stored value as it was. The class name is the same for every
// type, so a stream does not tell which type was written: the reader's
// member decides.
//
// A nullable value is a plain member of its owner, copied with it; it has no
// lock.
#pragma once

#include <cstdint>

#include "serialization/seri/complex_type.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/streamer.h"
#include "system/tcsi/assertion.h"

namespace PARI {

template <class T>
class CNullableValue final : public SERI::IComplexType {
 public:
  // Null.
  CNullableValue() = default;
  explicit CNullableValue(T value) : isNull_(false), value_(value) {}
  // Value and null flag; the object id starts at 0.
  CNullableValue(const CNullableValue& other) : isNull_(other.isNull_), value_(other.value_) {}
  // `assign`.
  CNullableValue& operator=(const CNullableValue& other) {
    assign(other);
    return *this;
  }

  // Value and null flag of the other; the object id stays.
  void assign(const CNullableValue& other) {
    isNull_ = other.isNull_;
    value_ = other.value_;
  }
  bool isNull() const noexcept { return isNull_; }
  // The value; asking a null value for one is an assertion failure.
  T getValue() const {
    TCSI::assertThat(!isNull_, "pari/defaultconfig/cnullablevalue");
    return value_;
  }
  // Null from now on; the stored value stays in place, meaningless.
  void setNull() noexcept { isNull_ = true; }

  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override { return stream(streamer); }
  const char* getClassName() const override { return "NullableValue"; }
  SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override { return stream(streamer); }
  // Nothing: `read` and `write` hand the attributes over themselves.
  void describe(SERI::ISerContext& /*context*/) override {}
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

 private:
  // Either direction: "IsNull", then "Value" unless it is (or was read as)
  // null, inside one context.
  template <class S>
  S& stream(S& streamer) {
    SERI::ISerContext& context = streamer.getContext();
    SERI::CSimpleAttribute<bool> isNull("IsNull", &isNull_);
    context.addSimple(isNull);
    if (!isNull_) {
      SERI::CSimpleAttribute<T> value("Value", &value_);
      context.addSimple(value);
    }
    streamer.releaseContext();
    return streamer;
  }

  bool isNull_ = true;
  T value_{};
  std::uint16_t objectId_ = 0;
};

// The types a nullable value is used with.
extern template class CNullableValue<bool>;
extern template class CNullableValue<std::int32_t>;
extern template class CNullableValue<std::uint32_t>;
extern template class CNullableValue<float>;
extern template class CNullableValue<double>;

}  // namespace PARI
