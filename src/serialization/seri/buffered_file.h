// Typed reader and writer of whole files: the file-backed source and sink of
// every object file (configuration files, scripts, stored settings), of log
// snapshots and of backups.
//
// Reading: the reader finds the file by a fixed order of places, takes it
// into memory whole and serves it through a text or binary buffer reader;
// a binary file that needs no copy is read through the 8192-byte window of
// `CBinaryReader` instead, so that large files are never held whole. Places,
// for a file name and a folder:
//   1. the folder, a backslash (unless it ends in one) and the file name;
//   2. "PC_CARD\AppData\" and the base name (the part after the last
//      backslash);
//   3. the base name alone.
// Relative paths are the data root's (the file-access service resolves
// them). A file found in one of the first two places is imported: when the
// caller allows it, a copy is written into the data root under the base
// name, where a later reader without a folder finds it. A base name holding
// "|" names a member of an archive ("startupscripts.zip|a.xml"), read through
// the file-container factory and never copied.
//
// Writing: output collects in memory and goes to the file whenever 32768
// bytes or more are pending, and at every flush. The file is written anew:
// it takes the new content only when the writer goes with every write done,
// so a failed or discarded write leaves the old file as it was.
//
// Both belong to one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/mmu/generic_rc_ptr.h"
#include "serialization/bti/typed_reader.h"
#include "serialization/bti/typed_writer.h"
#include "serialization/seri/buffer_writers.h"
#include "storage/fsai/file_access.h"

namespace SERI {

// The format codes of object files: 0 chooses by the file name (see
// text_file.h); 1 text form and 2 XMLENV are text files, 3 (and every other
// code) the byte stream.
enum EFileFormat : std::int32_t {
  eFormatByName = 0,
  eFormatText = 1,
  eFormatXmlenv = 2,
  eFormatBinary = 3,
};

// Whether files found outside the data root may be imported into it; always
// so in this system, so the callers' own permission decides.
bool isExternalMediaImportEnabled() noexcept;

class CBufferedFileReader final : public BTI::ITypedReader {
 public:
  // Looks the file up and reads it (see the header comment). A file found
  // nowhere, or too large to hold, leaves the reader not good.
  CBufferedFileReader(const std::string& fileName, const std::string& folder, std::int32_t format,
                      bool allowExternalImport);
  ~CBufferedFileReader() override;
  CBufferedFileReader(const CBufferedFileReader&) = delete;
  CBufferedFileReader& operator=(const CBufferedFileReader&) = delete;

  // Where the file was found (a member of an archive: its name), for
  // messages; empty when it was found nowhere.
  const std::string& getPath() const noexcept { return path_; }

  // Everything passes to the inner reader; without one, reads do nothing.
  // `getPosition` without one is a caller's error (assertion).
  std::int32_t getPosition() const override;
  bool isGood() const override;
  ITypedReader& readChar(char& value) override;
  ITypedReader& readByteArray(BTI::CByteArray& value) override;
  ITypedReader& readUShort(std::uint16_t& value) override;
  ITypedReader& readULong(std::uint32_t& value) override;
  ITypedReader& readString(std::string& value) override;
  ITypedReader& readShort(std::int16_t& value) override;
  ITypedReader& readLong(std::int32_t& value) override;
  ITypedReader& readFloat(float& value) override;
  ITypedReader& readDouble(double& value) override;
  ITypedReader& readUChar(std::uint8_t& value) override;
  ITypedReader& readBool(bool& value) override;
  std::int32_t readRaw(void* data, std::int32_t length) override;
  std::int32_t readBytes(void* data, std::int32_t length) override;
  std::int32_t peekHeld(const std::uint8_t*& bytes) override;
  void skipHeld(std::int32_t count) override;
  void setPosition(std::int32_t position) override;
  std::int32_t getRemaining() const override;
  bool hasBadFormat() const override;

 private:
  using TFileReader = MMU::CGenericRcPtr<FSAI::IReader>;

  // Takes the whole file into memory; false when it cannot. complete tells
  // whether every byte of the measured size came.
  bool readContents(FSAI::IReader& file, bool& complete);
  void importIntoDataRoot(const std::string& baseName) const;

  std::unique_ptr<char[]> contents_;
  std::int32_t size_ = 0;
  std::unique_ptr<BTI::ITypedReader> inner_;
  std::string path_;
};

class CBufferedFileWriter final : public BTI::ITypedWriter, public IStringBufferCB {
 public:
  static constexpr std::int32_t kThreshold = 32768;

  // Kind 1.
  CBufferedFileWriter(const std::string& fileName, bool binary);
  // The kind is handed to the file-access factory, which must be installed
  // and must answer with a writer (assertions).
  CBufferedFileWriter(std::int32_t kind, const std::string& fileName, bool binary);
  // Writes out what is pending; the file takes its new content.
  ~CBufferedFileWriter() override;
  CBufferedFileWriter(const CBufferedFileWriter&) = delete;
  CBufferedFileWriter& operator=(const CBufferedFileWriter&) = delete;

  // While the file is good: the inner writer's staged bytes join the pending
  // ones, and all pending bytes go to the file.
  ITypedWriter& flush() override;
  // The file's position plus the pending bytes (staged ones not counted).
  std::int32_t getPosition() const override;
  // The file writer's own good state (false after a discard).
  bool isGood() const override;
  ITypedWriter& writeChar(char value) override;
  // As a string.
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
  // Flushes, then moves the file's position to that offset from the start.
  void setPosition(std::int32_t position) override;
  std::int32_t writeRaw(const void* data, std::int32_t length) override;
  std::int32_t writeBytes(const void* data, std::int32_t length) override;

  // Writes the pending bytes out.
  void onBufferFull() override;

  // Gives up everything written: the file keeps its old content, and the
  // writer is not good any more.
  void discard();
  // Writes out what is pending and puts the file in its place now; false
  // when the file does not hold everything written. Nothing is written
  // afterwards.
  bool commit();
  // The report of the file, under the name given, that stopped taking bytes
  // (FSAI::describeWriteFailure).
  std::string describeFailure(const std::string& fileName, const char* otherwise) const;

 private:
  bool binary_;
  std::string pending_;
  std::unique_ptr<FSAI::IWriter> file_;
  std::unique_ptr<BTI::ITypedWriter> inner_;
};

}  // namespace SERI
