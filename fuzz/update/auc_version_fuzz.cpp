// Puts arbitrary bytes on the stick as "AUCVersion.xml" and reads the version
// record from them. Whatever the input, the read must neither crash, assert
// nor leak, and afterwards the updater is installed exactly when the data
// version is 1.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "../storage/fuzz_data_root.h"
#include "fuzz_target.h"
#include "update/auc/auc_version.h"

namespace auc_version_fuzz {

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    vyxfuzz::makeDataRoot("auc-version-fuzz");
    std::filesystem::create_directories(vyxfuzz::dataRootPath() + "/PC_CARD/Backup");
    return true;
  }();
  (void)ready;
  {
    std::ofstream file(vyxfuzz::dataRootPath() + "/PC_CARD/Backup/AUCVersion.xml", std::ios::binary);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  AUC::CAUCVersion record;
  (void)record.read();
  vyxfuzz::check(AUC::CAUCVersion::hasUpdater() == (AUC::CAUCVersion::getDataVersion() == 1));
  return 0;
}

VYX_FUZZ_TARGET(auc_version_fuzz, fuzzOneInput, nullptr);

}  // namespace auc_version_fuzz
