// The facades through which the system stores objects in files and loads
// them back without knowing the stream form: a caller names a file (or hands
// over a typed writer or reader) and a format code, and the facade opens the
// file through the buffered file writer or reader, makes the inner streamer
// of the form and passes every streamer operation on to it.
//
// Format codes (EFileFormat): 0 chooses by the file name, without regard to
// case and without needing a dot: a name ending in "xml" is XMLENV (framed by
// a "<root>" element), one ending in "txt" the text form, any other the byte
// stream. 1 text form, 2 XMLENV, 3 and every other code the byte stream.
//
// Typical use: construct with the file name and code 0, test `isGood`, call
// `doWriteObject` or `doReadObject`, test `getState`, destroy the facade.
// A file that cannot be opened is no error of the facade: it stays not good
// (state 2) for its whole life, and reading entries do nothing.
//
// What a failure leaves behind:
// - Output: the file written anew takes its new content only when the
//   facade (and every other holder of its typed writer) has gone, and only
//   when the object was written without failure; otherwise the old file
//   stays as it was.
// - Input: the facade reads into the caller's object, which a failure can
//   leave partly filled; a caller that must not lose what it holds reads
//   into a fresh object and takes it over only when `getState` answers 1.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/mmu/generic_rc_ptr.h"
#include "serialization/bti/typed_reader.h"
#include "serialization/bti/typed_writer.h"
#include "serialization/seri/buffered_file.h"
#include "serialization/seri/streamer.h"

namespace SERI {

// The format code for a file name (see the header comment).
std::int32_t chooseFormatByName(const std::string& fileName);

class CTextFileOutput final : public IOutputStreamer {
 public:
  using TWriterPtr = MMU::CGenericRcPtr<BTI::ITypedWriter>;

  // Opens the file with the file-access kind 1.
  CTextFileOutput(const std::string& fileName, std::int32_t format);
  // Opens the file with the given kind (0 or 1).
  CTextFileOutput(std::int32_t kind, const std::string& fileName, std::int32_t format);
  // Over a typed writer that exists and is good (assertions); code 0 is the
  // byte stream here, as there is no name to choose by.
  CTextFileOutput(const TWriterPtr& writer, std::int32_t format);
  // Flushes, closes the XMLENV frame and lets the typed writer go.
  ~CTextFileOutput() override;
  CTextFileOutput(const CTextFileOutput&) = delete;
  CTextFileOutput& operator=(const CTextFileOutput&) = delete;

  // Every entry and value operation passes to the inner writer, which must
  // exist (assertion). Those that only a caller starts (the 16- and 32-bit
  // integers, raw bytes, the context, the position and simple attributes)
  // also require `isGood` when a caller starts them; reached inside an
  // object whose file stopped taking bytes, they write nothing instead.
  void releaseContext() override;
  ISerContext& getContext() override;
  // The inner writer's; 0 without one.
  std::int32_t getPosition() const override;
  void setPosition(std::int32_t position) override;
  // The typed writer is good, and so is the inner writer in state 1.
  bool isGood() const override;
  // The inner writer's; 2 without one.
  int getState() const override;
  TReferenceList* getReferenceList() const override { return &references_; }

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

  IOutputStreamer& doWriteComplexAttribute(CComplexAttribute& attribute) override;
  IOutputStreamer& doWriteSimpleAttribute(ISimpleAttribute& attribute) override;
  IOutputStreamer& doWriteCollection(ICollectionAttribute& attribute) override;
  IOutputStreamer& doWriteObject(IComplexType& object) override;

  // Completes the file this facade opened now, as the destructor would, and
  // answers whether it holds everything written; otherwise the file keeps
  // its old content and `failure` tells which file could not be written and
  // why, in the host's words when they are known ("No space left on
  // device"). Nothing is written afterwards.
  bool complete(std::string& failure);

 private:
  void open(std::int32_t kind, const std::string& fileName);
  // Flushes and lets the inner writer go; whether it wrote everything.
  bool finishInner();
  void createInner();
  IOutputStreamer& inner() const;
  // The inner writer, checked for an operation that a caller starts.
  IOutputStreamer& innerForCaller() const;

  // Counts the facade's entries in progress, so that operations reached
  // from inside an object are told from those a caller starts.
  class CEntry {
   public:
    explicit CEntry(std::int32_t& depth) : depth_(depth) { ++depth_; }
    ~CEntry() { --depth_; }

   private:
    std::int32_t& depth_;
  };

  std::int32_t format_;
  TWriterPtr writer_;
  CBufferedFileWriter* file_ = nullptr;  // the file this facade opened, if any
  std::string fileName_;
  bool completed_ = false;
  std::unique_ptr<IOutputStreamer> inner_;
  mutable TReferenceList references_;
  std::int32_t depth_ = 0;
};

class CTextFileInput final : public IInputStreamer {
 public:
  using TReaderPtr = MMU::CGenericRcPtr<BTI::ITypedReader>;

  // The file name alone: no folder, nothing imported.
  CTextFileInput(const std::string& fileName, std::int32_t format);
  // Looked for in the folder, under "PC_CARD\AppData\" and in the data root;
  // a file found in the first two places is copied into the data root when
  // allowExternalImport is set (see buffered_file.h). An XMLENV file is
  // parsed whole here.
  CTextFileInput(const std::string& fileName, const std::string& folder, std::int32_t format,
                 bool allowExternalImport);
  // Over a typed reader that must exist (assertion); not good when it is not.
  CTextFileInput(const TReaderPtr& reader, std::int32_t format);
  ~CTextFileInput() override;
  CTextFileInput(const CTextFileInput&) = delete;
  CTextFileInput& operator=(const CTextFileInput&) = delete;

  // Value operations and entries pass to the inner reader only in state 1.
  // The context requires an inner reader (assertion): test `isGood` first.
  void releaseContext() override;
  ISerContext& getContext() override;
  // The inner reader's; 0 without one.
  std::int32_t getPosition() const override;
  void setPosition(std::int32_t position) override;
  // State 1 and a good inner reader.
  bool isGood() const override;
  // The inner reader's; 2 without one.
  int getState() const override;
  // A refusal of what was read, by the object reading it, as with the
  // state; otherwise the inner reader's, empty without one.
  std::string getFailureText() const override;
  TReferenceList* getReferenceList() const override { return &references_; }
  // Whether a file was found and its reader made; its content may still fail
  // to read (an XMLENV file that does not parse is open but in state 3).
  bool isOpen() const noexcept { return inner_ != nullptr; }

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
  // 0 unless in state 1.
  std::int32_t readBytes(void* data, std::int32_t length) override;

  IInputStreamer& doReadComplexAttribute(CComplexAttribute& attribute) override;
  IInputStreamer& doReadCollection(ICollectionAttribute& attribute) override;
  IInputStreamer& doReadSimpleAttribute(ISimpleAttribute& attribute) override;
  IInputStreamer& doReadObject(IComplexType& object) override;
  IInputStreamer& doReadComplexType(IComplexType& object) override;

 private:
  void open(const std::string& fileName, const std::string& folder, bool allowExternalImport);
  void createInner();
  bool ready() const { return getState() == eStateOk; }

  std::int32_t format_;
  TReaderPtr reader_;
  // Where the file was found, for the inner reader's messages.
  std::string path_;
  std::unique_ptr<IInputStreamer> inner_;
  mutable TReferenceList references_;
};

}  // namespace SERI
