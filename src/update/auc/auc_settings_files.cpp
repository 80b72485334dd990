#include "update/auc/auc_settings_files.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "parameters/pari/param_eeprom_archive.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/param_set_packer.h"
#include "serialization/seri/buffered_file.h"
#include "storage/fsai/file_access.h"
#include "storage/pla/archive_check.h"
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

// The storage handler, where there is one.
PLAI::IStorageHandler* storageHandler() {
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  return persistence != nullptr ? persistence->getStorageHandler() : nullptr;
}

// The copy takes the file's place through the persistence layer where there
// is one: it serves the rename in order with its own stores (the machine
// keeps storing its settings while a restore runs) and then reads the new
// file afresh, instead of going on by where the records of the old one lay.
bool replaceByCopy(FSAI::IAbstractFactory& files, const std::string& copy, const std::string& name) {
  PLAI::IStorageHandler* const handler = storageHandler();
  return handler != nullptr ? handler->replaceArchiveFile(copy, name) : files.replaceFile(copy, name);
}

// The whole file; false when it cannot be read or holds more than the
// bound.
bool readWhole(FSAI::IAbstractFactory& files, const std::string& path, std::int32_t bound, std::string& bytes,
               std::string& why) {
  const std::unique_ptr<FSAI::IReader> file(files.createReader(false, path));
  if (file == nullptr || !file->isOk() || !file->seek(0, FSAI::eSeekEnd)) {
    why = "it cannot be read";
    return false;
  }
  const std::int32_t size = file->tell();
  if (size < 0 || size > bound) {
    why = "it holds more than " + std::to_string(bound) + " bytes";
    return false;
  }
  bytes.assign(static_cast<std::size_t>(size), '\0');
  if (!file->seek(0, FSAI::eSeekStart) || (size > 0 && file->read(bytes.data(), size) != size)) {
    why = "it cannot be read";
    return false;
  }
  return true;
}

// Whether the copy of the file at the path reads whole; the reason otherwise.
bool readsWhole(FSAI::IAbstractFactory& files, const std::string& name, const std::string& path, std::string& why) {
  if (name == kUserSettingsFile) {
    // The catalog tells how each class keeps its objects; the handler holds
    // it on its own thread. Without one only the records are looked at.
    PLAI::IStorageHandler* const handler = storageHandler();
    return handler != nullptr ? handler->checkArchiveFile(path, name, why)
                              : PLA::checkArchiveFile(path, name, {}, why);
  }
  if (name == PARI::CParameterEEPromArchive::kBackupFileName) {
    std::string bytes;
    if (!readWhole(files, path, PARI::CParameterEEPromArchive::kMaxBackupFileSize, bytes, why)) return false;
    PARI::CRwParamSet values;
    if (!bytes.empty() && !PARI::CParameterEEPromArchive::readValues(bytes, values)) {
      why = "its parameter values do not read whole";
      return false;
    }
  }
  return true;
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

bool checkSettingsFileOnStick(const std::string& name) {
  FSAI::IAbstractFactory* files = FSAI::getFileAccessFactory();
  if (files == nullptr) return false;
  const std::string stickPath = CAUCVersion::makePath(name, true);
  if (!files->exists(stickPath)) return true;
  std::string why;
  if (readsWhole(*files, name, stickPath, why)) return true;
  traceLine(TCSI::eTraceError, "CAUCRestoreUserSettings: '" + stickPath + "' on the stick is damaged (" + why +
                                   "); the backup is not restored");
  return false;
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

std::int32_t bringBackEEPromValuesFromStick() {
  FSAI::IAbstractFactory* files = FSAI::getFileAccessFactory();
  if (files == nullptr) return 0;
  const std::string stickPath = CAUCVersion::makePath(PARI::CParameterEEPromArchive::kBackupFileName, true);
  std::string bytes;
  std::string why;
  if (!files->exists(stickPath) ||
      !readWhole(*files, stickPath, PARI::CParameterEEPromArchive::kMaxBackupFileSize, bytes, why) ||
      bytes.empty()) {
    return 0;
  }
  PARI::CRwParamSet taken;
  if (!PARI::CParameterEEPromArchive::getInstance()->takeValues(bytes, taken)) return 0;
  PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender requests;
  (void)requests.sendSetValues(taken);
  return taken.size();
}

std::int32_t bringBackUserSettings() {
  PLAI::IStorageHandler* const handler = storageHandler();
  if (handler == nullptr) return 0;
  return PARI::CPublicParamSetPacker::requestStoredValues(
      [handler](const std::string& set) { return handler->isClassKeptIn(set.c_str(), kUserSettingsFile); });
}

}  // namespace AUC
