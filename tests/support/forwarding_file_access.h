// Test support: a file access that does what the data root's own does, for a
// test to replace the one operation whose answer it chooses (a volume
// without room, a file system without some step).
#pragma once

#include <cstdint>
#include <string>

#include "storage/fsai/file_access.h"
#include "storage/fsawin32/file_access_factory.h"

namespace vyxtest {

class CForwardingFileAccess : public FSAI::IAbstractFactory {
 public:
  bool createDirectory(const std::string& path) override { return files_.createDirectory(path); }
  bool removeDirectory(const std::string& path) override { return files_.removeDirectory(path); }
  bool exists(const std::string& path) override { return files_.exists(path); }
  bool deleteFile(const std::string& path) override { return files_.deleteFile(path); }
  bool renameFile(const std::string& from, const std::string& to) override { return files_.renameFile(from, to); }
  bool replaceFile(const std::string& from, const std::string& to) override { return files_.replaceFile(from, to); }
  bool exchangeFolders(const std::string& first, const std::string& second) override {
    return files_.exchangeFolders(first, second);
  }
  std::uint64_t getFreeSpace(const std::string& path) override { return files_.getFreeSpace(path); }
  std::uint64_t getTotalSpace(const std::string& path) override { return files_.getTotalSpace(path); }
  FSAI::TFileEnumeratorPtr createEnumerator(const std::string& pattern) override {
    return files_.createEnumerator(pattern);
  }
  FSAI::IReader* createReader(bool external, const std::string& path) override {
    return files_.createReader(external, path);
  }
  FSAI::IWriter* createWriter(bool external, const std::string& path, bool truncate) override {
    return files_.createWriter(external, path, truncate);
  }

 private:
  FSAWin32::CFileAccessFactory files_;
};

}  // namespace vyxtest
