// The system's own file-access factory: files under the data root, named by
// system paths ("PC_CARD\AppData\a.xml", "V:\backup\user.xml").
//
// Made with the process's places (as the program entry does), it first
// chooses the data root and makes it the process's current directory and the
// path layer's root:
// 1. "AppData" beside the executable, when it exists or can be made, and a
//    probe file "checkreadwrite.txt" can be written in it;
// 2. before that, when "AppData" does not exist, a folder named after the
//    executable in the common application-data folder ("/var/lib"), when it
//    exists (no probe);
// 3. otherwise the temporary folder, into which the top-level files of
//    "AppData" (not its sub-folders) are copied.
// When even that fails, the current directory stays the root. Made without
// places, it leaves the data root to whoever installs it.
//
// Every path goes through the path layer, which confines it to the data root:
// a host path, another drive or a ".." that climbs out of the root gives a
// reader or writer that is not ok, so nothing outside the root is ever read,
// written, renamed or deleted. A file written anew (a truncating writer)
// takes its new content only when its writer is deleted with every write
// done, so a failed write never leaves a truncated file behind.
#pragma once

#include <string>

#include "storage/fsai/file_access.h"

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

// Chooses the data root (see above); answers the host folder, or an empty
// text when none could be had.
std::string chooseDataRoot(const CDataRootPlaces& places);

class CFileAccessFactory final : public FSAI::IAbstractFactory {
 public:
  CFileAccessFactory() = default;
  // Chooses the data root among the places and enters it.
  explicit CFileAccessFactory(const CDataRootPlaces& places);
  // The data root this factory chose (empty when made without places).
  const std::string& getDataRoot() const noexcept { return dataRoot_; }

  FSAI::IReader* createFileReader(std::int32_t kind, const std::string& path) override;
  FSAI::IWriter* createFileWriter(std::int32_t kind, const std::string& path,
                                  bool truncate) override;
  bool deleteFile(const std::string& path) override;
  bool renameFile(const std::string& oldPath, const std::string& newPath) override;

 private:
  std::string dataRoot_;
};

}  // namespace FSAWin32
