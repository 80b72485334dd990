// Test support: the data root's files as the system's own file access has
// them, on a volume whose free and total bytes the test decides (asked
// afresh at every call), whatever the machine's own disk does meanwhile.
// Installed in place of the data root's file access; it goes with it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <utility>

#include "storage/fsai/file_access.h"
#include "storage/fsawin32/file_access_factory.h"

namespace vyxtest {

class CVolumeFiles final : public FSAI::IAbstractFactory {
 public:
  using TBytes = std::function<std::uint64_t()>;

  CVolumeFiles(TBytes free, TBytes total) : free_(std::move(free)), total_(std::move(total)) {}
  // A volume of `size` bytes that holds the folder and nothing else: free
  // is what the folder's files leave of it.
  static CVolumeFiles* holding(const std::string& folder, std::uint64_t size) {
    return new CVolumeFiles(
        [folder, size] {
          const std::uint64_t used = bytesUnder(folder);
          return used < size ? size - used : 0;
        },
        [size] { return size; });
  }
  // The bytes of the files below the folder.
  static std::uint64_t bytesUnder(const std::string& folder) {
    std::uint64_t bytes = 0;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored)) {
      if (entry.is_regular_file(ignored)) bytes += entry.file_size(ignored);
    }
    return bytes;
  }

  bool createDirectory(const std::string& path) override { return files_.createDirectory(path); }
  bool removeDirectory(const std::string& path) override { return files_.removeDirectory(path); }
  bool exists(const std::string& path) override { return files_.exists(path); }
  bool deleteFile(const std::string& path) override { return files_.deleteFile(path); }
  bool renameFile(const std::string& oldPath, const std::string& newPath) override {
    return files_.renameFile(oldPath, newPath);
  }
  bool replaceFile(const std::string& oldPath, const std::string& newPath) override {
    return files_.replaceFile(oldPath, newPath);
  }
  std::uint64_t getFreeSpace(const std::string&) override { return free_(); }
  std::uint64_t getTotalSpace(const std::string&) override { return total_(); }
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
  TBytes free_;
  TBytes total_;
};

}  // namespace vyxtest
