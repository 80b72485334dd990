// The system's own file-access factory: files under the data root, named by
// system paths ("PC_CARD\AppData\a.xml", "V:\backup\user.xml").
//
// Every path goes through the path layer, which confines it to the data root:
// a host path, another drive or a ".." that climbs out of the root gives a
// reader or writer that is not ok, so nothing outside the root is ever read,
// written, renamed or deleted. A file written anew (a truncating writer)
// takes its new content only when its writer is deleted with every write
// done, so a failed write never leaves a truncated file behind.
#pragma once

#include "storage/fsai/file_access.h"

namespace FSAWin32 {

class CFileAccessFactory final : public FSAI::IAbstractFactory {
 public:
  FSAI::IReader* createFileReader(std::int32_t kind, const std::string& path) override;
  FSAI::IWriter* createFileWriter(std::int32_t kind, const std::string& path,
                                  bool truncate) override;
  bool deleteFile(const std::string& path) override;
  bool renameFile(const std::string& oldPath, const std::string& newPath) override;
};

}  // namespace FSAWin32
