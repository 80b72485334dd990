#include "storage/sddwin32/win32_fs_device.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/os/host_files.h"
#include "platform/os/system_path.h"
#include "storage/fsai/file_access.h"
#include "storage/sdd/catalog_visitors.h"
#include "storage/sddi/device_mgr.h"
#include "storage/sddwin32/sddwin32_trace.h"
#include "storage/sddwin32/win32_device_io.h"
#include "storage/sddwin32/win32_fs_node_factory.h"
#include "system/tcsi/assertion.h"

namespace SDDWin32 {
namespace {

constexpr const char* kSource = "sddwin32/defaultconfig/cwin32fsdevice";

bool directoryExists(const std::string& name) {
  FSAI::IAbstractFactory* const files = FSAI::getFileAccessFactory();
  if (files == nullptr) return false;
  const FSAI::TFileEnumeratorPtr found = files->createEnumerator(name);
  TCSI::assertThat(!found.isNull(), kSource);
  return found->hasNext() && found->getNext().isDirectory();
}

// The folder's factory, when the folder is one of a directory device.
const CWin32FsNodeFactory* directoryOf(const SDDI::TCatalogFolderPtr& folder) {
  return dynamic_cast<const CWin32FsNodeFactory*>(folder->getChildNodeFactory());
}

// The process's temporary names, as the machine's C library makes them:
// a backslash, "s", a number of the process in base 32, and a dot.
std::string nextTemporaryName() {
  static std::atomic<std::uint32_t> counter{0};
  std::uint32_t number = ++counter;
  std::string digits;
  do {
    digits.insert(digits.begin(), "0123456789abcdefghijklmnopqrstuv"[number % 32]);
    number /= 32;
  } while (number != 0);
  return "\\s" + digits + ".";
}

double asDouble(std::uint64_t bytes) { return static_cast<double>(bytes); }

}  // namespace

CWin32FsDevice::CWin32FsDevice(std::string name, bool embroideryDesigns)
    : directoryExisted_(directoryExists(name)),
      embroideryDesigns_(embroideryDesigns),
      name_(std::move(name)) {}

// ---- catalogs ----

bool CWin32FsDevice::openRoot(const SDDI::TPropertiesPtr& filter,
                              SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(callback != nullptr, kSource);
  if (!directoryExisted_) {
    callback->logicDeviceError();
    return true;
  }
  const SDDI::TCatalogFolderPtr root(new PCC::CCatalogFolder(
      "\\", nullptr, new CWin32FsNodeFactory(embroideryDesigns_, name_, filter)));
  callback->logicDeviceReceiveFolder(root);
  return true;
}

bool CWin32FsDevice::openCatalog(SDDI::ILogicDeviceClientCB* callback) {
  return openRoot({}, callback);
}

bool CWin32FsDevice::openCatalogPF(const PARI::IParameterSet* filter,
                                   SDDI::ILogicDeviceClientCB* callback) {
  // A copy of the catalog's own: another catalog opened with another
  // filter later must not change what this one lists.
  SDDI::TPropertiesPtr copy;
  if (filter != nullptr) copy = new PARI::CSharedReadParamSet(*filter);
  return openRoot(copy, callback);
}

// ---- changes ----

bool CWin32FsDevice::createCatalogEntry(const char* name, const SDDI::TPropertiesPtr&,
                                        const SDDI::TCatalogFolderPtr& parent,
                                        SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(callback != nullptr, kSource);
  SDDI::createEntryInFolder(name, parent, *callback);
  return true;
}

bool CWin32FsDevice::createCatalogFolder(const char* name, const SDDI::TCatalogFolderPtr& parent,
                                         SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(callback != nullptr && !parent.isNull(), kSource);
  const SDDI::TCatalogFolderPtr folder =
      parent->getChildNodeFactory()->createFolder(name != nullptr ? name : "");
  if (folder.isNull()) {
    callback->logicDeviceError();
  } else {
    callback->logicDeviceReceiveFolder(folder);
  }
  return true;
}

bool CWin32FsDevice::deleteCatalogEntry(const char* name, const SDDI::TCatalogFolderPtr& parent,
                                        SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(callback != nullptr, kSource);
  SDDI::deleteEntryInFolder(name, parent, *callback);
  return true;
}

bool CWin32FsDevice::deleteCatalogFolder(const char* name, const SDDI::TCatalogFolderPtr& parent,
                                         SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(callback != nullptr && !parent.isNull(), kSource);
  if (parent->getChildNodeFactory()->removeFolder(name != nullptr ? name : "")) {
    callback->logicDeviceReceiveFolder(parent);
  } else {
    callback->logicDeviceError();
  }
  return true;
}

bool CWin32FsDevice::changeCatalogEntry(const SDDI::TCatalogEntryPtr& entry,
                                        const SDDI::TPropertiesPtr& properties, bool removeContent,
                                        SDDI::ILogicDeviceClientCB* callback) {
  return SDD::answerEntryChange(entry, properties, removeContent, callback,
                                [this](const SDDI::TCatalogEntryPtr& changed) {
                                  const std::string file = entryFileName(name_, changed.get());
                                  FSAI::IAbstractFactory* const files = FSAI::getFileAccessFactory();
                                  return !file.empty() && files != nullptr && files->deleteFile(file);
                                });
}

bool CWin32FsDevice::makeUniqueName(const SDDI::TCatalogFolderPtr& folder,
                                    SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(callback != nullptr && !folder.isNull(), kSource);
  const CWin32FsNodeFactory* const directory = directoryOf(folder);
  FSAI::IAbstractFactory* const files = FSAI::getFileAccessFactory();
  if (directory == nullptr || files == nullptr) {
    callback->logicDeviceError();
    return true;
  }
  // Unique in the process is not enough: a name of an earlier run may
  // still be taken in the folder, and its file would be overwritten.
  std::string name;
  do {
    name = nextTemporaryName();
    if (embroideryDesigns_) name += name.back() == '.' ? "exp" : ".exp";
    if (name.front() == '\\') name.front() = 'a';
  } while (files->exists(directory->getPath() + "\\" + name));
  callback->logicDeviceReceiveEntryName(name);
  return true;
}

// ---- readers and writers ----

bool CWin32FsDevice::openCatalogEntryReader(const SDDI::TCatalogEntryPtr& entry,
                                            SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(callback != nullptr, kSource);
  if (entryFileName(name_, entry.get()).empty()) {
    callback->logicDeviceError();
    return true;
  }
  callback->logicDeviceReceiveReader(
      SDDI::TCatalogReaderPtr(new CWin32DeviceReader(name_, entry.get())));
  return true;
}

bool CWin32FsDevice::openCatalogEntryWriter(const SDDI::TCatalogEntryPtr& entry,
                                            SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(callback != nullptr, kSource);
  if (entryFileName(name_, entry.get()).empty()) {
    callback->logicDeviceError();
    return true;
  }
  callback->logicDeviceReceiveWriter(
      SDDI::TCatalogWriterPtr(new CWin32DeviceWriter(name_, entry.get())));
  return true;
}

// ---- space ----

double CWin32FsDevice::getFreeMediumSpace() {
  FSAI::IAbstractFactory* const files = FSAI::getFileAccessFactory();
  return files != nullptr ? asDouble(files->getFreeSpace(name_)) : 0.0;
}

double CWin32FsDevice::getFreeSpace() { return getFreeMediumSpace(); }

double CWin32FsDevice::getMediumSpace() {
  FSAI::IAbstractFactory* const files = FSAI::getFileAccessFactory();
  return files != nullptr ? asDouble(files->getTotalSpace(name_)) : 0.0;
}

double CWin32FsDevice::getTotalSpace() { return getMediumSpace(); }

// ---- start-up and shut-down ----

namespace {

struct CDeviceRow {
  const char* name;
  bool embroideryDesigns;
};
constexpr std::array<CDeviceRow, 3> kDevices{{
    {"PC_CARD", false},
    {"PC_CARD/Backup", false},
    {"EBY_PC_CARD", true},
}};

std::vector<CWin32FsDevice*> gDevices;

// The emulated cards are always inserted: their directories are made when a
// fresh data root lacks them.
void makeDirectory(const char* name) {
  const osl::CHostPath host = osl::toHostPath(name);
  if (!host.ok()) {
    traceLine(TCSI::eTraceError, std::string("storage device ") + name + ": " + host.reason(name));
    return;
  }
  if (const std::error_code error = osl::createDirectories(host.path)) {
    traceLine(TCSI::eTraceError, std::string("storage device ") + name + ": cannot make \"" +
                                     host.path + "\": " + error.message());
  }
}

}  // namespace

void createStorageDevices() {
  SDDI::IDeviceMGR* const manager = SDDI::IDeviceMGR::getInstance();
  for (const CDeviceRow& row : kDevices) {
    makeDirectory(row.name);
    auto* device = new CWin32FsDevice(row.name, row.embroideryDesigns);
    device->addRef();
    if (manager != nullptr) manager->registerDevice(device);
    gDevices.push_back(device);
  }
}

void destroyStorageDevices() {
  SDDI::IDeviceMGR* const manager = SDDI::IDeviceMGR::getInstance();
  std::vector<CWin32FsDevice*> devices;
  devices.swap(gDevices);
  for (CWin32FsDevice* device : devices) {
    if (manager != nullptr) manager->unregisterDevice(device);
    device->release();
  }
}

}  // namespace SDDWin32
