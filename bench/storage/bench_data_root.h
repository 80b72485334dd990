// Benchmark support: a data root in a fresh temporary folder with the
// system's file-access factory over it, removed with everything in it at the
// end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/os/system_path.h"
#include "storage/fsai/file_access.h"
#include "storage/fsawin32/file_access_factory.h"

namespace benchsupport {

class CBenchDataRoot {
 public:
  CBenchDataRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vyx-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    osl::setDataRoot(path_);
    FSAI::setFileAccessFactory(new FSAWin32::CFileAccessFactory());
  }
  ~CBenchDataRoot() {
    FSAI::deleteFileAccessFactory();
    osl::setDataRoot("");
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  CBenchDataRoot(const CBenchDataRoot&) = delete;
  CBenchDataRoot& operator=(const CBenchDataRoot&) = delete;

  const std::string& path() const noexcept { return path_; }

 private:
  std::string path_;
};

}  // namespace benchsupport
