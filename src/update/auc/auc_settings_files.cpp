#include "update/auc/auc_settings_files.h"

#include <algorithm>
#include <cstdint>

#include "serialization/seri/buffered_file.h"
#include "storage/fsai/file_access.h"
#include "storage/plai/persistence_mgr.h"
#include "storage/plai/storage_handler.h"
#include "system/sym/system_mgr.h"
#include "system/tcsi/trace_source.h"
#include "update/auc/auc_stop_point.h"
#include "update/auc/auc_trace.h"
#include "update/auc/auc_version.h"

namespace AUC {
namespace {

constexpr std::int32_t kCopyBufferSize = 1024;

// Copies what the reader still holds while the writer takes it; true when
// every byte went over.
bool copyBytes(SERI::CBufferedFileReader& reader, SERI::CBufferedFileWriter& writer) {
  char buffer[kCopyBufferSize];
  while (reader.getRemaining() > 0 && writer.isGood()) {
    const std::int32_t got = reader.readRaw(buffer, std::min(kCopyBufferSize, reader.getRemaining()));
    if (got <= 0) break;
    if (writer.writeRaw(buffer, got) != got) break;
  }
  return reader.getRemaining() == 0 && writer.isGood();
}

// The copy takes the file's place through the persistence layer where there
// is one: it serves the rename in order with its own stores (the machine
// keeps storing its settings while a restore runs) and then reads the new
// file afresh, instead of going on by where the records of the old one lay.
bool replaceByCopy(FSAI::IAbstractFactory& files, const std::string& copy, const std::string& name) {
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  PLAI::IStorageHandler* const handler = persistence != nullptr ? persistence->getStorageHandler() : nullptr;
  return handler != nullptr ? handler->replaceArchiveFile(copy, name) : files.replaceFile(copy, name);
}

}  // namespace

bool hasEmbroiderySubsystem() {
  SYM::CSystemMGR* manager = SYM::CSystemMGR::peekInstance();
  return manager != nullptr && manager->isSubSystemRegistered(kEmbroiderySubsystem);
}

bool copySettingsFileToStick(const std::string& name) {
  SERI::CBufferedFileReader reader(name, "", SERI::eFormatBinary, false);
  SERI::CBufferedFileWriter writer(0, CAUCVersion::makePath(name, true), true);
  (void)copyBytes(reader, writer);
  // Pending bytes reach the file only here: a write error shows now.
  return writer.commit();
}

bool restoreSettingsFileFromStick(const std::string& name) {
  FSAI::IAbstractFactory* files = FSAI::getFileAccessFactory();
  if (files == nullptr) return false;
  const std::string stickPath = CAUCVersion::makePath(name, true);
  if (!files->exists(stickPath)) {
    traceLine(TCSI::eTraceWarning,
              "CAUCRestoreUserSettings: no '" + stickPath + "' on the stick; '" + name + "' is kept");
    return false;
  }
  const std::string aside = name + ".restore";
  bool whole = false;
  {
    SERI::CBufferedFileReader reader(stickPath, "", SERI::eFormatBinary, false);
    // The save writes an empty copy for a file the data root did not have:
    // it holds nothing to bring back, and an empty parameter backup or
    // history in its place would only read as damaged.
    if (name != kUserSettingsFile && reader.isGood() && reader.getRemaining() == 0) {
      traceLine(TCSI::eTraceWarning,
                "CAUCRestoreUserSettings: '" + stickPath + "' on the stick is empty; '" + name + "' is kept");
      return false;
    }
    SERI::CBufferedFileWriter writer(0, aside, true);
    if (copyBytes(reader, writer)) {
      whole = writer.commit();
    } else {
      writer.discard();
    }
  }
  // The target gives way only to a whole copy, in one step: a run cut off
  // leaves the old file or the new one.
  if (whole) passStopPoint(kStopInSettingsCopy);
  const bool replaced = whole && replaceByCopy(*files, aside, name);
  if (!replaced) {
    (void)files->deleteFile(aside);
    traceLine(TCSI::eTraceError, "CAUCRestoreUserSettings: '" + name + "' could not be restored from '" + stickPath + "'");
  }
  return replaced;
}

}  // namespace AUC
