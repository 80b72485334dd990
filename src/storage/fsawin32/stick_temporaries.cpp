#include "storage/fsawin32/stick_temporaries.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <string_view>

#include "platform/os/host_files.h"

namespace FSAWin32 {
namespace {

std::string listPath(const std::string& dataRoot) { return dataRoot + "/" + kStickTemporariesName; }

// The file's own name, after its last '/'.
std::string_view nameOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool isOnTheStick(const std::string& dataRoot, const std::string& hostPath) {
  if (dataRoot.empty()) return false;
  for (const char* folder : {"/PC_CARD/", "/EBY_PC_CARD/"}) {
    const std::string prefix = dataRoot + folder;
    if (hostPath.compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}

void noteStickTemporary(const std::string& dataRoot, const std::string& temporaryPath) {
  const int fd = ::open(listPath(dataRoot).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  // One write a line: lines of writers on other threads never interleave.
  const std::string line = temporaryPath + "\n";
  (void)!::write(fd, line.data(), line.size());
  (void)::close(fd);
}

std::size_t removeStickTemporaries(const std::string& dataRoot) {
  std::size_t removed = 0;
  {
    std::ifstream list(listPath(dataRoot));
    for (std::string path; std::getline(list, path);) {
      // Only the machine's own temporary names on the stick, should the
      // list have been changed by hand.
      if (!isOnTheStick(dataRoot, path) || !osl::isTemporaryName(nameOf(path))) continue;
      if (osl::pathExists(path) && !osl::removeFile(path)) ++removed;
    }
  }
  (void)osl::removeFile(listPath(dataRoot));
  return removed;
}

}  // namespace FSAWin32
