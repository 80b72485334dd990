// The typed sink of every stream form, trace line and host-link message: a
// streamer hands it typed values, and the writer turns them into bytes or
// text in its own encoding (the binary forms little-endian in natural widths,
// the text forms as printed numbers, each followed by a blank).
#pragma once

#include <cstdint>
#include <string>

#include "serialization/bti/byte_array.h"

namespace BTI {

class ITypedWriter {
 public:
  virtual ~ITypedWriter();

  // Passes staged output on to the sink.
  virtual ITypedWriter& flush() = 0;
  // Bytes written since the start, staged ones included.
  virtual std::int32_t getPosition() const = 0;
  // Whether the writer can still write.
  virtual bool isGood() const = 0;
  virtual ITypedWriter& writeChar(char value) = 0;
  // Default: `writeString` of the text (a null text counts as empty).
  virtual ITypedWriter& writeCString(const char* text);
  virtual ITypedWriter& writeByteArray(const CByteArray& value) = 0;
  virtual ITypedWriter& writeUShort(std::uint16_t value) = 0;
  virtual ITypedWriter& writeULong(std::uint32_t value) = 0;
  virtual ITypedWriter& writeString(const std::string& value) = 0;
  virtual ITypedWriter& writeShort(std::int16_t value) = 0;
  virtual ITypedWriter& writeLong(std::int32_t value) = 0;
  virtual ITypedWriter& writeFloat(float value) = 0;
  virtual ITypedWriter& writeDouble(double value) = 0;
  virtual ITypedWriter& writeUChar(std::uint8_t value) = 0;
  // Default: `writeShort` of 1 for true, 0 for false.
  virtual ITypedWriter& writeBool(bool value);
  virtual void setPosition(std::int32_t position) = 0;
  // Raw bytes, no conversion: the text of strings. Answers the bytes written.
  virtual std::int32_t writeRaw(const void* data, std::int32_t length) = 0;
  // Raw bytes, no conversion: byte arrays, zero-terminated texts, framing.
  virtual std::int32_t writeBytes(const void* data, std::int32_t length) = 0;
};

}  // namespace BTI
