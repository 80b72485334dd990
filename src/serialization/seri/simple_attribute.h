// Simple attributes: how `describe` exposes one member of a plain value type
// (a number, bool, character, text or byte array) to a streamer.
//
// An attribute lives on the stack of one `describe` call and holds a pointer
// to the member, never a copy; its name is not copied either and must outlive
// it (names are string literals). `CSimpleAttribute` is mandatory (a named
// form that lacks it reports bad format); `CSimpleOptionalAttribute` carries a
// default, which its `read` puts into the member before reading, and which
// the named forms use to leave out a value that still holds it; so a named
// form that lacks it gives the member its default (`takeDefault`), also when
// an object that exists already is read again. The positional forms write
// every attribute.
//
// Member types map to streamer operations by name through `readValue` and
// `writeValue` below, never by position.
#pragma once

#include <cstdint>
#include <string>

#include "serialization/bti/byte_array.h"
#include "serialization/seri/complex_type.h"
#include "serialization/seri/streamer.h"
#include "system/tcsi/assertion.h"

namespace SERI {

// The value operation of each member type.
inline void readValue(IInputStreamer& s, std::string& v) { s.readString(v); }
inline void readValue(IInputStreamer& s, std::int32_t& v) { s.readLong(v); }
inline void readValue(IInputStreamer& s, std::uint32_t& v) { s.readULong(v); }
inline void readValue(IInputStreamer& s, bool& v) { s.readBool(v); }
inline void readValue(IInputStreamer& s, std::uint16_t& v) { s.readUShort(v); }
inline void readValue(IInputStreamer& s, std::int16_t& v) { s.readShort(v); }
inline void readValue(IInputStreamer& s, float& v) { s.readFloat(v); }
inline void readValue(IInputStreamer& s, double& v) { s.readDouble(v); }
inline void readValue(IInputStreamer& s, char& v) { s.readChar(v); }
inline void readValue(IInputStreamer& s, std::uint8_t& v) { s.readUChar(v); }
inline void readValue(IInputStreamer& s, BTI::CByteArray& v) { s.readByteArray(v); }
inline void readValue(IInputStreamer& s, CFixedPoint& v) { s.readFixedPoint(v); }

inline void writeValue(IOutputStreamer& s, const std::string& v) { s.writeString(v); }
inline void writeValue(IOutputStreamer& s, std::int32_t v) { s.writeLong(v); }
inline void writeValue(IOutputStreamer& s, std::uint32_t v) { s.writeULong(v); }
inline void writeValue(IOutputStreamer& s, bool v) { s.writeBool(v); }
inline void writeValue(IOutputStreamer& s, std::uint16_t v) { s.writeUShort(v); }
inline void writeValue(IOutputStreamer& s, std::int16_t v) { s.writeShort(v); }
inline void writeValue(IOutputStreamer& s, float v) { s.writeFloat(v); }
inline void writeValue(IOutputStreamer& s, double v) { s.writeDouble(v); }
inline void writeValue(IOutputStreamer& s, char v) { s.writeChar(v); }
inline void writeValue(IOutputStreamer& s, std::uint8_t v) { s.writeUChar(v); }
inline void writeValue(IOutputStreamer& s, const BTI::CByteArray& v) { s.writeByteArray(v); }
inline void writeValue(IOutputStreamer& s, const CFixedPoint& v) { s.writeFixedPoint(v); }

class ISimpleAttribute : public ISerializable {
 public:
  const char* getName() const noexcept { return name_; }
  // Calls the streamer's guarded simple-attribute entry with this attribute.
  void accept(IOutputStreamer& streamer);
  void accept(IInputStreamer& streamer);
  // A new attribute of the same class over the same member, with the same
  // name, flag or default and alias; owned by the caller.
  virtual ISimpleAttribute* clone() const { return nullptr; }
  // Whether an optional attribute still holds its default.
  virtual bool isUnset() const { return false; }
  // An optional attribute absent from a stream: the member takes the
  // default (what a writer left out because the member held it).
  virtual void takeDefault() {}
  virtual bool isMandatory() const = 0;

  const std::string& getAlias() const noexcept { return alias_; }
  void setAlias(const std::string& alias) { alias_ = alias; }

 protected:
  explicit ISimpleAttribute(const char* name) noexcept : name_(name) {}

 private:
  std::string alias_;
  const char* name_;
};

template <class T>
class CSimpleAttribute final : public ISimpleAttribute {
 public:
  CSimpleAttribute(const char* name, T* member, bool mandatory = true) noexcept
      : ISimpleAttribute(name), member_(member), mandatory_(mandatory) {}

  IInputStreamer& read(IInputStreamer& streamer) override {
    TCSI::assertThat(member_ != nullptr, "seri/defaultconfig/csimpleattribute");
    readValue(streamer, *member_);
    return streamer;
  }
  IOutputStreamer& write(IOutputStreamer& streamer) override {
    TCSI::assertThat(member_ != nullptr, "seri/defaultconfig/csimpleattribute");
    writeValue(streamer, *member_);
    return streamer;
  }
  ISimpleAttribute* clone() const override {
    auto* copy = new CSimpleAttribute(getName(), member_, mandatory_);
    copy->setAlias(getAlias());
    return copy;
  }
  bool isMandatory() const override { return mandatory_; }

 private:
  T* member_;
  bool mandatory_;
};

template <class T>
class CSimpleOptionalAttribute final : public ISimpleAttribute {
 public:
  CSimpleOptionalAttribute(const char* name, T* member, const T& defaultValue)
      : ISimpleAttribute(name), member_(member), default_(defaultValue) {}

  IInputStreamer& read(IInputStreamer& streamer) override {
    takeDefault();
    readValue(streamer, *member_);
    return streamer;
  }
  IOutputStreamer& write(IOutputStreamer& streamer) override {
    TCSI::assertThat(member_ != nullptr, "seri/defaultconfig/csimpleoptionalattribute");
    writeValue(streamer, *member_);
    return streamer;
  }
  ISimpleAttribute* clone() const override {
    auto* copy = new CSimpleOptionalAttribute(getName(), member_, default_);
    copy->setAlias(getAlias());
    return copy;
  }
  bool isUnset() const override { return member_ != nullptr && *member_ == default_; }
  void takeDefault() override {
    TCSI::assertThat(member_ != nullptr, "seri/defaultconfig/csimpleoptionalattribute");
    *member_ = default_;
  }
  bool isMandatory() const override { return false; }
  const T& getDefault() const noexcept { return default_; }

 private:
  T* member_;
  T default_;
};

}  // namespace SERI
