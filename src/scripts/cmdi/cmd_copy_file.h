// The script command that copies one file inside the data root, optionally to
// a numbered backup name ("backup/user.xml" with BackupNr 3 becomes
// "backup/user3.xml").
#pragma once

#include <cstdint>
#include <string>

#include "scripts/cmdi/cmd.h"

namespace CMDI {

class CCmdCopyFile final : public ICmd {
 public:
  const char* getClassName() const override { return "CCmdCopyFile"; }
  // "SourcePath", "DestinationPath" (texts, mandatory), "BackupNr" (32-bit,
  // optional, default 0).
  void describe(SERI::ISerContext& context) override;
  // Copies through the file-access service; a path that leaves the data root
  // cannot be opened there, so the command fails with its usual text.
  void doExecute() override;

  // The destination with the backup number put before its last ".", or, when
  // it holds no ".", appended at its end; unchanged for a number of 0 or less.
  static std::string targetPath(const std::string& destination, std::int32_t backupNr);

  std::string sourcePath;
  std::string destinationPath;
  std::int32_t backupNr = 0;
};

}  // namespace CMDI
