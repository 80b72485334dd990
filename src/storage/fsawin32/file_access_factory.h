// The system's own file-access factory: files under the data root, named by
// system paths ("PC_CARD\AppData\a.xml", "V:\backup\user.xml").
//
// Made with the process's places (as the program entry does), it first
// chooses the data root and makes it the process's current directory and the
// path layer's root:
// 1. "AppData" beside the executable, when a probe file "checkreadwrite.txt"
//    can be written in it (the probe stays);
// 2. before that, when nothing named "AppData" is beside the executable, a
//    folder named after the executable in the common application-data
//    folder ("/var/lib"), when it exists (no probe);
// 3. otherwise (no "AppData", or one that cannot be written) a folder of
//    this user alone, "<program>-<user id>" with mode 0700, in the temporary
//    folder, into which the top-level files of "AppData" (not its
//    sub-folders) are copied. A folder of that name that is not this user's
//    own, or that others may write into, is never used.
// When even that fails, the current directory stays the root. Made without
// places, it leaves the data root to whoever installs it.
//
// The chosen root is locked for the process (data_root_lock.h) before
// anything is written in it (the probe, the copies). When another process
// holds it, the root is in use: nothing is written, the factory does not
// enter it, and the caller must not go on with it.
//
// Every path goes through the path layer, which confines it to the data root:
// a host path, another drive or a ".." that climbs out of the root gives a
// reader or writer that is not ok, an enumerator without matches and a false
// answer, so nothing outside the root is ever read, written, listed, made,
// renamed or deleted (file_streams.h, win32_file_enumerator.h).
#pragma once

#include <cstdint>
#include <string>

#include "storage/fsai/file_access.h"
#include "storage/fsawin32/data_root_lock.h"

namespace FSAWin32 {

// Where the data root may be.
struct CDataRootPlaces {
  std::string executableFolder;  // without trailing "/"
  std::string executableName;    // the file name; an extension is cut off
  std::string commonAppDataFolder;
  std::string temporaryFolder;
};

// The places of this process.
CDataRootPlaces getProcessDataRootPlaces();

// The name of the private folder in the temporary folder.
std::string privateTemporaryName(const CDataRootPlaces& places);

// Which of the places the data root is.
enum class EDataRootPlace { eBesideExecutable, eCommonAppData, eTemporaryFolder, eCurrentFolder };

struct CDataRoot {
  std::string folder;  // the host folder; empty when none could be had
  EDataRootPlace place = EDataRootPlace::eCurrentFolder;
  CDataRootLock lock;
};

// Chooses the data root (see above) and locks it.
CDataRoot chooseDataRoot(const CDataRootPlaces& places);

class CFileAccessFactory final : public FSAI::IAbstractFactory {
 public:
  CFileAccessFactory() = default;
  // Chooses the data root among the places and enters it, unless it is in
  // use; the root stays locked while the factory lives.
  explicit CFileAccessFactory(const CDataRootPlaces& places);
  // The data root this factory chose (empty when made without places).
  const std::string& getDataRoot() const noexcept { return dataRoot_; }
  EDataRootPlace getDataRootPlace() const noexcept { return place_; }
  // Another process holds the data root: the factory did not enter it.
  bool isDataRootInUse() const noexcept { return lock_.isInUse(); }
  // That process's id; 0 when it is not known.
  std::int32_t getDataRootHolder() const noexcept { return lock_.getHolder(); }

  bool createDirectory(const std::string& path) override;
  bool removeDirectory(const std::string& path) override;
  bool deleteFile(const std::string& path) override;
  bool renameFile(const std::string& oldPath, const std::string& newPath) override;
  // One rename over the file of the new name.
  bool replaceFile(const std::string& oldPath, const std::string& newPath) override;
  bool exchangeFolders(const std::string& firstPath, const std::string& secondPath) override;
  std::uint64_t getFreeSpace(const std::string& path) override;
  std::uint64_t getTotalSpace(const std::string& path) override;
  FSAI::TFileEnumeratorPtr createEnumerator(const std::string& pattern) override;
  FSAI::IReader* createReader(bool external, const std::string& path) override;
  FSAI::IWriter* createWriter(bool external, const std::string& path, bool truncate) override;

 private:
  std::string dataRoot_;
  EDataRootPlace place_ = EDataRootPlace::eCurrentFolder;
  CDataRootLock lock_;
};

}  // namespace FSAWin32
