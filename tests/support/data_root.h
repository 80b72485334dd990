// Test support: a fresh data root per test, with the system's file-access
// factory installed over it, removed with everything in it at the end.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/os/system_path.h"
#include "storage/fsai/file_access.h"
#include "storage/fsawin32/file_access_factory.h"

namespace vyxtest {

class CDataRoot {
 public:
  CDataRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vyx-root-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
    osl::setDataRoot(path_);
    FSAI::setFileAccessFactory(new FSAWin32::CFileAccessFactory());
  }
  ~CDataRoot() {
    FSAI::deleteFileAccessFactory();
    osl::setDataRoot("");
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  CDataRoot(const CDataRoot&) = delete;
  CDataRoot& operator=(const CDataRoot&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }
  std::string read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(file(name), std::ios::binary) << bytes;
  }

 private:
  std::string path_;
};

}  // namespace vyxtest
