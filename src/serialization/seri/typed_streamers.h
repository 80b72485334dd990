// The common half of the positional streamers (byte stream and text): a plain
// context, the optional reference list and a typed writer or reader that does
// the encoding. The forms add their layout of objects, attributes and
// collections on top.
//
// Output: value operations reach the typed writer only while it is good; each
// entry of the form ends with the write check, which turns a writer that has
// failed into state 2 and one report. Input: value operations reach the typed
// reader only while it is good; an entry that begins on a reader that is no
// longer good reads nothing and sets state 2; an entry after which the reader
// has met malformed input sets state 3; element counts must be between 0 and
// the input that is left; nesting deeper than kMaxNesting objects is refused
// as bad format, so no input can exhaust the stack.
#pragma once

#include <cstdint>

#include "serialization/bti/typed_reader.h"
#include "serialization/bti/typed_writer.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/streamer.h"

namespace SERI {

class CTypedOutputStreamer : public IOutputStreamer {
 public:
  ISerContext& getContext() override { return context_; }
  void releaseContext() override {}
  std::int32_t getPosition() const override;
  void setPosition(std::int32_t position) override;
  // State 1 and a good typed writer.
  bool isGood() const override;
  TReferenceList* getReferenceList() const override { return references_; }

  IOutputStreamer& flush() override;
  IOutputStreamer& writeUChar(std::uint8_t value) override;
  IOutputStreamer& writeByteArray(const BTI::CByteArray& value) override;
  IOutputStreamer& writeBool(bool value) override;
  IOutputStreamer& writeChar(char value) override;
  IOutputStreamer& writeString(const std::string& value) override;
  IOutputStreamer& writeDouble(double value) override;
  IOutputStreamer& writeFloat(float value) override;
  IOutputStreamer& writeLong(std::int32_t value) override;
  IOutputStreamer& writeULong(std::uint32_t value) override;
  IOutputStreamer& writeShort(std::int16_t value) override;
  IOutputStreamer& writeUShort(std::uint16_t value) override;
  IOutputStreamer& writeBytes(const void* data, std::int32_t length) override;

 protected:
  // The context is bound to contextStreamer, or to this streamer when none.
  CTypedOutputStreamer(BTI::ITypedWriter* writer, IOutputStreamer* contextStreamer,
                       TReferenceList* references);

  bool writerGood() const { return writer_ != nullptr && writer_->isGood(); }
  BTI::ITypedWriter& writer() { return *writer_; }
  // State 2 and one report when the typed writer has failed.
  void writeCheck();

 private:
  CSContext context_;
  TReferenceList* references_;
  BTI::ITypedWriter* writer_;
};

class CTypedInputStreamer : public IInputStreamer {
 public:
  static constexpr std::int32_t kMaxNesting = 100;

  ISerContext& getContext() override { return context_; }
  void releaseContext() override {}
  std::int32_t getPosition() const override { return reader_->getPosition(); }
  // Only while the typed reader is good.
  void setPosition(std::int32_t position) override;
  TReferenceList* getReferenceList() const override { return references_; }

  IInputStreamer& readUChar(std::uint8_t& value) override;
  IInputStreamer& readByteArray(BTI::CByteArray& value) override;
  IInputStreamer& readFloat(float& value) override;
  IInputStreamer& readUShort(std::uint16_t& value) override;
  IInputStreamer& readULong(std::uint32_t& value) override;
  IInputStreamer& readString(std::string& value) override;
  IInputStreamer& readShort(std::int16_t& value) override;
  IInputStreamer& readLong(std::int32_t& value) override;
  IInputStreamer& readDouble(double& value) override;
  IInputStreamer& readChar(char& value) override;
  IInputStreamer& readBool(bool& value) override;
  std::int32_t readBytes(void* data, std::int32_t length) override;
  std::int32_t peekHeld(const std::uint8_t*& bytes) override;
  void skipHeld(std::int32_t count) override;

 protected:
  // A null reader is an assertion failure. The context is bound to
  // contextStreamer, or to this streamer when none.
  CTypedInputStreamer(BTI::ITypedReader* reader, IInputStreamer* contextStreamer,
                      TReferenceList* references);

  BTI::ITypedReader& reader() { return *reader_; }
  const BTI::ITypedReader& reader() const { return *reader_; }

  // False, with the error trace "Reader-Error while streaming <what>: <name>"
  // and state 2, when the reader is no longer good.
  bool readerReady(const char* what, const char* name);
  // State 3 and one report (with the name) when the reader met malformed
  // input; answers whether the state is still 1.
  bool formatCheck(const char* name);
  // State 3 and one report when the count is negative or larger than the
  // input left; answers whether the count can be used.
  bool countCheck(std::int32_t count, const char* name);
  // Sets state 3 and reports once (the first failure only).
  void badFormat(const char* text);
  // `takeStoredHeader`; a refused value is an error line, the failure text
  // and bad format. Answers whether the state is still 1.
  bool takeHeader(IComplexType& object, const std::uint16_t* id, const std::int32_t* version);

  // Nesting of objects being read, for kMaxNesting.
  class CNesting {
   public:
    explicit CNesting(CTypedInputStreamer& streamer) : streamer_(streamer) { ++streamer_.depth_; }
    ~CNesting() { --streamer_.depth_; }
    bool tooDeep() const { return streamer_.depth_ > kMaxNesting; }

   private:
    CTypedInputStreamer& streamer_;
  };

 private:
  CSContext context_;
  TReferenceList* references_;
  BTI::ITypedReader* reader_;
  std::int32_t depth_ = 0;
};

}  // namespace SERI
