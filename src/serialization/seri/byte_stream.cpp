#include "serialization/seri/byte_stream.h"

#include <string>

#include "serialization/seri/collections.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/complex_type.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/streaming_error.h"

namespace SERI {
namespace {
constexpr const char* kNullMarker = "NULL";
}

// --- writer ---

IOutputStreamer& CObj2ByteStream::doWriteObject(IComplexType& object) {
  writeString(object.getClassName());
  writeUShort(object.getObjectId());
  writeLong(object.getVersion());
  object.write(*this);
  writeCheck();
  return *this;
}

IOutputStreamer& CObj2ByteStream::doWriteComplexAttribute(CComplexAttribute& attribute) {
  if (attribute.isNull()) {
    writeString(kNullMarker);
  } else {
    writeString(attribute.getTypeName());
    attribute.write(*this);
  }
  writeCheck();
  return *this;
}

IOutputStreamer& CObj2ByteStream::doWriteCollection(ICollectionAttribute& attribute) {
  writeLong(attribute.getSize());
  attribute.write(*this);
  writeCheck();
  return *this;
}

IOutputStreamer& CObj2ByteStream::doWriteSimpleAttribute(ISimpleAttribute& attribute) {
  attribute.write(*this);
  writeCheck();
  return *this;
}

// --- reader ---

bool CByteStream2Obj::isGood() const { return getState() == eStateOk && reader().isGood(); }

IInputStreamer& CByteStream2Obj::doReadObject(IComplexType& object) {
  if (!readerReady("IComplexType", object.getClassName())) return *this;
  std::string className;
  readString(className);
  if (className != object.getClassName()) badFormat(object.getClassName());
  // Both start at 0, so a short input passes 0.
  std::uint16_t id = 0;
  readUShort(id);
  std::int32_t version = 0;
  readLong(version);
  if (!takeHeader(object, &id, &version)) return *this;
  object.read(*this);
  formatCheck(object.getClassName());
  return *this;
}

IInputStreamer& CByteStream2Obj::doReadComplexAttribute(CComplexAttribute& attribute) {
  if (!readerReady("ComplexAttribute", attribute.getName())) return *this;
  CNesting nesting(*this);
  if (nesting.tooDeep()) {
    badFormat(attribute.getName());
    return *this;
  }
  std::string className;
  readString(className);
  if (className == kNullMarker) {
    // Only an empty slot is written so; a by-reference attribute cannot be
    // empty, so the stream is damaged.
    if (attribute.isPointer()) {
      attribute.resetPointer();
    } else {
      badFormat(attribute.getName());
    }
    return *this;
  }
  if (attribute.createObject(className) == nullptr) {
    badFormat(attribute.getName());
    return *this;
  }
  attribute.read(*this);
  formatCheck(attribute.getName());
  return *this;
}

IInputStreamer& CByteStream2Obj::doReadCollection(ICollectionAttribute& attribute) {
  if (!readerReady("ICollectionAttribute", attribute.getName())) {
    attribute.setSize(0);
    return *this;
  }
  std::int32_t count = 0;
  readLong(count);
  if (!countCheck(count, attribute.getName())) {
    attribute.setSize(0);
    return *this;
  }
  attribute.setSize(count);
  attribute.read(*this);
  formatCheck(attribute.getName());
  return *this;
}

IInputStreamer& CByteStream2Obj::doReadSimpleAttribute(ISimpleAttribute& attribute) {
  if (!readerReady("ISimpleAttribute", attribute.getName())) return *this;
  attribute.read(*this);
  formatCheck(attribute.getName());
  return *this;
}

}  // namespace SERI
