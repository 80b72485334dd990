// Test helpers: byte strings built value by value, hex dumps, and counters of
// streaming-error reports.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "serialization/seri/streaming_error.h"

namespace seritest {

// Builds the expected bytes of a byte stream, little-endian.
class CBytes {
 public:
  template <class T>
  CBytes& raw(T value) {
    // The value's own memory is copied, so the bytes come out little-endian only on a
    // little-endian host. T must be trivially copyable. On such a host i32(1) appends 01 00 00 00.
    char buffer[sizeof(T)];
    std::memcpy(buffer, &value, sizeof(T));
    bytes_.append(buffer, sizeof(T));
    return *this;
  }
  CBytes& i16(std::int16_t v) { return raw(v); }
  CBytes& u16(std::uint16_t v) { return raw(v); }
  CBytes& i32(std::int32_t v) { return raw(v); }
  CBytes& u32(std::uint32_t v) { return raw(v); }
  CBytes& f32(float v) { return raw(v); }
  CBytes& f64(double v) { return raw(v); }
  CBytes& str(const std::string& s) {
    // A 16-bit length goes before the characters and no terminator follows, so str("abc") appends
    // 03 00 61 62 63. The prefix can express at most 65535, so s must not be longer.
    u16(static_cast<std::uint16_t>(s.size()));
    bytes_ += s;
    return *this;
  }
  const std::string& get() const { return bytes_; }

 private:
  std::string bytes_;
};

inline std::string hex(const std::string& bytes) {
  std::string out;
  char b[4];
  // The unsigned type keeps bytes from 80 hex upwards from being sign-extended to eight digits.
  // Four chars in b hold just the blank, two digits and the terminator.
  for (unsigned char c : bytes) {
    std::snprintf(b, sizeof b, out.empty() ? "%02X" : " %02X", c);
    out += b;
  }
  return out;
}

// Counts reports through installed handlers for the life of the object.
class CReportCounter {
 public:
  CReportCounter() {
    badFormat() = 0;
    readWrite() = 0;
    lastPosition() = -1;
    // Installing over an existing handler is an assertion, so the old ones are cleared first. The
    // counts are shared statics: a second counter zeroes those of the first, and once it is
    // destroyed no handler is left for the first.
    SERI::CStreamingError::clearHandlers();
    SERI::CStreamingError::setBadFormatHandler([](std::int32_t position, const char* text) {
      ++badFormat();
      lastPosition() = position;
      lastText() = text != nullptr ? text : "";
    });
    SERI::CStreamingError::setReadWriteHandler([](std::int32_t position, const char* text) {
      ++readWrite();
      lastPosition() = position;
      lastText() = text != nullptr ? text : "";
    });
  }
  ~CReportCounter() { SERI::CStreamingError::clearHandlers(); }
  CReportCounter(const CReportCounter&) = delete;
  CReportCounter& operator=(const CReportCounter&) = delete;

  static int& badFormat() {
    static int n = 0;
    return n;
  }
  static int& readWrite() {
    static int n = 0;
    return n;
  }
  static std::int32_t& lastPosition() {
    static std::int32_t p = -1;
    return p;
  }
  static std::string& lastText() {
    static std::string t;
    return t;
  }
};

}  // namespace seritest
