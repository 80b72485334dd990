// Typed writers that append values to a caller-owned string of bytes: the
// binary form (little-endian values in their own widths, texts and byte
// arrays behind a 16-bit length) and the text form (printed numbers each
// followed by a blank, quoted texts, Base64 byte arrays).
//
// Values are first staged in a small area inside the writer and reach the
// target string a few hundred bytes at a time. A value write that finds the
// area at its limit hands it to the target and may notify the owner's
// callback once the target holds the threshold's worth of bytes, so that the
// owner can write it out (the buffered file writer does). `flush` hands the
// staged bytes over without notifying, so an owner that flushes from inside
// its callback cannot re-enter itself. Raw writes bypass the staging area
// after a flush, so the output keeps the order of the calls.
//
// A writer belongs to one thread; the target string must outlive it. The
// destructor flushes.
#pragma once

#include <cstdint>
#include <string>

#include "serialization/bti/typed_writer.h"

namespace SERI {

// Called when a writer's target string has grown to its threshold.
class IStringBufferCB {
 public:
  virtual ~IStringBufferCB() = default;
  virtual void onBufferFull() = 0;
};

// The output half shared by both buffer writers.
class CBufferSink {
 public:
  CBufferSink(std::string& target, IStringBufferCB* callback, std::int32_t threshold) noexcept
      : target_(target), threshold_(threshold), callback_(callback) {}

  // Appends the bytes; with notify, calls the callback when the target holds
  // at least the threshold and the callback is not already running.
  void append(const void* data, std::int32_t length, bool notify);
  std::int32_t size() const noexcept { return static_cast<std::int32_t>(target_.size()); }

 private:
  std::string& target_;
  bool inCallback_ = false;
  std::int32_t threshold_;
  IStringBufferCB* callback_;
};

// The staging area and its spill rule, shared by both writers.
class CStagedWriter : public BTI::ITypedWriter {
 public:
  ~CStagedWriter() override;

  ITypedWriter& flush() override;
  std::int32_t getPosition() const override { return sink_.size() + fill_; }
  bool isGood() const override { return true; }
  std::int32_t writeRaw(const void* data, std::int32_t length) override;
  std::int32_t writeBytes(const void* data, std::int32_t length) override;

 protected:
  static constexpr std::int32_t kStagingSize = 512;

  CStagedWriter(std::string& target, IStringBufferCB* callback, std::int32_t threshold,
                std::int32_t spillLimit) noexcept
      : sink_(target, callback, threshold), spillLimit_(spillLimit) {}

  // Hands the staged bytes over with notify when the limit is reached; run
  // before every value.
  void spillCheck();
  void stage(const void* data, std::int32_t length);
  char* stagingEnd() noexcept { return staging_ + fill_; }
  void staged(std::int32_t length) noexcept { fill_ += length; }

 private:
  CBufferSink sink_;
  std::int32_t spillLimit_;
  std::int32_t fill_ = 0;
  char staging_[kStagingSize];
};

// Binary form: numbers little-endian in their own widths, a bool as a 16-bit
// 1 or 0, texts and byte arrays as a 16-bit length and their bytes.
class CBinaryBufferWriter final : public CStagedWriter {
 public:
  explicit CBinaryBufferWriter(std::string& target, IStringBufferCB* callback = nullptr,
                               std::int32_t threshold = 0) noexcept
      : CStagedWriter(target, callback, threshold, kSpillLimit) {}

  ITypedWriter& writeChar(char value) override;
  ITypedWriter& writeCString(const char* text) override;
  ITypedWriter& writeByteArray(const BTI::CByteArray& value) override;
  ITypedWriter& writeUShort(std::uint16_t value) override;
  ITypedWriter& writeULong(std::uint32_t value) override;
  // A text longer than 65535 bytes is a caller's error (assertion).
  ITypedWriter& writeString(const std::string& value) override;
  ITypedWriter& writeShort(std::int16_t value) override;
  ITypedWriter& writeLong(std::int32_t value) override;
  ITypedWriter& writeFloat(float value) override;
  ITypedWriter& writeDouble(double value) override;
  ITypedWriter& writeUChar(std::uint8_t value) override;
  ITypedWriter& writeBool(bool value) override;
  // No effect besides a warning: a buffer writer only appends.
  void setPosition(std::int32_t position) override;

 private:
  static constexpr std::int32_t kSpillLimit = 496;
  ITypedWriter& value(const void* data, std::int32_t length);
};

// Text form: "%hi ", "%hu ", "%li ", "%lu " for integers, "%e " for floats
// and doubles (three exponent digits), "%c" for characters, bools as 1 or 0
// and a blank, texts quoted, byte arrays as quoted Base64.
class CStringBufferWriter final : public CStagedWriter {
 public:
  explicit CStringBufferWriter(std::string& target, IStringBufferCB* callback = nullptr,
                               std::int32_t threshold = 0) noexcept
      : CStagedWriter(target, callback, threshold, kSpillLimit) {}

  ITypedWriter& writeChar(char value) override;
  ITypedWriter& writeCString(const char* text) override;
  ITypedWriter& writeByteArray(const BTI::CByteArray& value) override;
  ITypedWriter& writeUShort(std::uint16_t value) override;
  ITypedWriter& writeULong(std::uint32_t value) override;
  ITypedWriter& writeString(const std::string& value) override;
  ITypedWriter& writeShort(std::int16_t value) override;
  ITypedWriter& writeLong(std::int32_t value) override;
  ITypedWriter& writeFloat(float value) override;
  ITypedWriter& writeDouble(double value) override;
  ITypedWriter& writeUChar(std::uint8_t value) override;
  ITypedWriter& writeBool(bool value) override;
  void setPosition(std::int32_t) override {}

 private:
  static constexpr std::int32_t kSpillLimit = 480;
  ITypedWriter& signedValue(std::int64_t value);
  ITypedWriter& unsignedValue(std::uint64_t value);
  ITypedWriter& scientific(double value);
};

}  // namespace SERI
