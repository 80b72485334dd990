// The enumerator of the system's file access: the names in one folder that
// match a pattern ("PC_CARD\*.xml", "V:\EEPROM", "Backup\*"), found through
// the path layer, so only folders inside the data root are ever searched.
//
// The folder part is resolved like any system path (without regard to case);
// the last part is the pattern, matched as the machine's file system matches
// names. The matches are taken when the enumerator is made: first "." and
// ".." (both flagged as folders) when the pattern matches them, as a search
// of the machine's file system reports them, then the folder's entries in
// byte order of their names. A folder that does not exist or cannot be read
// gives no matches.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "storage/fsai/file_access.h"

namespace FSAWin32 {

class CWin32FileEnumerator final : public FSAI::IFileEnumerator {
 public:
  explicit CWin32FileEnumerator(const std::string& pattern);

  FSAI::CFileEnumEntry getNext() override;
  bool hasNext() override { return hasMore_; }

 private:
  std::vector<FSAI::CFileEnumEntry> matches_;
  std::size_t next_ = 0;
  bool hasMore_ = false;
};

}  // namespace FSAWin32
