#include "platform/os/temporary_folder.h"

#include <cstdlib>

#include "platform/os/host_files.h"

namespace osl {

std::string temporaryFolder() {
  const char* tmpdir = std::getenv("TMPDIR");
  if (tmpdir != nullptr && tmpdir[0] == '/' && isDirectory(tmpdir)) {
    std::string folder(tmpdir);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
  }
  return "/tmp";
}

}  // namespace osl
