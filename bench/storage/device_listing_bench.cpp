// Listing a folder of 10,000 files on a directory device, on real time: the
// catalog opened through the device manager's request protocol (answered on
// its "SDD" thread) and the folder's children listed from the directory; the
// same through the blocking catalog, which opens the catalog by the device's
// name and counts the entries; and the embroidery card, whose listing reads
// a colour file beside every design, or looks for one in vain.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "../core/bench_threads.h"
#include "core/osswin32/os_service_mgr.h"
#include "platform/os/system_path.h"
#include "platform/oxf/oxf.h"
#include "storage/fsai/file_access.h"
#include "storage/fsawin32/file_access_factory.h"
#include "storage/sdd/device_mgr.h"
#include "storage/sddi/device_mgr.h"
#include "storage/sddi/synchronous_catalog.h"
#include "storage/sddwin32/win32_fs_device.h"
#include "system/thm/thread_mgr.h"

namespace device_listing_bench {

namespace {

constexpr int kFiles = 10000;

void makeFiles(const std::filesystem::path& folder, const char* extension, bool companions) {
  std::filesystem::create_directories(folder);
  for (int i = 0; i < kFiles; ++i) {
    char name[32];
    std::snprintf(name, sizeof(name), "file%05d", i);
    std::ofstream(folder / (std::string(name) + extension)) << "<root/>";
    if (companions) std::ofstream(folder / (std::string(name) + ".inf")) << "colours";
  }
}

// The runtime, a data root in a fresh temporary folder with the folders of
// 10,000 files, the device manager and the three directory devices.
struct CWorld {
  CWorld() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vyx-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    root = pattern;
    makeFiles(root / "PC_CARD" / "Big", ".xml", false);
    makeFiles(root / "EBY_PC_CARD" / "Big", ".exp", true);
    makeFiles(root / "EBY_PC_CARD" / "Bare", ".exp", false);
    oxf::OXF::initialize();
    OSSI::IOSServiceMGR::install(new OSSWin32::COSServiceMGR());
    THMI::IWinThread::setInstance(new benchsupport::CWinThread());
    THM::CThreadMgr::create();
    osl::setDataRoot(root.string());
    FSAI::setFileAccessFactory(new FSAWin32::CFileAccessFactory());
    SDDI::IDeviceMGR::install(new SDD::CDeviceMGR());
    SDDWin32::createStorageDevices();
  }
  ~CWorld() {
    SDDWin32::destroyStorageDevices();
    SDDI::IDeviceMGR::uninstall();
    FSAI::deleteFileAccessFactory();
    osl::setDataRoot("");
    THM::CThreadMgr::destroyInstance();
    THMI::IWinThread::destroyInstance();
    OSSI::IOSServiceMGR::uninstall();
    oxf::OXF::end();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  std::filesystem::path root;
};

CWorld& world() {
  static CWorld theWorld;
  return theWorld;
}

// Answers of the device manager and of a device, each handed to a waiting
// future.
class CAnswers final : public SDDI::IDeviceNotificationCB, public SDDI::ILogicDeviceClientCB {
 public:
  void deviceNotificationReceiveKnownDevices(SDDI::CDeviceEnumerator* devices) override {
    delete devices;
  }
  void deviceNotificationOnActivated(SDDI::ILogicDevice*) override {}
  void deviceNotificationOnPassivated(SDDI::ILogicDevice*) override {}
  void deviceNotificationReceiveDevice(SDDI::ILogicDevice* device) override {
    devicePromise.set_value(device);
  }
  void logicDeviceCatalogChanged(const SDDI::TCatalogFolderPtr&) override {}
  void logicDeviceError() override { folderPromise.set_value({}); }
  void logicDeviceReceiveEntryName(const std::string&) override {}
  void logicDeviceReceiveFolder(const SDDI::TCatalogFolderPtr& folder) override {
    folderPromise.set_value(folder);
  }
  void logicDeviceReceiveReader(const SDDI::TCatalogReaderPtr&) override {}
  void logicDeviceReceiveWriter(const SDDI::TCatalogWriterPtr&) override {}
  void logicDeviceSuccess() override {}

  std::promise<SDDI::ILogicDevice*> devicePromise;
  std::promise<SDDI::TCatalogFolderPtr> folderPromise;
};

SDDI::ILogicDevice* deviceNamed(const char* name) {
  CAnswers answers;
  std::future<SDDI::ILogicDevice*> device = answers.devicePromise.get_future();
  SDDI::IDeviceMGR::getInstance()->getDeviceByName(name, &answers);
  return device.get();
}

// Opens the device's catalog through its requests and lists the children of
// the folder; answers how many there were.
std::size_t listThroughTheDevice(SDDI::ILogicDevice& device, const char* folder) {
  CAnswers answers;
  std::future<SDDI::TCatalogFolderPtr> opened = answers.folderPromise.get_future();
  device.openCatalog(&answers);
  const SDDI::TCatalogFolderPtr root = opened.get();
  if (root.isNull()) return 0;
  const MMU::CRcPtr<PCC::CCatalogNode> big = root->findChild(folder);
  if (big.isNull() || big->isEntry()) return 0;
  std::vector<MMU::CRcPtrConst<PCC::CCatalogNode>> children;
  static_cast<const PCC::CCatalogFolder&>(*big).listChildren(PCC::kAllProperties, true, children);
  return children.size();
}

void listOneDevice(benchmark::State& state, const char* name, const char* folder) {
  (void)world();
  SDDI::ILogicDevice* const device = deviceNamed(name);
  for (auto _ : state) {
    if (listThroughTheDevice(*device, folder) != static_cast<std::size_t>(kFiles)) {
      state.SkipWithError("the folder did not list its 10,000 files");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_ListFolderOf10000FilesThroughTheDevice(benchmark::State& state) {
  listOneDevice(state, "PC_CARD", "Big");
}
BENCHMARK(BM_ListFolderOf10000FilesThroughTheDevice)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ListFolderOf10000DesignsOnTheEmbroideryCard(benchmark::State& state) {
  listOneDevice(state, "EBY_PC_CARD", "Big");
}
BENCHMARK(BM_ListFolderOf10000DesignsOnTheEmbroideryCard)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ListFolderOf10000DesignsWithoutColours(benchmark::State& state) {
  listOneDevice(state, "EBY_PC_CARD", "Bare");
}
BENCHMARK(BM_ListFolderOf10000DesignsWithoutColours)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ListFolderOf10000FilesThroughTheBlockingCatalog(benchmark::State& state) {
  (void)world();
  for (auto _ : state) {
    SDDI::CSynchronousStorageDeviceCatalog catalog("PC_CARD");
    const MMU::CRcPtr<PCC::CCatalogNode> big = catalog.getRootFolder()->findChild("Big");
    const SDDI::TCatalogFolderPtr folder(static_cast<PCC::CCatalogFolder*>(big.get()));
    if (catalog.countEntries(folder, false) != kFiles) {
      state.SkipWithError("the folder did not count its 10,000 files");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_ListFolderOf10000FilesThroughTheBlockingCatalog)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

}  // namespace device_listing_bench
