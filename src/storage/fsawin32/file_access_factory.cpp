#include "storage/fsawin32/file_access_factory.h"

#include <unistd.h>

#include <cstdio>
#include <string_view>

#include "platform/os/executable_folder.h"
#include "platform/os/host_files.h"
#include "platform/os/system_path.h"
#include "storage/fsawin32/stick_temporaries.h"
#include "platform/os/temporary_folder.h"
#include "storage/fsawin32/file_streams.h"
#include "storage/fsawin32/win32_file_enumerator.h"

namespace FSAWin32 {
namespace {

std::string executableName() {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (n <= 0) return {};
  const std::string full(path, static_cast<std::size_t>(n));
  const auto slash = full.find_last_of('/');
  return slash == std::string::npos ? full : full.substr(slash + 1);
}

// The name without its extension; a name without a dot stays whole (Linux
// executables have none).
std::string stem(const std::string& name) {
  const auto dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Creates (or empties) the probe file; it stays in place.
bool canWriteProbe(const std::string& folder) {
  std::FILE* probe = std::fopen((folder + "/checkreadwrite.txt").c_str(), "wb");
  if (probe == nullptr) return false;
  std::fclose(probe);
  return true;
}

// The top-level files of the folder into the root, which another process
// does not hold: copies of the data the root would have held.
void copyTopLevelFiles(const std::string& from, const std::string& root) {
  std::error_code error;
  for (const osl::CDirectoryEntry& entry : osl::listDirectory(from, error)) {
    // Another root's lock file would replace the one just taken here.
    if (entry.isDirectory || entry.name == kDataRootLockFileName) continue;
    std::string bytes;
    if (!osl::readWholeFile(from + "/" + entry.name, bytes)) {
      (void)osl::writeFileAtomically(root + "/" + entry.name, bytes);
    }
  }
}

// A host path of the data root's own folder, for the operations that take
// no file.
std::string dataRootFolder() {
  const osl::CHostPath root = osl::toHostPath("");
  return root.ok() ? root.path : ".";
}

}  // namespace

CDataRootPlaces getProcessDataRootPlaces() {
  return {osl::executableFolder(), executableName(), "/var/lib", osl::temporaryFolder()};
}

std::string privateTemporaryName(const CDataRootPlaces& places) {
  const std::string name = stem(places.executableName);
  return (name.empty() ? std::string("vyx") : name) + "-" + std::to_string(::geteuid());
}

CDataRoot chooseDataRoot(const CDataRootPlaces& places) {
  const std::string appData = places.executableFolder + "/AppData";
  if (!osl::pathExists(appData)) {
    const std::string name = stem(places.executableName);
    const std::string common = places.commonAppDataFolder + "/" + name;
    if (!places.commonAppDataFolder.empty() && !name.empty() && osl::isDirectory(common)) {
      return {common, EDataRootPlace::eCommonAppData, CDataRootLock::take(common)};
    }
  } else if (osl::isDirectory(appData)) {
    // A folder in which the lock file cannot be made cannot be written.
    CDataRootLock lock = CDataRootLock::take(appData);
    if (lock.isInUse() || (lock.isHeld() && canWriteProbe(appData))) {
      return {appData, EDataRootPlace::eBesideExecutable, std::move(lock)};
    }
  }
  // No "AppData", or one that cannot be written: a folder of this user alone
  // in the shared temporary folder, never that folder itself, where anybody
  // could have put the files the machine would then take for its own.
  if (places.temporaryFolder.empty()) return {};
  (void)osl::createDirectories(places.temporaryFolder);
  const std::string folder = places.temporaryFolder + "/" + privateTemporaryName(places);
  if (osl::createPrivateDirectory(folder)) return {};
  CDataRoot root{folder, EDataRootPlace::eTemporaryFolder, CDataRootLock::take(folder)};
  if (!root.lock.isInUse()) copyTopLevelFiles(appData, folder);
  return root;
}

CFileAccessFactory::CFileAccessFactory(const CDataRootPlaces& places) {
  CDataRoot root = chooseDataRoot(places);
  dataRoot_ = std::move(root.folder);
  place_ = root.place;
  lock_ = std::move(root.lock);
  if (lock_.isInUse()) return;
  // Relative paths anywhere in the system resolve against the data root.
  if (dataRoot_.empty() || ::chdir(dataRoot_.c_str()) != 0) {
    char cwd[4096];
    dataRoot_ = ::getcwd(cwd, sizeof(cwd)) != nullptr ? cwd : ".";
    place_ = EDataRootPlace::eCurrentFolder;
    lock_ = CDataRootLock::take(dataRoot_);
    if (lock_.isInUse()) return;
  }
  osl::setDataRoot(dataRoot_);
  // The lock is ours: whatever temporary file lies in the machine's own
  // stores was left by a writer of an earlier run that was cut off. The
  // memory stick's folders hold the user's files, whatever their names: of
  // those only the temporary files the machine noted making there go
  // (stick_temporaries.h). The current folder is not the machine's own: it
  // is left as it is.
  if (place_ != EDataRootPlace::eCurrentFolder) {
    (void)osl::removeTemporaryLeftovers(dataRoot_, {"PC_CARD", "EBY_PC_CARD"});
    (void)removeStickTemporaries(dataRoot_);
  }
}

bool CFileAccessFactory::createDirectory(const std::string& path) {
  const osl::CHostPath host = osl::toHostPath(path);
  return host.ok() && !osl::createDirectory(host.path);
}

bool CFileAccessFactory::removeDirectory(const std::string& path) {
  const osl::CHostPath host = osl::toHostPath(path);
  return host.ok() && !osl::removeDirectory(host.path);
}

bool CFileAccessFactory::deleteFile(const std::string& path) {
  const osl::CHostPath host = osl::toHostPath(path);
  return host.ok() && !osl::removeFile(host.path);
}

bool CFileAccessFactory::renameFile(const std::string& oldPath, const std::string& newPath) {
  const osl::CHostPath from = osl::toHostPath(oldPath);
  const osl::CHostPath to = osl::toHostPath(newPath);
  return from.ok() && to.ok() && !osl::renameNoReplace(from.path, to.path);
}

bool CFileAccessFactory::replaceFile(const std::string& oldPath, const std::string& newPath) {
  const osl::CHostPath from = osl::toHostPath(oldPath);
  const osl::CHostPath to = osl::toHostPath(newPath);
  return from.ok() && to.ok() && !osl::renameReplacing(from.path, to.path);
}

bool CFileAccessFactory::exchangeFolders(const std::string& firstPath, const std::string& secondPath) {
  const osl::CHostPath first = osl::toHostPath(firstPath);
  const osl::CHostPath second = osl::toHostPath(secondPath);
  return first.ok() && second.ok() && osl::isDirectory(first.path) && osl::isDirectory(second.path) &&
         !osl::exchangePaths(first.path, second.path);
}

std::uint64_t CFileAccessFactory::getFreeSpace(const std::string&) {
  return osl::volumeSpace(dataRootFolder()).available;
}

std::uint64_t CFileAccessFactory::getTotalSpace(const std::string&) {
  return osl::volumeSpace(dataRootFolder()).total;
}

FSAI::TFileEnumeratorPtr CFileAccessFactory::createEnumerator(const std::string& pattern) {
  return FSAI::TFileEnumeratorPtr(new CWin32FileEnumerator(pattern));
}

FSAI::IReader* CFileAccessFactory::createReader(bool, const std::string& path) {
  return new CFileReader(path);
}

FSAI::IWriter* CFileAccessFactory::createWriter(bool, const std::string& path, bool truncate) {
  return new CFileWriter(path, truncate);
}

}  // namespace FSAWin32
