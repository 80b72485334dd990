// Test support: Intel HEX text for firmware images, record by record, with
// the right checksums unless a case asks otherwise.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vyxtest::asl {

using TBytes = std::vector<std::uint8_t>;

// One record, CR LF ended; `checksumDelta` spoils the checksum.
inline std::string hexRecord(std::uint16_t address, std::uint8_t type, const TBytes& data,
                             int checksumDelta = 0) {
  std::string line = ":";
  char field[16];
  unsigned sum = static_cast<unsigned>(data.size()) + (address >> 8) + (address & 0xFF) + type;
  std::snprintf(field, sizeof field, "%02X%04X%02X", static_cast<unsigned>(data.size()), address, type);
  line += field;
  for (std::uint8_t b : data) {
    std::snprintf(field, sizeof field, "%02X", b);
    line += field;
    sum += b;
  }
  std::snprintf(field, sizeof field, "%02X", (256 - (sum & 0xFF) + checksumDelta) & 0xFF);
  return line + field + "\r\n";
}

inline std::string hexEnd() { return ":00000001FF\r\n"; }

// `count` bytes from `first` upwards (wrapping), as the image's data.
inline TBytes imageBytes(std::size_t count, std::uint8_t first = 0x10) {
  TBytes bytes(count);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(first + i);
  return bytes;
}

// The data in records of `recordSize` bytes from the byte address, without
// the end-of-file record.
inline std::string hexData(std::uint16_t byteAddress, const TBytes& data, std::size_t recordSize = 8) {
  std::string text;
  for (std::size_t at = 0; at < data.size(); at += recordSize) {
    const std::size_t n = std::min(recordSize, data.size() - at);
    text += hexRecord(static_cast<std::uint16_t>(byteAddress + at), 0,
                      TBytes(data.begin() + static_cast<std::ptrdiff_t>(at),
                             data.begin() + static_cast<std::ptrdiff_t>(at + n)));
  }
  return text;
}

}  // namespace vyxtest::asl
