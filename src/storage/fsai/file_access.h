// The file-access service of the storage layer: how the system reaches the
// host's file system. One process-wide factory makes and removes folders,
// tests, deletes and renames files, reports the volume's space, and hands out
// enumerators of matching names, byte readers and byte writers.
//
// The program installs its factory right after the OS services
// (`setFileAccessFactory`) and deletes it near the end
// (`deleteFileAccessFactory`); everything in between reaches it through
// `getFileAccessFactory`. Paths are system paths ("PC_CARD\AppData\a.xml",
// "V:\EEPROM"), resolved against the data root.
//
// Ownership: readers and writers belong to their caller, who deletes them
// (which closes the file). A reader or writer whose file could not be opened
// still exists and answers `isOk` false, so callers need one test only; its
// other operations fail. Enumerators are counted (`TFileEnumeratorPtr`) and
// delete themselves with their last reference.
//
// Threads: the factory keeps no state of its own and is called from any
// thread; readers, writers and enumerators belong to one thread at a time.
// Nothing here traces or throws: failures are answered by results.
#pragma once

#include <cstdint>
#include <string>
#include <system_error>

#include "core/mmu/rc_ptr.h"

namespace FSAI {

// Origins of seek, as the C library numbers them.
enum ESeekOrigin : std::int32_t { eSeekStart = 0, eSeekCurrent = 1, eSeekEnd = 2 };

class IReader {
 public:
  virtual ~IReader() = default;
  // The current position; isOk turns false when it cannot be had.
  virtual std::int32_t tell() = 0;
  virtual bool isOk() const = 0;
  // Bytes read into the buffer; isOk turns false after an error, or when
  // fewer bytes than asked for were left (reading exactly to the end keeps
  // it). A null buffer is an assertion failure.
  virtual std::int32_t read(void* buffer, std::int32_t count) = 0;
  // True on success; isOk follows.
  virtual bool seek(std::int32_t offset, std::int32_t origin) = 0;
};

class IWriter {
 public:
  virtual ~IWriter() = default;
  virtual std::int32_t tell() = 0;
  virtual bool isOk() const = 0;
  virtual bool seek(std::int32_t offset, std::int32_t origin) = 0;
  // Bytes written; isOk turns false after an error.
  virtual std::int32_t write(const void* data, std::int32_t count) = 0;
  // Gives up the new content: a writer that replaces its file (see
  // createWriter) leaves the old file as it was; a writer that updates a
  // file in place cannot take bytes back and keeps them. Not ok afterwards.
  // Default: nothing.
  virtual void discard() {}
  // Completes the file now instead of when the writer goes: a writer that
  // replaces its file puts the new content in its place at once. Answers
  // whether the file holds everything written; nothing is written after it.
  // Default: whether every write succeeded.
  virtual bool commit() { return isOk(); }
  // Why the writer turned not ok, in the host's own words ("No space left
  // on device"), for the caller's report; none while it is ok or when the
  // reason is not known (the default).
  virtual std::error_code getError() const { return {}; }
};

// One name an enumerator found.
struct CFileEnumEntry {
  // Bits of `attributes`.
  enum EAttribute : std::int32_t { eDirectory = 2, eReadOnly = 4 };

  // 0 for a plain writable file.
  std::int32_t attributes = 0;
  // Without its folder.
  std::string fileName;
  // The low 32 bits of the size in bytes.
  std::int32_t fileSize = 0;

  bool isDirectory() const noexcept { return (attributes & eDirectory) != 0; }
};

// The names that match a pattern, one after the other.
class IFileEnumerator {
 public:
  virtual ~IFileEnumerator() = default;
  IFileEnumerator(const IFileEnumerator&) = delete;
  IFileEnumerator& operator=(const IFileEnumerator&) = delete;

  // The next match; an empty entry (attributes 0, no name, size 0) when
  // there is none.
  virtual CFileEnumEntry getNext() = 0;
  virtual bool hasNext() = 0;

  // Counted pointers call these; the last release deletes the enumerator.
  void addRef();
  void release();

 protected:
  IFileEnumerator() = default;

 private:
  std::int16_t refCount_ = 0;
};

using TFileEnumeratorPtr = MMU::CRcPtr<IFileEnumerator>;

class IAbstractFactory {
 public:
  virtual ~IAbstractFactory() = default;

  // Makes one folder (its parent must exist); false when it exists already.
  virtual bool createDirectory(const std::string& path) = 0;
  // Removes an empty folder.
  virtual bool removeDirectory(const std::string& path) = 0;
  // Whether anything matches the path, which may hold a pattern: a file, a
  // folder or any match of "*" and "?" (through createEnumerator).
  virtual bool exists(const std::string& path);
  virtual bool deleteFile(const std::string& path) = 0;
  // False when a file of the new name exists already.
  virtual bool renameFile(const std::string& oldPath, const std::string& newPath) = 0;
  // Puts the file in the place of the file of the new name (or of none),
  // in one step where the files allow it, so that the new name always
  // names the old file or this one. False when the new name names no
  // file but something else. Without a step of its own a factory deletes,
  // then renames.
  virtual bool replaceFile(const std::string& oldPath, const std::string& newPath);
  // Swaps the names of two existing folders in one step, so that each name
  // names one of the two whole folders at every moment. False, with both
  // left as they were, when either is missing or the files have no such
  // step (a factory without one of its own answers false).
  virtual bool exchangeFolders(const std::string& firstPath, const std::string& secondPath);
  // Reserved: no caller; answers false.
  virtual bool isReservedA() { return false; }
  // What the screens show as the boot loader's version: that there is none,
  // as a sewer reads it, unless a machine knows better.
  virtual std::string getBootloaderVersion();
  // Free bytes available to this process on the volume of the data root;
  // the path is not used. 0 when they cannot be had.
  virtual std::uint64_t getFreeSpace(const std::string& path) = 0;
  // "No Id" unless a machine knows better.
  virtual std::string getId();
  // Total bytes of the volume of the data root; the path is not used. 0
  // when they cannot be had.
  virtual std::uint64_t getTotalSpace(const std::string& path) = 0;
  // Reserved: no caller; answer false.
  virtual bool isReservedB() { return false; }
  virtual bool isReservedC() { return false; }
  // A new enumerator over the names that match the pattern (never none).
  virtual TFileEnumeratorPtr createEnumerator(const std::string& pattern) = 0;
  // A new reader of the file, owned by the caller. `external` tells a path
  // outside the machine's own flash storage from a file of it; the system's
  // own factory does not need it.
  virtual IReader* createReader(bool external, const std::string& path) = 0;
  // A new writer of the file, owned by the caller. With truncate the writer
  // makes the file's whole new content, which replaces the old file only
  // when the writer is deleted (or committed) after every write succeeded:
  // until then, and for good after a failed write or a discard, the old
  // content stays. Without truncate an existing file is opened for update
  // and a missing one created.
  virtual IWriter* createWriter(bool external, const std::string& path, bool truncate) = 0;

  // Replaces every backslash of the path by "/", in place.
  static void toForwardSlashes(std::string& path);
};

// The report of a file that could not be written: its host path (the path
// itself when it has none) and why, in the host's words when the writer
// knows them ("<path> cannot be written: No space left on device"), or else
// as the caller tells.
std::string describeWriteFailure(const std::string& path, const IWriter& writer,
                                 const char* otherwise = "the reason is not known");

// The installed factory, or none.
IAbstractFactory* getFileAccessFactory() noexcept;
// Installs the process's factory (taking ownership); a second installation
// or a null factory is an assertion failure.
void setFileAccessFactory(IAbstractFactory* factory);
// Deletes the installed factory, if any, and clears the slot.
void deleteFileAccessFactory();

}  // namespace FSAI
