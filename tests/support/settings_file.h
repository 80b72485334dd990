// Test support: the process's settings store on a file of its own for the
// scope, in a fresh folder that is removed with the file at the end.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/os/settings_store.h"

namespace vyxtest {

class CSettingsFile {
 public:
  CSettingsFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vyx-settings-XXXXXX").string();
    // Benchmarks use it too, so no test framework here: without its folder
    // nothing the store does could be trusted.
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("vyx test support: mkdtemp");
      std::abort();
    }
    folder_ = pattern;
    previous_ = osl::CSettingsStore::processStore().filePath();
    osl::CSettingsStore::processStore().setFilePath(folder_ + "/settings.reg");
  }
  ~CSettingsFile() {
    osl::CSettingsStore::processStore().setFilePath(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  CSettingsFile(const CSettingsFile&) = delete;
  CSettingsFile& operator=(const CSettingsFile&) = delete;

  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
  std::string previous_;
};

}  // namespace vyxtest
