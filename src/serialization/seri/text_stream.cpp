#include "serialization/seri/text_stream.h"

#include <cstring>

#include "core/helpers/number_text.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/complex_type.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/utilities.h"

namespace SERI {
namespace {
constexpr const char* kNullMarker = "NULL";
}

// --- writer ---

void CObj2StringStreamer::text(const char* value) {
  writeBytes(value, static_cast<std::int32_t>(std::strlen(value)));
}

void CObj2StringStreamer::indent() {
  for (std::int32_t i = 0; i < level_; ++i) writeBytes("  ", 2);
}

void CObj2StringStreamer::lineEnd() {
  if (writerGood()) writeLineEnd(writer());
}

IOutputStreamer& CObj2StringStreamer::writeChar(char value) {
  if (writerGood()) writer().writeChar(value).writeChar(' ');
  return *this;
}

IOutputStreamer& CObj2StringStreamer::writeUChar(std::uint8_t value) {
  if (writerGood()) writer().writeUChar(value).writeChar(' ');
  return *this;
}

IOutputStreamer& CObj2StringStreamer::writeByteArray(const BTI::CByteArray& value) {
  if (writerGood()) writer().writeByteArray(value).writeChar(' ');
  return *this;
}

IOutputStreamer& CObj2StringStreamer::writeString(const std::string& value) {
  writer().writeString(value);
  return *this;
}

IOutputStreamer& CObj2StringStreamer::doWriteObject(IComplexType& object) {
  indent();
  text(object.getClassName());
  text(" ");
  writeUShort(object.getObjectId());
  lineEnd();
  ++level_;
  object.write(*this);
  --level_;
  lineEnd();
  writeCheck();
  return *this;
}

IOutputStreamer& CObj2StringStreamer::doWriteSimpleAttribute(ISimpleAttribute& attribute) {
  indent();
  text(attribute.getName());
  text("=");
  attribute.write(*this);
  lineEnd();
  writeCheck();
  return *this;
}

IOutputStreamer& CObj2StringStreamer::doWriteCollection(ICollectionAttribute& attribute) {
  indent();
  text(attribute.getName());
  text(" ");
  writeLong(attribute.getSize());
  text("=");
  attribute.write(*this);
  lineEnd();
  writeCheck();
  return *this;
}

IOutputStreamer& CObj2StringStreamer::doWriteComplexAttribute(CComplexAttribute& attribute) {
  text(attribute.getName());
  text("=");
  if (attribute.isNull()) {
    text(kNullMarker);
    lineEnd();
  } else {
    text(attribute.getTypeName());
    lineEnd();
    ++level_;
    attribute.write(*this);
    --level_;
  }
  writeCheck();
  return *this;
}

// --- reader ---

bool CString2ObjStreamer::matchClassName(const char* expected) {
  char c = skipWhitespace(reader());
  const std::size_t length = std::strlen(expected);
  std::size_t i = 0;
  while (i < length && c == expected[i] && reader().isGood()) {
    reader().readChar(c);
    ++i;
  }
  return helpers::isTextSpace(c);
}

bool CString2ObjStreamer::matchAttributeName(const char* what, const char* expected) {
  char c = skipWhitespace(reader());
  const std::size_t length = std::strlen(expected);
  std::size_t i = 0;
  while (c != '=') {
    if (!reader().isGood()) {
      // The input ends before the "=": cut short, unless the name was wrong
      // already.
      if (getState() == eStateOk) readerReady(what, expected);
      return false;
    }
    if (i >= length || c != expected[i]) badFormat(nullptr);
    ++i;
    reader().readChar(c);
  }
  return getState() == eStateOk;
}

IInputStreamer& CString2ObjStreamer::doReadObject(IComplexType& object) {
  if (!readerReady("IComplexType", object.getClassName())) return *this;
  if (!matchClassName(object.getClassName())) return *this;
  std::uint16_t id = 0;
  readUShort(id);
  if (!formatCheck(object.getClassName())) return *this;
  if (!takeHeader(object, &id, nullptr)) return *this;
  object.read(*this);
  return *this;
}

IInputStreamer& CString2ObjStreamer::doReadSimpleAttribute(ISimpleAttribute& attribute) {
  if (!readerReady("ISimpleAttribute", attribute.getName())) return *this;
  const bool matched = matchAttributeName("ISimpleAttribute", attribute.getName());
  // A wrong name is reported, but the value behind the "=" is still taken.
  if (matched || reader().isGood()) attribute.read(*this);
  formatCheck(attribute.getName());
  return *this;
}

IInputStreamer& CString2ObjStreamer::doReadCollection(ICollectionAttribute& attribute) {
  if (!readerReady("ICollectionAttribute", attribute.getName())) {
    attribute.setSize(0);
    return *this;
  }
  matchClassName(attribute.getName());
  std::int32_t count = 0;
  readLong(count);
  if (!formatCheck(attribute.getName()) || !countCheck(count, attribute.getName())) {
    attribute.setSize(0);
    return *this;
  }
  attribute.setSize(count);
  char c = 0;
  while (c != '=') {
    if (!readerReady("ICollectionAttribute", attribute.getName())) {
      attribute.setSize(0);
      return *this;
    }
    reader().readChar(c);
  }
  attribute.read(*this);
  formatCheck(attribute.getName());
  return *this;
}

IInputStreamer& CString2ObjStreamer::doReadComplexAttribute(CComplexAttribute& attribute) {
  if (!readerReady("ComplexAttribute", attribute.getName())) return *this;
  CNesting nesting(*this);
  if (nesting.tooDeep()) {
    badFormat(attribute.getName());
    return *this;
  }
  if (!matchAttributeName("ComplexAttribute", attribute.getName())) return *this;
  std::string className;
  char c = skipWhitespace(reader());
  while (!helpers::isTextSpace(c)) {
    className += c;
    if (!reader().isGood()) break;
    reader().readChar(c);
  }
  if (className == kNullMarker) {
    if (attribute.isPointer()) {
      attribute.resetPointer();
    } else {
      badFormat(attribute.getName());
    }
    return *this;
  }
  if (attribute.createObject(className) == nullptr) {
    badFormat(nullptr);
    return *this;
  }
  attribute.read(*this);
  formatCheck(attribute.getName());
  return *this;
}

}  // namespace SERI
