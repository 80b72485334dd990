// The file-access factory of the emulator. Constructing it chooses the data
// root and makes it the process's current directory and the path layer's
// root:
//
// 1. "AppData" beside the executable, when it exists or can be made, and a
//    probe file "checkreadwrite.txt" can be written in it;
// 2. before that, when "AppData" does not exist, a folder named after the
//    executable in the common application-data folder ("/var/lib"), when it
//    exists (no probe);
// 3. otherwise the temporary folder, into which the top-level files of
//    "AppData" (not its sub-folders) are copied, writable.
// When even that fails, the current directory stays the root.
#pragma once

#include <string>

#include "storage/fsai/abstract_factory.h"

namespace FSAWin32 {

// Where the data root may be.
struct CDataRootPlaces {
  std::string executableFolder;   // without trailing "/"
  std::string executableName;     // the file name; an extension is cut off
  std::string commonAppDataFolder;
  std::string temporaryFolder;
};

// The places of this process.
CDataRootPlaces getProcessDataRootPlaces();

// Chooses the data root (see above); answers the host folder.
std::string chooseDataRoot(const CDataRootPlaces& places);

class CFileAccessFactory final : public FSAI::IAbstractFactory {
 public:
  // Chooses the data root of this process and enters it.
  CFileAccessFactory();

  std::string getDataRoot() const override { return dataRoot_; }

 private:
  std::string dataRoot_;
};

}  // namespace FSAWin32
