#include "storage/fsawin32/file_access_factory.h"

#include <unistd.h>

#include "platform/os/executable_folder.h"
#include "platform/os/host_files.h"
#include "platform/os/system_path.h"
#include "platform/os/temporary_folder.h"

namespace FSAWin32 {
namespace {

std::string executableName() {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (n <= 0) return {};
  std::string full(path, static_cast<std::size_t>(n));
  const auto slash = full.find_last_of('/');
  return slash == std::string::npos ? full : full.substr(slash + 1);
}

// The name without its extension; a name without a dot stays whole (Linux
// executables have none).
std::string stem(const std::string& name) {
  const auto dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

bool canWriteProbe(const std::string& folder) {
  return !osl::writeFileAtomically(folder + "/checkreadwrite.txt", "");
}

}  // namespace

CDataRootPlaces getProcessDataRootPlaces() {
  return {osl::executableFolder(), executableName(), "/var/lib", osl::temporaryFolder()};
}

std::string chooseDataRoot(const CDataRootPlaces& places) {
  const std::string appData = places.executableFolder + "/AppData";
  if (!osl::isDirectory(appData)) {
    const std::string common = places.commonAppDataFolder + "/" + stem(places.executableName);
    if (!places.commonAppDataFolder.empty() && !stem(places.executableName).empty() &&
        osl::isDirectory(common)) {
      return common;
    }
    (void)osl::createDirectories(appData);
  }
  if (osl::isDirectory(appData) && canWriteProbe(appData)) return appData;
  // A read-only (or missing) folder: work on copies of its files.
  if (places.temporaryFolder.empty()) return {};
  (void)osl::createDirectories(places.temporaryFolder);
  std::error_code error;
  for (const osl::CDirectoryEntry& entry : osl::listDirectory(appData, error)) {
    if (entry.isDirectory) continue;
    std::string bytes;
    if (!osl::readWholeFile(appData + "/" + entry.name, bytes)) {
      (void)osl::writeFileAtomically(places.temporaryFolder + "/" + entry.name, bytes);
    }
  }
  return places.temporaryFolder;
}

CFileAccessFactory::CFileAccessFactory() : dataRoot_(chooseDataRoot(getProcessDataRootPlaces())) {
  // Relative paths anywhere in the system resolve against the data root.
  if (dataRoot_.empty() || ::chdir(dataRoot_.c_str()) != 0) {
    char cwd[4096];
    dataRoot_ = ::getcwd(cwd, sizeof(cwd)) != nullptr ? cwd : ".";
  }
  osl::setDataRoot(dataRoot_);
}

}  // namespace FSAWin32
