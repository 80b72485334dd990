/*
 * Encodes typed values as binary or text and collects them in a sink. Small values are first
 * gathered in a staging array; spillCheck moves them to the sink once the limit is reached, and
 * raw blocks bypass the array after a flush, which keeps all bytes in the order of the calls.
 * Spills and raw writes may tell the owner through its callback that the buffer has reached its
 * threshold, while a plain flush never does.
 */
#include "serialization/seri/buffer_writers.h"

#include <cstring>

#include "core/helpers/number_text.h"
#include "serialization/seri/trace.h"
#include "serialization/seri/utilities.h"
#include "system/tcsi/assertion.h"

namespace SERI {

void CBufferSink::append(const void* data, std::int32_t length, bool notify) {
  if (length <= 0) return;
  target_.append(static_cast<const char*>(data), static_cast<std::size_t>(length));
  // The inCallback_ flag stops recursion: a callback that writes to this sink again adds its bytes
  // but is not called a second time from within.
  if (notify && callback_ != nullptr && size() >= threshold_ && !inCallback_) {
    inCallback_ = true;
    callback_->onBufferFull();
    inCallback_ = false;
  }
}

// --- staging ---

CStagedWriter::~CStagedWriter() { CStagedWriter::flush(); }

BTI::ITypedWriter& CStagedWriter::flush() {
  // Passes no notification, so an owner may flush from inside or outside its callback without
  // setting it off.
  sink_.append(staging_, fill_, false);
  fill_ = 0;
  return *this;
}

void CStagedWriter::spillCheck() {
  // Runs before a value is staged, not after, so the array needs room beyond spillLimit_ for the
  // longest single value. Bytes that reach the limit stay staged until the next write or flush.
  if (fill_ >= spillLimit_) {
    // Emptied before the hand-over: an owner that flushes from its callback
    // must not find the same bytes still staged.
    const std::int32_t count = fill_;
    fill_ = 0;
    sink_.append(staging_, count, true);
  }
}

void CStagedWriter::stage(const void* data, std::int32_t length) {
  // Checks no bounds; callers run spillCheck first to make room.
  std::memcpy(staging_ + fill_, data, static_cast<std::size_t>(length));
  fill_ += length;
}

std::int32_t CStagedWriter::writeRaw(const void* data, std::int32_t length) {
  // Staged bytes are older than this block and must reach the sink first, or the output would be
  // out of order.
  flush();
  sink_.append(data, length, true);
  return length;
}

std::int32_t CStagedWriter::writeBytes(const void* data, std::int32_t length) {
  flush();
  if (length > 0) sink_.append(data, length, true);
  return length;
}

// --- binary ---

BTI::ITypedWriter& CBinaryBufferWriter::value(const void* data, std::int32_t length) {
  spillCheck();
  stage(data, length);  // the host is little-endian, like the stored form
  return *this;
}

// The byte counts here and below equal the sizeof that ABinaryTypedReader takes for the same
// types, so a change on one side shifts everything read after it.
BTI::ITypedWriter& CBinaryBufferWriter::writeChar(char v) { return value(&v, 1); }
BTI::ITypedWriter& CBinaryBufferWriter::writeUChar(std::uint8_t v) { return value(&v, 1); }
BTI::ITypedWriter& CBinaryBufferWriter::writeShort(std::int16_t v) { return value(&v, 2); }
BTI::ITypedWriter& CBinaryBufferWriter::writeUShort(std::uint16_t v) { return value(&v, 2); }
BTI::ITypedWriter& CBinaryBufferWriter::writeLong(std::int32_t v) { return value(&v, 4); }
BTI::ITypedWriter& CBinaryBufferWriter::writeULong(std::uint32_t v) { return value(&v, 4); }
BTI::ITypedWriter& CBinaryBufferWriter::writeFloat(float v) { return value(&v, 4); }
BTI::ITypedWriter& CBinaryBufferWriter::writeDouble(double v) { return value(&v, 8); }

BTI::ITypedWriter& CBinaryBufferWriter::writeBool(bool v) {
  // Two bytes, because readBool takes the value back through readShort.
  const std::int16_t raw = v ? 1 : 0;
  return value(&raw, 2);
}

BTI::ITypedWriter& CBinaryBufferWriter::writeString(const std::string& v) {
  // The prefix has 16 bits, so 65535 is the longest text; a length of 65536 would be stored as 0.
  TCSI::assertThat(v.size() <= 0xFFFF, "seri/defaultconfig/cbinarybufferwriter");
  // A full staging array is spilled with notification first, which the flush after it would not
  // give. The prefix is then staged alone and writeRaw flushes it ahead of the text: "abc" becomes
  // 3, 0, a, b, c.
  spillCheck();
  flush();
  writeUShort(static_cast<std::uint16_t>(v.size()));
  if (!v.empty()) writeRaw(v.data(), static_cast<std::int32_t>(v.size()));
  return *this;
}

BTI::ITypedWriter& CBinaryBufferWriter::writeCString(const char* text) {
  const std::size_t length = text != nullptr ? std::strlen(text) : 0;
  TCSI::assertThat(length <= 0xFFFF, "seri/defaultconfig/cbinarybufferwriter");
  writeUShort(static_cast<std::uint16_t>(length));
  // A null text has length 0, so the pointer is never read. No terminator is written, and the
  // bytes match those of writeString.
  writeBytes(text, static_cast<std::int32_t>(length));
  return *this;
}

BTI::ITypedWriter& CBinaryBufferWriter::writeByteArray(const BTI::CByteArray& v) {
  writeUShort(v.getSize());
  if (v.getDataPtr() != nullptr) writeBytes(v.getDataPtr(), v.getSize());
  return *this;
}

void CBinaryBufferWriter::setPosition(std::int32_t) {
  // Only traces: the position and the bytes written so far stay as they are.
  traceLine(TCSI::eTraceWarning, "operation setCurrentPos in BinaryBufferWriter depreciated!");
}

// --- text ---

BTI::ITypedWriter& CStringBufferWriter::signedValue(std::int64_t v) {
  spillCheck();
  // Formats straight into the staging array, so spillCheck must come first to make room. For -12
  // the text takes 3 characters and the blank a fourth, hence n + 1; without the blank, 12
  // followed by 34 would read back as 1234.
  const std::size_t n = helpers::formatSigned(v, stagingEnd());
  stagingEnd()[n] = ' ';
  staged(static_cast<std::int32_t>(n + 1));
  return *this;
}

BTI::ITypedWriter& CStringBufferWriter::unsignedValue(std::uint64_t v) {
  spillCheck();
  const std::size_t n = helpers::formatUnsigned(v, stagingEnd());
  stagingEnd()[n] = ' ';
  staged(static_cast<std::int32_t>(n + 1));
  return *this;
}

BTI::ITypedWriter& CStringBufferWriter::scientific(double v) {
  spillCheck();
  const std::size_t n = helpers::formatScientific(v, stagingEnd());
  stagingEnd()[n] = ' ';
  staged(static_cast<std::int32_t>(n + 1));
  return *this;
}

BTI::ITypedWriter& CStringBufferWriter::writeChar(char v) {
  spillCheck();
  // No blank follows, because readChar takes the very next character and would return the blank as
  // data.
  stage(&v, 1);
  return *this;
}

BTI::ITypedWriter& CStringBufferWriter::writeUChar(std::uint8_t v) {
  return writeChar(static_cast<char>(v));
}

BTI::ITypedWriter& CStringBufferWriter::writeShort(std::int16_t v) { return signedValue(v); }
BTI::ITypedWriter& CStringBufferWriter::writeUShort(std::uint16_t v) { return unsignedValue(v); }
BTI::ITypedWriter& CStringBufferWriter::writeLong(std::int32_t v) { return signedValue(v); }
BTI::ITypedWriter& CStringBufferWriter::writeULong(std::uint32_t v) { return unsignedValue(v); }
// Widening a float to double loses nothing, so both types share one format.
BTI::ITypedWriter& CStringBufferWriter::writeFloat(float v) { return scientific(v); }
BTI::ITypedWriter& CStringBufferWriter::writeDouble(double v) { return scientific(v); }
BTI::ITypedWriter& CStringBufferWriter::writeBool(bool v) { return signedValue(v ? 1 : 0); }

BTI::ITypedWriter& CStringBufferWriter::writeString(const std::string& v) {
  writeQuotedString(v, *this);
  return *this;
}

BTI::ITypedWriter& CStringBufferWriter::writeCString(const char* text) {
  writeQuotedString(text != nullptr ? std::string(text) : std::string(), *this);
  return *this;
}

BTI::ITypedWriter& CStringBufferWriter::writeByteArray(const BTI::CByteArray& v) {
  std::string encoded;
  // An empty array skips the encoder and is written as an empty quoted text, so the reader still
  // finds a value in its place.
  if (v.getDataPtr() != nullptr && v.getSize() > 0) base64Encode(v.getDataPtr(), v.getSize(), encoded);
  writeQuotedString(encoded, *this);
  return *this;
}

}  // namespace SERI
