// The two streamers that copy between a command's simple attributes and the
// session variables: into the attributes that a script bound to variables
// ("alias"), when the command starts; and out of the aliased attributes of a
// received message, into the variables of their aliases.
//
// Numbers travel as doubles. Into an attribute: a bool is true for any value
// but 0; an integer is the value truncated toward zero and saturated at the
// range of its type (NaN gives 0); a float is the nearest float; a double is
// the value. Out of an attribute: a bool is 1 or 0, every number its value.
// Texts, byte arrays, nested objects and collections cannot be bound; they
// give an error text and are left as they are.
#pragma once

#include <cstdint>
#include <string>

#include "scripts/cmdi/cmd_session.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/streamer.h"

namespace CMDI {

class CVariableToAttributeStreamer final : public SERI::IInputStreamer {
 public:
  // The variables may be none (then every binding fails).
  explicit CVariableToAttributeStreamer(CVariableContext* variables) : variables_(variables) {
    context_.setStreamer(this);
  }

  // Copies the variable named by the attribute's alias into it; false with
  // the error text when the variable is missing or the attribute's kind
  // cannot take a number.
  bool bind(SERI::ISimpleAttribute& attribute, std::string& error);

  void releaseContext() override {}
  SERI::ISerContext& getContext() override { return context_; }
  std::int32_t getPosition() const override { return 0; }
  bool isGood() const override { return error_.empty(); }

  SERI::IInputStreamer& readUChar(std::uint8_t& value) override;
  SERI::IInputStreamer& readByteArray(BTI::CByteArray& value) override;
  SERI::IInputStreamer& readFloat(float& value) override;
  SERI::IInputStreamer& readUShort(std::uint16_t& value) override;
  SERI::IInputStreamer& readULong(std::uint32_t& value) override;
  SERI::IInputStreamer& readString(std::string& value) override;
  SERI::IInputStreamer& readShort(std::int16_t& value) override;
  SERI::IInputStreamer& readLong(std::int32_t& value) override;
  SERI::IInputStreamer& readDouble(double& value) override;
  SERI::IInputStreamer& readChar(char& value) override;
  SERI::IInputStreamer& readBool(bool& value) override;
  std::int32_t readBytes(void* data, std::int32_t length) override;

  SERI::IInputStreamer& doReadComplexAttribute(SERI::CComplexAttribute& attribute) override;
  SERI::IInputStreamer& doReadCollection(SERI::ICollectionAttribute& attribute) override;
  SERI::IInputStreamer& doReadSimpleAttribute(SERI::ISimpleAttribute& attribute) override;
  SERI::IInputStreamer& doReadObject(SERI::IComplexType& object) override;
  SERI::IInputStreamer& doReadComplexType(SERI::IComplexType& object) override;

 private:
  template <class T>
  SERI::IInputStreamer& integer(T& value);
  void refuse(const char* text);

  SERI::CSContext context_;
  CVariableContext* variables_;
  double value_ = 0;
  std::string error_;
};

class CAttributeToVariableStreamer final : public SERI::IOutputStreamer {
 public:
  // The session's variables are made when the session has none.
  explicit CAttributeToVariableStreamer(CCmdSession& session) : session_(session) {
    context_.setStreamer(this);
  }

  // Sets the variable named by the attribute's alias to the attribute's
  // value; false with the error text when the attribute has no alias or its
  // kind is no number.
  bool copy(SERI::ISimpleAttribute& attribute, std::string& error);

  void releaseContext() override {}
  SERI::ISerContext& getContext() override { return context_; }
  std::int32_t getPosition() const override { return 0; }
  bool isGood() const override { return error_.empty(); }

  SERI::IOutputStreamer& flush() override { return *this; }
  SERI::IOutputStreamer& writeUChar(std::uint8_t value) override;
  SERI::IOutputStreamer& writeByteArray(const BTI::CByteArray& value) override;
  SERI::IOutputStreamer& writeBool(bool value) override;
  SERI::IOutputStreamer& writeChar(char value) override;
  SERI::IOutputStreamer& writeString(const std::string& value) override;
  SERI::IOutputStreamer& writeDouble(double value) override;
  SERI::IOutputStreamer& writeFloat(float value) override;
  SERI::IOutputStreamer& writeLong(std::int32_t value) override;
  SERI::IOutputStreamer& writeULong(std::uint32_t value) override;
  SERI::IOutputStreamer& writeShort(std::int16_t value) override;
  SERI::IOutputStreamer& writeUShort(std::uint16_t value) override;
  SERI::IOutputStreamer& writeBytes(const void* data, std::int32_t length) override;

  SERI::IOutputStreamer& doWriteComplexAttribute(SERI::CComplexAttribute& attribute) override;
  SERI::IOutputStreamer& doWriteSimpleAttribute(SERI::ISimpleAttribute& attribute) override;
  SERI::IOutputStreamer& doWriteCollection(SERI::ICollectionAttribute& attribute) override;
  SERI::IOutputStreamer& doWriteObject(SERI::IComplexType& object) override;
  SERI::IOutputStreamer& doWriteComplexType(SERI::IComplexType& object) override;

 private:
  SERI::IOutputStreamer& number(double value);
  void refuse(const char* text);

  SERI::CSContext context_;
  CCmdSession& session_;
  std::string alias_;
  std::string error_;
};

}  // namespace CMDI
