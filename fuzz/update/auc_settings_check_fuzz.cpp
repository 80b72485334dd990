// Puts arbitrary bytes on the stick as the backup's settings copies and runs
// the restore's check of them, as a restore does before it erases anything:
// the first byte chooses the copy ("UserSettings.oba" or
// "ParamEEPromBackup.bin"), the rest is its content. The user settings are
// checked twice, as without a storage handler (the records only) and as the
// handler does with its catalog (a class stored compressed, one plain).
// Whatever the input, the check must neither crash, assert nor leak, must
// leave the copy and everything beside it as it was, and a copy that passes
// must read as the start reads it: every object listed reads back, and every
// object of the compressed class inflates to its end.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../storage/fuzz_data_root.h"
#include "fuzz_target.h"
#include "parameters/pari/param_eeprom_archive.h"
#include "storage/pla/archive_check.h"
#include "storage/pla/class_class.h"
#include "storage/pla/deflate_buffer.h"
#include "storage/pla/flash_file_archive.h"
#include "update/auc/auc_settings_files.h"

namespace auc_settings_check_fuzz {

namespace {

using vyxfuzz::check;

constexpr const char* kSettings = "UserSettings.oba";

std::string contentOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What is in the backup folder, by name.
std::string folder() {
  std::string listing;
  for (const auto& file : std::filesystem::directory_iterator(vyxfuzz::dataRootPath() + "/PC_CARD/Backup")) {
    listing += file.path().filename().string() + "=" + contentOf(file.path().string()) + ";";
  }
  return listing;
}

// A copy that passed reads as the start reads it.
void readsAsTheStartDoes(const std::string& copy) {
  PLA::CFlashFileArchive archive(copy, PLA::CFlashFileArchive::eReadOnly);
  check(archive.getDamage().empty());
  std::uint16_t objectId = 0;
  std::uint16_t classId = 0;
  for (bool more = archive.getFirstObject(objectId, classId); more; more = archive.getNextObject(objectId, classId)) {
    std::string bytes;
    check(archive.readObject(classId, objectId, bytes));
    if (classId != 1606) continue;
    PLA::CInflateBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    char piece[256];
    while (reader.getStatus() == Z_OK && reader.readRaw(piece, sizeof piece) > 0) {
    }
    check(reader.getStatus() == Z_STREAM_END);
  }
}

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    vyxfuzz::makeDataRoot("auc-settings-check-fuzz");
    std::filesystem::create_directories(vyxfuzz::dataRootPath() + "/PC_CARD/Backup");
    return true;
  }();
  (void)ready;
  static PLA::CClassClass compressed(nullptr, 1606, "TTA", kSettings, "TTA\\TTA", ".xml");
  static PLA::CClassClass plain = [] {
    PLA::CClassClass entry(nullptr, 1703, "SRC_CALIBRATION_SSU", kSettings, "MSS\\SRC_CALIBRATION_SSU", ".xml");
    entry.setStoreCompressed(false);
    return entry;
  }();
  static const PLA::IClassClass::TCatalog catalog{&compressed, &plain};
  if (size == 0) return 0;
  const std::string name = (data[0] & 1) == 0 ? kSettings : PARI::CParameterEEPromArchive::kBackupFileName;
  std::filesystem::remove_all(vyxfuzz::dataRootPath() + "/PC_CARD/Backup");
  std::filesystem::create_directories(vyxfuzz::dataRootPath() + "/PC_CARD/Backup");
  const std::string copy = "PC_CARD/Backup/" + name;
  std::ofstream(vyxfuzz::dataRootPath() + "/" + copy, std::ios::binary)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  // What a compaction cut short would leave beside it, which a check must
  // not take for its own.
  std::ofstream(vyxfuzz::dataRootPath() + "/PC_CARD/Backup/yy" + name) << "aside";
  const std::string before = folder();
  const bool passed = AUC::checkSettingsFileOnStick(name);
  check(folder() == before);
  if (name == kSettings) {
    std::string why;
    const bool whole = PLA::checkArchiveFile(copy, kSettings, catalog, why);
    check(folder() == before);
    check(whole == why.empty());
    // The catalog only adds checks to those of the records.
    check(passed || !whole);
    if (whole) readsAsTheStartDoes(copy);
  }
  return 0;
}

VYX_FUZZ_TARGET(auc_settings_check_fuzz, fuzzOneInput, nullptr);

}  // namespace auc_settings_check_fuzz
