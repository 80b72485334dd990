#include "support/data_root.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/os/host_files.h"
#include "platform/os/system_path.h"
#include "storage/fsai/file_access.h"
#include "storage/fsawin32/file_access_factory.h"

namespace vyxtest {

CDataRoot::CDataRoot() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vyx-root-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
  path_ = pattern;
  osl::setDataRoot(path_);
  FSAI::setFileAccessFactory(new FSAWin32::CFileAccessFactory());
}

CDataRoot::~CDataRoot() {
  FSAI::deleteFileAccessFactory();
  osl::setDataRoot("");
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

bool CDataRoot::exists(const std::string& name) const { return std::filesystem::exists(file(name)); }

std::string CDataRoot::read(const std::string& name) const {
  // In one read of the file rather than a character at a time through a
  // stream iterator, which under the sanitizers took as long as the parse of
  // the factory network itself; a file that is not there reads as empty.
  std::string bytes;
  (void)osl::readWholeFile(file(name), bytes);
  return bytes;
}

void CDataRoot::write(const std::string& name, const std::string& bytes) const {
  std::ofstream(file(name), std::ios::binary) << bytes;
}

}  // namespace vyxtest
