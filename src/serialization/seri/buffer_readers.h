// Typed readers over bytes in memory (binary and text form) and over a binary
// file read through a window.
//
// Running out of input is not the caller's error: a reader then turns not
// good and leaves the target as it was. The binary readers say so once with
// an error trace. A text reader that meets input of the wrong form (no number
// where one is expected, broken Base64, a quoted text cut after its
// backslash) also turns not good and answers `hasBadFormat`, which the
// streamers turn into their bad-format state. No reader ever looks outside
// the bytes it was given, so neither needs a terminator behind them.
//
// A reader belongs to one thread; the bytes it reads must outlive it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/mmu/generic_rc_ptr.h"
#include "serialization/bti/typed_reader.h"
#include "storage/fsai/file_access.h"

namespace SERI {

// The binary encoding that the buffer and the file reader share: numbers
// little-endian in their own widths (the host's order), a bool as a 16-bit
// number, a text or a byte array behind its 16-bit length. A reader supplies
// how the bytes of one value are taken (`takeValueBytes`) and its raw reads.
class ABinaryTypedReader : public BTI::ITypedReader {
 public:
  ITypedReader& readChar(char& value) override { return take(value); }
  ITypedReader& readUChar(std::uint8_t& value) override { return take(value); }
  ITypedReader& readShort(std::int16_t& value) override { return take(value); }
  ITypedReader& readUShort(std::uint16_t& value) override { return take(value); }
  ITypedReader& readLong(std::int32_t& value) override { return take(value); }
  ITypedReader& readULong(std::uint32_t& value) override { return take(value); }
  ITypedReader& readFloat(float& value) override { return take(value); }
  ITypedReader& readDouble(double& value) override { return take(value); }
  ITypedReader& readBool(bool& value) override;
  ITypedReader& readString(std::string& value) override;
  ITypedReader& readByteArray(BTI::CByteArray& value) override;

 protected:
  // Copies the next `size` bytes into the target when they can be read;
  // otherwise leaves the target alone.
  virtual void takeValueBytes(void* target, std::int32_t size) = 0;

 private:
  template <class T>
  ITypedReader& take(T& target) {
    takeValueBytes(&target, static_cast<std::int32_t>(sizeof(T)));
    return *this;
  }
};

// Binary form over a buffer (the counterpart of `CBinaryBufferWriter`).
//
// Goodness: every read that gets all the bytes it asked for keeps the reader
// good, also when it ends exactly at the end of the buffer; one that gets
// fewer (or none) makes it not good. So a complete object reads as good
// whether its bytes come from memory or through `CBinaryReader` from a file.
class CBinaryBufferReader final : public ABinaryTypedReader {
 public:
  // No buffer: not good until `setBuffer`.
  CBinaryBufferReader() noexcept = default;
  CBinaryBufferReader(const void* data, std::int32_t length);

  // Null data or a negative length is a caller's error (assertion).
  void setBuffer(const void* data, std::int32_t length);

  // While good: stays good only when at least count bytes are left.
  bool checkForRead(std::int32_t count);

  std::int32_t getPosition() const override;
  bool isGood() const override { return start_ != nullptr && good_; }
  std::int32_t readRaw(void* data, std::int32_t length) override;
  std::int32_t readBytes(void* data, std::int32_t length) override;
  // Moves there and is good again; at or past the end, not good. A negative
  // position is a caller's error.
  void setPosition(std::int32_t position) override;
  std::int32_t getRemaining() const override;
  // The rest of the buffer, while good.
  std::int32_t peekHeld(const std::uint8_t*& bytes) override;
  void skipHeld(std::int32_t count) override;

 private:
  void takeValueBytes(void* target, std::int32_t size) override;

  const std::uint8_t* start_ = nullptr;
  const std::uint8_t* read_ = nullptr;
  bool good_ = false;
  std::int32_t length_ = 0;
};

// Text form over a buffer (the counterpart of `CStringBufferWriter`).
class CStringBufferReader final : public BTI::ITypedReader {
 public:
  // Null data or a negative length is a caller's error (assertion).
  CStringBufferReader(const char* data, std::int32_t length);
  void setBuffer(const char* data, std::int32_t length);

  std::int32_t getPosition() const override;
  // A buffer is set, input is left and no bad format was met.
  bool isGood() const override;
  // The very next character; 0 at the end (the position stays there).
  ITypedReader& readChar(char& value) override;
  // Quoted Base64; a decoded array of more than 65534 bytes is refused as bad
  // format.
  ITypedReader& readByteArray(BTI::CByteArray& value) override;
  ITypedReader& readUShort(std::uint16_t& value) override;
  ITypedReader& readULong(std::uint32_t& value) override;
  ITypedReader& readString(std::string& value) override;
  ITypedReader& readShort(std::int16_t& value) override;
  ITypedReader& readLong(std::int32_t& value) override;
  ITypedReader& readFloat(float& value) override;
  ITypedReader& readDouble(double& value) override;
  ITypedReader& readUChar(std::uint8_t& value) override;
  // A number whose lowest byte is the truth value.
  ITypedReader& readBool(bool& value) override;
  std::int32_t readRaw(void* data, std::int32_t length) override;
  std::int32_t readBytes(void* data, std::int32_t length) override;
  // Below the length the reader moves there (and forgets a bad format);
  // otherwise nothing happens.
  void setPosition(std::int32_t position) override;
  std::int32_t getRemaining() const override;
  bool hasBadFormat() const override { return badFormat_; }

 private:
  // Takes a scan's result: moves past the number, or marks the input (bad
  // format, or ran out when only white space was left).
  bool scanned(std::size_t consumed);

  const char* start_ = nullptr;
  const char* read_ = nullptr;
  std::int32_t length_ = 0;
  bool badFormat_ = false;
};

// Binary form over an open file, read through a window of 8192 bytes, for
// files too large to hold in memory.
class CBinaryReader final : public ABinaryTypedReader {
 public:
  using TFileReader = MMU::CGenericRcPtr<FSAI::IReader>;

  // Not good without a file reader or with one that is not ok.
  explicit CBinaryReader(const TFileReader& file);

  bool checkForRead(std::int32_t count);

  std::int32_t getPosition() const override;
  bool isGood() const override { return good_; }
  std::int32_t readRaw(void* data, std::int32_t length) override;
  std::int32_t readBytes(void* data, std::int32_t length) override;
  void setPosition(std::int32_t position) override;
  std::int32_t getRemaining() const override;
  // The rest of the window, while good.
  std::int32_t peekHeld(const std::uint8_t*& bytes) override;
  void skipHeld(std::int32_t count) override;

  static constexpr std::int32_t kWindowSize = 8192;

 private:
  void takeValueBytes(void* target, std::int32_t size) override;
  // Loads the window at the file offset.
  void load(std::int32_t offset);

  std::unique_ptr<std::uint8_t[]> window_;
  std::int32_t inWindow_ = 0;   // read pointer inside the window
  std::int32_t windowOffset_ = 0;
  std::int32_t windowFill_ = 0;
  bool good_ = false;
  TFileReader file_;
  std::int32_t fileSize_ = 0;
};

}  // namespace SERI
