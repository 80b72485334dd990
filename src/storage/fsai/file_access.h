// The file-access service of the storage layer: readers and writers of whole
// files named by system paths, made by the one installed factory.
//
// The program installs its factory at start-up (`IAbstractFactory::setInstance`)
// and removes it at the end; everything in between reaches it through
// `getFileAccessFactory`. Readers and writers belong to their caller and close
// their file when deleted. A reader or writer whose file could not be opened
// still exists and answers `isOk` false, so callers need one test only.
#pragma once

#include <cstdint>
#include <string>

namespace FSAI {

// Origins of seek.
enum ESeekOrigin : std::int32_t { eSeekStart = 0, eSeekEnd = 2 };

class IReader {
 public:
  virtual ~IReader() = default;
  // True on success; isOk follows.
  virtual bool seek(std::int32_t offset, std::int32_t origin) = 0;
  // The current position; isOk turns false when it cannot be had.
  virtual std::int32_t tell() = 0;
  // Bytes read into the buffer; isOk turns false after an error or at the end
  // of the file.
  virtual std::int32_t read(void* buffer, std::int32_t count) = 0;
  virtual bool isOk() const = 0;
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
  // createFileWriter) leaves the old file as it was; a writer that updates a
  // file in place cannot take bytes back and keeps them. Not ok afterwards.
  // Default: nothing.
  virtual void discard() {}
  // Completes the file now instead of when the writer goes: a writer that
  // replaces its file puts the new content in its place at once. Answers
  // whether the file holds everything written; nothing is written after it.
  // Default: whether every write succeeded.
  virtual bool commit() { return isOk(); }
};

// The names of the files that match a pattern, one after the other.
class IFileEnumerator {
 public:
  virtual ~IFileEnumerator() = default;
  // The next name; false when there is none.
  virtual bool getNext(std::string& name) = 0;
};

class IAbstractFactory {
 public:
  virtual ~IAbstractFactory() = default;
  // A new reader of the file, owned by the caller; none when it cannot be
  // made. The kind tells whether the path holds a folder separator; the
  // system's own factory does not need it.
  virtual IReader* createFileReader(std::int32_t kind, const std::string& path) = 0;
  // A new writer of the file, owned by the caller; none when it cannot be
  // made. With truncate the writer makes the file's whole new content, which
  // replaces the old file only when the writer is deleted after every write
  // succeeded: until then, and for good after a failed write or a discard,
  // the old content stays. Without truncate an existing file is opened for
  // update and a missing one created.
  virtual IWriter* createFileWriter(std::int32_t kind, const std::string& path, bool truncate) = 0;
  virtual bool deleteFile(const std::string& path) = 0;
  // False when a file of the new name exists already.
  virtual bool renameFile(const std::string& oldPath, const std::string& newPath) = 0;

  // Installs the process's factory (taking ownership); a second installation
  // or a null factory is an assertion failure.
  static void setInstance(IAbstractFactory* factory);
  // Deletes the installed factory, if any, and clears the slot.
  static void destroyInstance();
};

// The installed factory, or none.
IAbstractFactory* getFileAccessFactory() noexcept;

}  // namespace FSAI
