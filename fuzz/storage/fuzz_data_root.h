// Fuzz support of the storage targets: a data root of the run's own in the
// temporary folder, with the system's file access over it, removed when the
// run ends.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_target.h"
#include "platform/os/system_path.h"
#include "storage/fsai/file_access.h"
#include "storage/fsawin32/file_access_factory.h"

namespace vyxfuzz {

inline std::string& dataRootPath() {
  static std::string path;
  return path;
}

// Makes the data root "<temporary folder>/<prefix>-XXXXXX" and enters it.
inline void makeDataRoot(const char* prefix) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  dataRootPath() = pattern;
  osl::setDataRoot(pattern);
  FSAI::setFileAccessFactory(new FSAWin32::CFileAccessFactory());
  std::atexit([] {
    FSAI::deleteFileAccessFactory();
    std::error_code ignored;
    std::filesystem::remove_all(dataRootPath(), ignored);
  });
}

}  // namespace vyxfuzz
