// The data-exchange message as the commands and records build and read it:
// a name, a tag block of tags (key and value), every length a u32
// little-endian.
//
// Reading a request's fields is bounded twice: by the tag block's count,
// and by what the message still holds. A key or value length larger than
// what the message still holds cannot describe a real field; reading stops
// there and the fields are malformed. Nothing is reserved from a length
// before its bytes have been seen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "serialization/bti/typed_reader.h"

namespace ADX {

// Appends the 4 bytes of the value, least significant first.
void appendUInt32(std::string& bytes, std::uint32_t value);
// Writes at `position` the length of what follows its 4 bytes.
void patchBlockLength(std::string& bytes, std::size_t position);
// Appends a length and the bytes.
void appendText(std::string& bytes, std::string_view text);
// One tag with a text value.
void appendTag(std::string& bytes, std::string_view key, std::string_view value);
// One tag whose value is the 4-byte integer.
void appendUInt32Tag(std::string& bytes, std::string_view key, std::uint32_t value);
// The 4 bytes as a u32, least significant first.
std::uint32_t decodeUInt32(const char* bytes) noexcept;

// The fields of a request's tag block, read one after the other.
class CRequestFields {
 public:
  // `remaining`: the tag block's count of bytes.
  CRequestFields(BTI::ITypedReader& reader, std::int64_t remaining) : reader_(reader), remaining_(remaining) {}

  // The next field's key and value length; false at the end of the block,
  // and when the field is malformed (`isMalformed` then tells).
  bool next(std::string& key, std::uint32_t& valueLength);
  // The value of the field just begun, as text / as a 4-byte integer (the
  // caller checked the length) / skipped.
  std::string readText(std::uint32_t valueLength);
  std::uint32_t readUInt32();
  void skip(std::uint32_t valueLength);
  bool isMalformed() const noexcept { return malformed_; }

 private:
  // A u32 of the message; false (malformed) when fewer than 4 bytes are left.
  bool readLength(std::uint32_t& value);
  std::int64_t left() const { return reader_.getRemaining(); }

  BTI::ITypedReader& reader_;
  std::int64_t remaining_;
  bool malformed_ = false;
};

}  // namespace ADX
