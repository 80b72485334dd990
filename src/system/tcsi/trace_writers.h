// The three line writers behind `openTraceLine`: the binary record for the
// host monitor (`CTraceWriter`), the text line on standard output
// (`CStdOutWriter`) and the writer that discards everything (`CNullWriter`).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/mmu/generic_rc_ptr.h"
#include "core/mmu/pooled.h"
#include "serialization/bti/typed_writer.h"

namespace TCSI {

class CTraceSource;

class ITraceController;

// One trace record: hash, level, kind and thread id, an optional time stamp,
// then every value as a tag followed by the value, and the end tag when the
// writer is released. The bytes are those of the inner writer, which sends or
// stores the record when it is released in turn.
class CTraceWriter : public BTI::ITypedWriter,
                     public MMU::CPagePooled<CTraceWriter, "CTraceWriter"> {
 public:
  using TInner = MMU::CGenericRcPtr<BTI::ITypedWriter>;

  // How `writeRaw` and `writeBytes` values reach the inner writer. The host
  // takes tag 1, the 32-bit length and the bytes. A record for the log file
  // puts them as byte arrays instead (tag 1, 16-bit size, bytes; pieces of at
  // most 65535 bytes), so that tag 1 has the one form the log's reader reads:
  // the host's form would be indistinguishable from a byte array there.
  enum ERawForm { eRawWithLength, eRawAsByteArrays };

  // Records the calling thread.
  CTraceWriter(std::uint32_t hash, std::int32_t level, std::int32_t kind, const TInner& inner,
               ERawForm rawForm = eRawWithLength);
  // Records the given thread (assertion records name the failing thread).
  // The time stamp comes from `clock` when one is given, else from the
  // installed trace controller.
  CTraceWriter(std::uint32_t hash, std::uint32_t threadId, std::int32_t level, std::int32_t kind,
               const TInner& inner, ITraceController* clock = nullptr);
  ~CTraceWriter() override;

  ITypedWriter& flush() override;
  std::int32_t getPosition() const override;
  bool isGood() const override;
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
  void setPosition(std::int32_t position) override;
  std::int32_t writeRaw(const void* data, std::int32_t length) override;
  std::int32_t writeBytes(const void* data, std::int32_t length) override;

 private:
  void writeHead(std::uint32_t hash, std::uint32_t threadId, std::int32_t level,
                 std::int32_t kind, ITraceController* clock);
  BTI::ITypedWriter& tag(std::uint8_t t);
  std::int32_t writeRawValue(const void* data, std::int32_t length, bool asBytes);

  TInner inner_;
  ERawForm rawForm_ = eRawWithLength;
};

// A text line: every value printed with the standard stream conventions
// (characters as characters, bool as 1/0, float and double in the stream's
// six-significant-digit form, text as is, a byte array's bytes raw). `flush`
// ends the line and hands it, end of line included, to `lineDone`; a
// derived class ends the last line in its own destructor.
class CTextLineWriter : public BTI::ITypedWriter {
 public:
  // Room for a usual line is taken at once, so writing one grows nothing.
  CTextLineWriter();
  ITypedWriter& flush() override;
  std::int32_t getPosition() const override { return 0; }
  bool isGood() const override { return true; }
  ITypedWriter& writeChar(char value) override;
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
  std::int32_t writeRaw(const void* data, std::int32_t length) override;
  std::int32_t writeBytes(const void* data, std::int32_t length) override;

 protected:
  // Ends the current line.
  void endLine();
  // Receives a finished line.
  virtual void lineDone(std::string_view line) = 0;
  // The line written so far.
  std::string& lineText() noexcept { return line_; }

 private:
  std::string line_;
};

// A text line on standard output. Construction takes the standard-output
// mutex; release ends the line and gives the mutex back.
class CStdOutWriter final : public CTextLineWriter {
 public:
  CStdOutWriter();
  // The line begins with the head "SRC/Level/Kind> " of the source's line.
  CStdOutWriter(const CTraceSource& source, std::int32_t level, std::int32_t kind);
  ~CStdOutWriter() override;

 protected:
  void lineDone(std::string_view line) override;
};

// Discards everything.
class CNullWriter : public BTI::ITypedWriter,
                    public MMU::CPagePooled<CNullWriter, "CNullWriter"> {
 public:
  ITypedWriter& flush() override { return *this; }
  std::int32_t getPosition() const override { return 0; }
  bool isGood() const override { return true; }
  ITypedWriter& writeChar(char) override { return *this; }
  ITypedWriter& writeByteArray(const BTI::CByteArray&) override { return *this; }
  ITypedWriter& writeUShort(std::uint16_t) override { return *this; }
  ITypedWriter& writeULong(std::uint32_t) override { return *this; }
  ITypedWriter& writeString(const std::string&) override { return *this; }
  ITypedWriter& writeShort(std::int16_t) override { return *this; }
  ITypedWriter& writeLong(std::int32_t) override { return *this; }
  ITypedWriter& writeFloat(float) override { return *this; }
  ITypedWriter& writeDouble(double) override { return *this; }
  ITypedWriter& writeUChar(std::uint8_t) override { return *this; }
  ITypedWriter& writeBool(bool) override { return *this; }
  void setPosition(std::int32_t) override {}
  std::int32_t writeRaw(const void*, std::int32_t length) override { return length; }
  std::int32_t writeBytes(const void*, std::int32_t length) override { return length; }
};

}  // namespace TCSI
