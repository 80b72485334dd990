// The EEPROM file is whatever the last run, a crash or a user left: whatever
// its bytes, the EEPROM device reads it without a crash and never outside
// the image, makes it a valid image (formatting one without the layout),
// never shortens it, writes past the image or into its reserved block, and
// what it
// reads of the parameter block, and the parameter archive that starts from
// it, hold together: a block read back is written and read back the same,
// and a "Values" stream that reads writes back to one that reads the same.
// The bytes are also read as a "Values" stream directly, as a backup file
// would be. Any broken rule aborts, which the fuzzer reports.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "emulator/pfe/sim_iic_device.h"
#include "fuzz_target.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopmgr/io_point_mgr.h"
#include "parameters/pari/param_eeprom_archive.h"
#include "platform/os/system_path.h"
#include "storage/fsai/eeprom_device.h"
#include "storage/fsai/file_access.h"
#include "storage/fsawin32/eeprom_archive_simulation.h"
#include "storage/fsawin32/file_access_factory.h"
#include "storage/pla/eeprom_device.h"

namespace eeprom_image_fuzz {

namespace {

constexpr std::size_t kImageSize = 4096;
constexpr std::size_t kReservedAddress = 4080;

std::string gRoot;
PFE::CSimIIcDevice gBus;

void removeRoot() {
  FSAI::deleteFileAccessFactory();
  std::error_code ignored;
  std::filesystem::remove_all(gRoot, ignored);
}

std::string readFile(const std::string& name) {
  std::ifstream in(gRoot + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void check(bool rule) {
  if (!rule) std::abort();
}

// A "Values" stream that reads writes back to bytes that read to the same.
void checkValuesStream(const std::string& bytes) {
  PARI::CRwParamSet first;
  if (!PARI::CParameterEEPromArchive::readValues(bytes, first)) {
    check(first.size() == 0);
    return;
  }
  std::string written;
  PARI::CParameterEEPromArchive::writeValues(first, written);
  PARI::CRwParamSet second;
  check(PARI::CParameterEEPromArchive::readValues(written, second));
  std::string again;
  PARI::CParameterEEPromArchive::writeValues(second, again);
  check(again == written);
}

}  // namespace

static int fuzzInitialize(int*, char***) {
  std::string pattern = (std::filesystem::temp_directory_path() / "vyx-eeprom-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  gRoot = pattern;
  osl::setDataRoot(gRoot);
  FSAI::setFileAccessFactory(new FSAWin32::CFileAccessFactory());
  IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
  IOPI::getIOPointMGR()->registerIOPoint(PFE::kIicDevicePointName, &gBus);
  std::atexit(removeRoot);
  return 0;
}

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 2 * kImageSize) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  checkValuesStream(bytes);

  std::ofstream(gRoot + "/EEPROM", std::ios::binary | std::ios::trunc) << bytes;
  (void)FSAI::getFileAccessFactory()->deleteFile(PARI::CParameterEEPromArchive::kBackupFileName);
  FSAI::IEepromDevice::setInstance(new PLA::CEepromDevice(0));
  FSAI::IEepromDevice& device = *FSAI::IEepromDevice::getInstance();

  std::int32_t version = 0;
  check(device.readHeaderWord(0, version) && version == 1);
  std::string text;
  if (device.readParamData(text)) {
    check(text.size() <= 0xFFFF);
    checkValuesStream(text);
    if (device.writeParamData(text)) {
      std::string again;
      check(device.readParamData(again) && again == text);
    }
  }
  FSAI::COperationCounters counters;
  check(device.readOperationCounters(counters));
  check(counters.sewingStitches >= 0 && counters.powerOnTime >= 0 && counters.klvStitches >= 0);
  FSAWin32::CEepRomArchiveSimulation services;
  std::uint16_t objectId = 0;
  std::uint16_t classId = 0;
  for (bool more = services.getFirstObject(objectId, classId); more;
       more = services.getNextObject(objectId, classId)) {
    std::string object;
    check(services.readObject(classId, objectId, object));
    check(object.size() == services.findObject(objectId)->size);
  }
  {
    PARI::CParameterEEPromArchive archive;
    archive.synchronizeEEProm();
  }
  FSAI::IEepromDevice::deleteInstance();

  const std::string image = readFile("EEPROM");
  check(image.compare(0, 7, "ORVANEL") == 0);
  check(image.size() >= size && image.size() <= std::max(size, kReservedAddress));
  if (size > kReservedAddress) {
    check(image.compare(kReservedAddress, std::string::npos, bytes, kReservedAddress,
                        std::string::npos) == 0);
  }
  return 0;
}

VYX_FUZZ_TARGET(eeprom_image_fuzz, fuzzOneInput, fuzzInitialize);

}  // namespace eeprom_image_fuzz
