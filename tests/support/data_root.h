// Test support: a fresh data root per test, with the system's file-access
// factory installed over it, removed with everything in it at the end.
//
// The members are compiled once, in data_root.cpp (the test-support library
// vyx_test_runtime), so that the file system's headers stay out of every
// test file that stands on a data root.
#pragma once

#include <string>

namespace vyxtest {

class CDataRoot {
 public:
  CDataRoot();
  ~CDataRoot();
  CDataRoot(const CDataRoot&) = delete;
  CDataRoot& operator=(const CDataRoot&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  bool exists(const std::string& name) const;
  std::string read(const std::string& name) const;
  void write(const std::string& name, const std::string& bytes) const;

 private:
  std::string path_;
};

}  // namespace vyxtest
