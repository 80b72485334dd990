#include "scripts/cmdi/cmd_copy_file.h"

#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/utilities.h"

namespace CMDI {

void CCmdCopyFile::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::string> source("SourcePath", &sourcePath);
  context.addSimple(source);
  SERI::CSimpleAttribute<std::string> destination("DestinationPath", &destinationPath);
  context.addSimple(destination);
  SERI::CSimpleOptionalAttribute<std::int32_t> backup("BackupNr", &backupNr, 0);
  context.addSimple(backup);
}

std::string CCmdCopyFile::targetPath(const std::string& destination, std::int32_t backupNr) {
  if (backupNr <= 0) return destination;
  // The last "." wherever it stands, also in a folder name.
  const std::size_t dot = destination.rfind('.');
  const std::string number = std::to_string(backupNr);
  if (dot == std::string::npos) return destination + number;
  return destination.substr(0, dot) + number + destination.substr(dot);
}

void CCmdCopyFile::doExecute() {
  const std::string target = targetPath(destinationPath, backupNr);
  if (SERI::copyFile(sourcePath, target)) {
    notifySuccessful();
    return;
  }
  // Composed without a length limit: long paths stay whole in the trace.
  traceMessage("Failed to copy from " + sourcePath + " to " + target, TCSI::eTraceError);
  notifyFailed();
}

}  // namespace CMDI
