#include "scripts/cmdi/variable_streamers.h"

#include "core/helpers/helpers.h"

namespace CMDI {
// --- variables into attributes ---

bool CVariableToAttributeStreamer::bind(SERI::ISimpleAttribute& attribute, std::string& error) {
  error_.clear();
  const std::string& alias = attribute.getAlias();
  if (variables_ == nullptr || !variables_->getValue(alias, value_)) {
    error = "Variable: " + alias + " for Attribute: " + attribute.getName() + " not found";
    return false;
  }
  attribute.read(*this);
  error = error_;
  return error_.empty();
}

void CVariableToAttributeStreamer::refuse(const char* text) {
  if (error_.empty()) error_ = text;
}

template <class T>
SERI::IInputStreamer& CVariableToAttributeStreamer::integer(T& value) {
  value = helpers::truncateToInteger<T>(value_);
  return *this;
}

SERI::IInputStreamer& CVariableToAttributeStreamer::readUChar(std::uint8_t& v) { return integer(v); }
SERI::IInputStreamer& CVariableToAttributeStreamer::readChar(char& v) { return integer(v); }
SERI::IInputStreamer& CVariableToAttributeStreamer::readShort(std::int16_t& v) { return integer(v); }
SERI::IInputStreamer& CVariableToAttributeStreamer::readUShort(std::uint16_t& v) { return integer(v); }
SERI::IInputStreamer& CVariableToAttributeStreamer::readLong(std::int32_t& v) { return integer(v); }
SERI::IInputStreamer& CVariableToAttributeStreamer::readULong(std::uint32_t& v) { return integer(v); }

SERI::IInputStreamer& CVariableToAttributeStreamer::readBool(bool& value) {
  value = value_ != 0;
  return *this;
}

SERI::IInputStreamer& CVariableToAttributeStreamer::readFloat(float& value) {
  value = static_cast<float>(value_);
  return *this;
}

SERI::IInputStreamer& CVariableToAttributeStreamer::readDouble(double& value) {
  value = value_;
  return *this;
}

SERI::IInputStreamer& CVariableToAttributeStreamer::readString(std::string&) {
  refuse("String not supported");
  return *this;
}

SERI::IInputStreamer& CVariableToAttributeStreamer::readByteArray(BTI::CByteArray&) {
  refuse("CByteArray not supported");
  return *this;
}

std::int32_t CVariableToAttributeStreamer::readBytes(void*, std::int32_t) {
  refuse("CByteArray not supported");
  return 0;
}

SERI::IInputStreamer& CVariableToAttributeStreamer::doReadComplexAttribute(SERI::CComplexAttribute&) {
  refuse("CComplexAttribute not supported");
  return *this;
}

SERI::IInputStreamer& CVariableToAttributeStreamer::doReadCollection(SERI::ICollectionAttribute&) {
  refuse("ICollectionAttribute not supported");
  return *this;
}

SERI::IInputStreamer& CVariableToAttributeStreamer::doReadSimpleAttribute(SERI::ISimpleAttribute& attribute) {
  std::string error;
  if (!bind(attribute, error)) refuse(error.c_str());
  return *this;
}

SERI::IInputStreamer& CVariableToAttributeStreamer::doReadObject(SERI::IComplexType&) {
  refuse("ComplexType not supported");
  return *this;
}

SERI::IInputStreamer& CVariableToAttributeStreamer::doReadComplexType(SERI::IComplexType&) {
  refuse("ComplexType not supported");
  return *this;
}

// --- attributes into variables ---

bool CAttributeToVariableStreamer::copy(SERI::ISimpleAttribute& attribute, std::string& error) {
  error_.clear();
  alias_ = attribute.getAlias();
  if (alias_.empty()) {
    error = std::string("Variable for Attribute: ") + attribute.getName() + " not found";
    return false;
  }
  attribute.write(*this);
  error = error_;
  return error_.empty();
}

void CAttributeToVariableStreamer::refuse(const char* text) {
  if (error_.empty()) error_ = text;
}

SERI::IOutputStreamer& CAttributeToVariableStreamer::number(double value) {
  session_.getVariableContext(true)->setValue(alias_, value);
  return *this;
}

SERI::IOutputStreamer& CAttributeToVariableStreamer::writeBool(bool v) { return number(v ? 1.0 : 0.0); }
SERI::IOutputStreamer& CAttributeToVariableStreamer::writeUChar(std::uint8_t v) { return number(v); }
SERI::IOutputStreamer& CAttributeToVariableStreamer::writeChar(char v) { return number(v); }
SERI::IOutputStreamer& CAttributeToVariableStreamer::writeShort(std::int16_t v) { return number(v); }
SERI::IOutputStreamer& CAttributeToVariableStreamer::writeUShort(std::uint16_t v) { return number(v); }
SERI::IOutputStreamer& CAttributeToVariableStreamer::writeLong(std::int32_t v) { return number(v); }
SERI::IOutputStreamer& CAttributeToVariableStreamer::writeULong(std::uint32_t v) { return number(v); }
SERI::IOutputStreamer& CAttributeToVariableStreamer::writeFloat(float v) { return number(v); }
SERI::IOutputStreamer& CAttributeToVariableStreamer::writeDouble(double v) { return number(v); }

SERI::IOutputStreamer& CAttributeToVariableStreamer::writeString(const std::string&) {
  refuse("String not supported");
  return *this;
}

SERI::IOutputStreamer& CAttributeToVariableStreamer::writeByteArray(const BTI::CByteArray&) {
  refuse("CByteArray not supported");
  return *this;
}

SERI::IOutputStreamer& CAttributeToVariableStreamer::writeBytes(const void*, std::int32_t) {
  refuse("CByteArray not supported");
  return *this;
}

SERI::IOutputStreamer& CAttributeToVariableStreamer::doWriteComplexAttribute(SERI::CComplexAttribute&) {
  refuse("CComplexAttribute not supported");
  return *this;
}

SERI::IOutputStreamer& CAttributeToVariableStreamer::doWriteCollection(SERI::ICollectionAttribute&) {
  refuse("ICollectionAttribute not supported");
  return *this;
}

SERI::IOutputStreamer& CAttributeToVariableStreamer::doWriteSimpleAttribute(SERI::ISimpleAttribute& attribute) {
  std::string error;
  if (!copy(attribute, error)) refuse(error.c_str());
  return *this;
}

SERI::IOutputStreamer& CAttributeToVariableStreamer::doWriteObject(SERI::IComplexType&) {
  refuse("IComplexType not supported");
  return *this;
}

SERI::IOutputStreamer& CAttributeToVariableStreamer::doWriteComplexType(SERI::IComplexType&) {
  refuse("IComplexType not supported");
  return *this;
}

}  // namespace CMDI
