#include "serialization/seri/typed_streamers.h"

#include <string>

#include "serialization/seri/complex_type.h"
#include "serialization/seri/streaming_error.h"
#include "serialization/seri/trace.h"
#include "system/tcsi/assertion.h"

namespace SERI {

// --- output ---

CTypedOutputStreamer::CTypedOutputStreamer(BTI::ITypedWriter* writer,
                                           IOutputStreamer* contextStreamer,
                                           TReferenceList* references)
    : references_(references), writer_(writer) {
  context_.setStreamer(contextStreamer != nullptr ? contextStreamer : this);
}

std::int32_t CTypedOutputStreamer::getPosition() const {
  return writer_ != nullptr ? writer_->getPosition() : 0;
}

void CTypedOutputStreamer::setPosition(std::int32_t position) {
  if (writer_ != nullptr) writer_->setPosition(position);
}

bool CTypedOutputStreamer::isGood() const { return getState() == eStateOk && writerGood(); }

void CTypedOutputStreamer::writeCheck() {
  if (getState() == eStateOk && !writerGood()) {
    setState(eStateReadWriteError);
    CStreamingError::reportReadWrite(getPosition(), nullptr);
  }
}

IOutputStreamer& CTypedOutputStreamer::flush() {
  if (writer_ != nullptr) writer_->flush();
  return *this;
}

#define VYX_PASS_VALUE(op, type)                              \
  IOutputStreamer& CTypedOutputStreamer::op(type value) {     \
    if (writerGood()) writer_->op(value);                     \
    return *this;                                             \
  }
VYX_PASS_VALUE(writeUChar, std::uint8_t)
VYX_PASS_VALUE(writeByteArray, const BTI::CByteArray&)
VYX_PASS_VALUE(writeBool, bool)
VYX_PASS_VALUE(writeChar, char)
VYX_PASS_VALUE(writeString, const std::string&)
VYX_PASS_VALUE(writeDouble, double)
VYX_PASS_VALUE(writeFloat, float)
VYX_PASS_VALUE(writeLong, std::int32_t)
VYX_PASS_VALUE(writeULong, std::uint32_t)
VYX_PASS_VALUE(writeShort, std::int16_t)
VYX_PASS_VALUE(writeUShort, std::uint16_t)
#undef VYX_PASS_VALUE

IOutputStreamer& CTypedOutputStreamer::writeBytes(const void* data, std::int32_t length) {
  if (writer_ != nullptr) writer_->writeBytes(data, length);
  return *this;
}

// --- input ---

CTypedInputStreamer::CTypedInputStreamer(BTI::ITypedReader* reader,
                                         IInputStreamer* contextStreamer,
                                         TReferenceList* references)
    : references_(references), reader_(reader) {
  TCSI::assertThat(reader != nullptr, "seri/defaultconfig/ctypedinputstreamer");
  context_.setStreamer(contextStreamer != nullptr ? contextStreamer : this);
}

void CTypedInputStreamer::setPosition(std::int32_t position) {
  if (reader_->isGood()) reader_->setPosition(position);
}

bool CTypedInputStreamer::readerReady(const char* what, const char* name) {
  if (reader_->isGood()) return true;
  traceLine(TCSI::eTraceError, std::string("Reader-Error while streaming ") + what + ": " +
                                   (name != nullptr ? name : ""));
  setState(eStateReadWriteError);
  return false;
}

void CTypedInputStreamer::badFormat(const char* text) {
  if (getState() != eStateOk) return;
  setState(eStateBadFormat);
  CStreamingError::reportBadFormat(getPosition(), text);
}

bool CTypedInputStreamer::takeHeader(IComplexType& object, const std::uint16_t* id,
                                     const std::int32_t* version) {
  const std::string refused = takeStoredHeader(object, id, version);
  if (!refused.empty()) {
    traceLine(TCSI::eTraceError, refused);
    if (getState() == eStateOk) noteFailure(refused);
    badFormat(object.getClassName());
  }
  return getState() == eStateOk;
}

bool CTypedInputStreamer::formatCheck(const char* name) {
  if (reader_->hasBadFormat()) badFormat(name);
  return getState() == eStateOk;
}

bool CTypedInputStreamer::countCheck(std::int32_t count, const char* name) {
  const std::int32_t remaining = reader_->getRemaining();
  if (count < 0 || (remaining >= 0 && count > remaining)) {
    badFormat(name);
    return false;
  }
  return true;
}

#define VYX_PASS_VALUE(op, type)                           \
  IInputStreamer& CTypedInputStreamer::op(type& value) {   \
    if (reader_->isGood()) reader_->op(value);             \
    return *this;                                          \
  }
VYX_PASS_VALUE(readUChar, std::uint8_t)
VYX_PASS_VALUE(readByteArray, BTI::CByteArray)
VYX_PASS_VALUE(readFloat, float)
VYX_PASS_VALUE(readUShort, std::uint16_t)
VYX_PASS_VALUE(readULong, std::uint32_t)
VYX_PASS_VALUE(readString, std::string)
VYX_PASS_VALUE(readShort, std::int16_t)
VYX_PASS_VALUE(readLong, std::int32_t)
VYX_PASS_VALUE(readDouble, double)
VYX_PASS_VALUE(readChar, char)
VYX_PASS_VALUE(readBool, bool)
#undef VYX_PASS_VALUE

std::int32_t CTypedInputStreamer::readBytes(void* data, std::int32_t length) {
  return reader_->readBytes(data, length);
}

std::int32_t CTypedInputStreamer::peekHeld(const std::uint8_t*& bytes) {
  return isGood() ? reader_->peekHeld(bytes) : 0;
}

void CTypedInputStreamer::skipHeld(std::int32_t count) { reader_->skipHeld(count); }

}  // namespace SERI
