// The byte reader and byte writer of the system's file access: one host file
// each, named by a system path and opened through the path layer, so nothing
// outside the data root is ever opened.
//
// A reader or writer whose file did not open answers `isOk` false, and every
// operation on it fails (no position, nothing read or written): the path
// often comes from outside, and a caller that forgot to test `isOk` must not
// end the process for it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/os/host_files.h"
#include "storage/fsai/file_access.h"

namespace FSAWin32 {

// Reads a file opened for binary reading.
class CFileReader final : public FSAI::IReader {
 public:
  explicit CFileReader(const std::string& path);
  // Closes the file.
  ~CFileReader() override;
  CFileReader(const CFileReader&) = delete;
  CFileReader& operator=(const CFileReader&) = delete;

  std::int32_t tell() override;
  bool isOk() const override { return ok_; }
  std::int32_t read(void* buffer, std::int32_t count) override;
  bool seek(std::int32_t offset, std::int32_t origin) override;

 private:
  std::FILE* file_ = nullptr;
  bool ok_ = false;
};

// Writes a file in one of two ways:
// - truncating (the default): the whole new content goes to a hidden file
//   beside the target and takes the target's place when the writer is
//   deleted or committed after every write succeeded; until then, and for
//   good after a failed write or a discard, the old file stays as it was;
// - updating: an existing file is opened for update in place (bytes not
//   written keep their values), a missing one is created.
// A path that names a folder gives a writer that is not ok.
class CFileWriter final : public FSAI::IWriter {
 public:
  explicit CFileWriter(const std::string& path, bool truncate = true);
  // Completes a truncating writer's file, then closes.
  ~CFileWriter() override;
  CFileWriter(const CFileWriter&) = delete;
  CFileWriter& operator=(const CFileWriter&) = delete;

  std::int32_t tell() override;
  bool isOk() const override { return ok_; }
  bool seek(std::int32_t offset, std::int32_t origin) override;
  std::int32_t write(const void* data, std::int32_t count) override;
  void discard() override;
  bool commit() override;
  std::error_code getError() const override { return error_; }

 private:
  // Turns the writer not ok for the reason given, which the first failure
  // keeps.
  void fail(std::error_code error) noexcept;

  bool truncate_;
  bool opened_ = false;
  bool ok_ = false;
  std::error_code error_;
  // Updating.
  osl::CUpdateFile file_;
  // Truncating.
  osl::CReplacementFile replacement_;
};

}  // namespace FSAWin32
