// Reads arbitrary bytes as a folder's backup file on the stick, through a
// restore job over an in-memory device, as a restore from a stick does. The
// first byte chooses: bit 0 the form (".bin" of data version 4 or ".xml" of
// data version 2), bits 1 and 2 the device ("Personal", "MyCombination",
// "MyDesign"), bit 3 a verify run instead of a restore. Whatever the input,
// the job must neither crash, assert nor leak, and must end with exactly one
// report: success, or reason 2 for a file that does not read.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "../storage/fuzz_data_root.h"
#include "core/osswin32/os_service_mgr.h"
#include "fuzz_target.h"
#include "platform/oxf/om_thread.h"
#include "platform/oxf/oxf.h"
#include "platform/oxf/virtual_clock.h"
#include "storage/sdd/device_mgr.h"
#include "storage/sdd/sdd_events.h"
#include "storage/sddi/device_mgr.h"
#include "support/fake_device_provider.h"
#include "support/string_log.h"
#include "system/thm/thread_mgr.h"
#include "update/auc/auc_device_transfer.h"
#include "update/auc/auc_statics.h"
#include "update/auc/auc_test_records.h"
#include "update/auc/auc_version.h"

namespace auc_device_record_fuzz {

namespace {

const char* const kDevices[] = {"Personal", "MyCombination", "MyDesign", "Personal"};

class CReports final : public AUCI::IAUCTaskResult {
 public:
  void taskFailed(std::int32_t reason) override { note(reason == AUCI::eAUCInvalidOrMissingFiles); }
  void taskSucceededWithValue(float) override { note(false); }
  void taskSucceeded() override { note(true); }
  // The one report of a run, which was an expected one.
  void takeOne() {
    const std::lock_guard lock(m_);
    vyxfuzz::check(count_ == 1 && expected_);
    count_ = 0;
  }

 private:
  void note(bool expected) {
    const std::lock_guard lock(m_);
    ++count_;
    expected_ = expected;
  }
  std::mutex m_;
  int count_ = 0;
  bool expected_ = false;
};

struct CRuntime {
  CRuntime() {
    vyxfuzz::makeDataRoot("auc-device-fuzz");
    std::filesystem::create_directories(vyxfuzz::dataRootPath() + "/PC_CARD/Backup");
    oxf::VirtualClock::enable();
    vyxfuzz::check(oxf::OXF::initialize());
    OSSI::IOSServiceMGR::install(new OSSWin32::COSServiceMGR());
    THM::CThreadMgr::create();
    AUC::buildStatics();
    SDDI::IDeviceMGR::install(new SDD::CDeviceMGR());
    vyxfuzz::check(thread.start());
    for (int i = 0; i < 3; ++i) {
      devices.emplace_back(new vyxtest::CFakeProvider(kDevices[i], calls));
      SDDI::IDeviceMGR::getInstance()->registerDevice(devices.back().get());
    }
    oxf::VirtualClock::drain();
  }
  // Makes the data version the one of the form, bound to no thread after.
  static void useDataVersion(std::uint32_t version) {
    AUC::CAUCVersion::releaseThread();
    {
      AUC::CAUCVersion record;
      vyxfuzz::check(auctest::readVersionRecord(record, auctest::versionRecord(version)) == SERI::eStateOk);
    }
    AUC::CAUCVersion::releaseThread();
  }

  vyxtest::CStringLog calls;
  std::vector<SDD::TProviderPtr> devices;
  oxf::OMThread thread{"AUC"};
  CReports reports;
};

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  static CRuntime runtime;
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  const bool binary = (mode & 1) == 0;
  CRuntime::useDataVersion(binary ? 4 : 2);
  // The fake device's root folder is "\", whose file the file access finds as
  // ".bin" or ".xml" in the backup folder.
  const std::string file = vyxfuzz::dataRootPath() + "/PC_CARD/Backup/" + (binary ? ".bin" : ".xml");
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data + 1),
                                              static_cast<std::streamsize>(size - 1));
  {
    AUC::CAUCDeviceRestore job(&runtime.thread);
    const char* device = kDevices[(mode >> 1) & 3];
    if ((mode & 8) != 0) {
      job.startVerify(device, &runtime.reports);
    } else {
      job.start(device, &runtime.reports);
    }
    oxf::VirtualClock::drain();
    runtime.reports.takeOne();
    (void)runtime.calls.take();
  }
  oxf::VirtualClock::drain();
  AUC::CAUCVersion::releaseThread();
  return 0;
}

VYX_FUZZ_TARGET(auc_device_record_fuzz, fuzzOneInput, nullptr);

}  // namespace auc_device_record_fuzz
