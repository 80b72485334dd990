#include "storage/pla/persistence_mgr.h"

#include <array>
#include <string_view>

#include "storage/pla/class_catalog.h"
#include "storage/pla/persistence_devices.h"
#include "storage/pla/xml_file_device.h"
#include "storage/sddi/device_mgr.h"
#include "system/tcsi/assertion.h"

namespace PLA {
namespace {

constexpr const char* kSource = "pla/defaultconfig/cpersistencemgr";

enum class EDeviceKind { eArchiveBased, eFileBased };

struct SDeviceRow {
  EDeviceKind kind;
  const char* name;
  const char* root;
  std::uint16_t level;
  const char* parentPath;
};

constexpr const char* kSew = "INTERN_SEW_STITCHES";
constexpr const char* kEby = "INTERN_EBY_DESIGNS";
constexpr const char* kSewPath = "SEW_DATA\\INTERN_SEW_STITCHES";
constexpr const char* kEbyPath = "EBY_DATA\\INTERN_EBY_DESIGNS";
constexpr const char* kEbyUserPath = "EBY_DATA\\INTERN_EBY_DESIGNS\\EmbroideryUserDesigns";
constexpr EDeviceKind kArchive = EDeviceKind::eArchiveBased;
constexpr EDeviceKind kFile = EDeviceKind::eFileBased;

// The machine's internal storage, in the order the devices are built,
// registered and unregistered.
constexpr std::array<SDeviceRow, 21> kDevices{{
    {kArchive, "INTERN_SEW_STITCHES", kSew, 1, "SEW_DATA"},
    {kArchive, "SewAlphabets", kSew, 2, kSewPath},
    {kArchive, "Buttonhole", kSew, 2, kSewPath},
    {kArchive, "Decorative", kSew, 2, kSewPath},
    {kArchive, "Quilt", kSew, 2, kSewPath},
    {kArchive, CPersistenceMGR::kPracticalDevice, kSew, 2, kSewPath},
    {kArchive, "Personal", kSew, 2, kSewPath},
    {kArchive, "MyCombination", kSew, 2, kSewPath},
    {kArchive, "PatternFamilies", kSew, 2, kSewPath},
    {kArchive, "Utility", kSew, 2, kSewPath},
    {kArchive, "KLV", kSew, 2, kSewPath},
    {kFile, "INTERN_EBY_DESIGNS", kEby, 1, "EBY_DATA"},
    {kFile, "EmbroideryUserDesigns", kEby, 2, kEbyPath},
    {kFile, "EbyAlphabets", kEby, 3, kEbyUserPath},
    {kFile, "Motifs", kEby, 3, kEbyUserPath},
    {kFile, "MyDesign", kEby, 3, kEbyUserPath},
    {kFile, "EmbroideryTestDesigns", kEby, 2, kEbyPath},
    {kArchive, "SrcFeedDogBalanceStitches", kSew, 2, kSewPath},
    {kArchive, "SrcDurationRunStitches", kSew, 2, kSewPath},
    {kArchive, "PTButtonhole", kSew, 2, kSewPath},
    {kArchive, "PTFeedDogBalanceStitches", kSew, 2, kSewPath},
}};

}  // namespace

CPersistenceMGR::~CPersistenceMGR() {
  dropDevices();
  storageHandler_.reset();
  zipHandler_.reset();
}

void CPersistenceMGR::doCreateSubSystem() {
  zipHandler_ = std::make_unique<CZIPFileHandler>();
  // Read first, so that this version's factory catalog is in the archive
  // when the storage handler reads it: the first start reads the catalog as
  // every later one does.
  const CClassCatalog catalog;
  storageHandler_ = std::make_unique<CStorageHandler>(getThread());
  handlerStarted_ = storageHandler_->startBehavior();
  TCSI::assertThat(handlerStarted_, kSource);
  buildDevices(catalog);
}

void CPersistenceMGR::buildDevices(const CClassCatalog& catalog) {
  const IClassClass* practical = catalog.findClass(kPracticalDevice);
  const bool practicalInZip =
      practical != nullptr && practical->getArchiveName().find(".zip") != std::string::npos;
  for (const SDeviceRow& row : kDevices) {
    SDDI::ILogicDeviceProvider* device = nullptr;
    if (row.name == std::string_view(kPracticalDevice) && practicalInZip) {
      device = new CXMLFileDevice(row.name);
    } else if (row.kind == EDeviceKind::eArchiveBased) {
      device = new CArchiveBasedDevice(row.root, row.name, row.level, storageHandler_.get(),
                                       row.parentPath);
    } else {
      device = new CFileBasedDevice(row.root, row.name, row.level, storageHandler_.get(),
                                    row.parentPath);
    }
    device->addRef();
    devices_.push_back(device);
  }
}

bool CPersistenceMGR::doResolveRelations() {
  deviceManagerKnown_ = SDDI::IDeviceMGR::getInstance() != nullptr;
  return true;
}

void CPersistenceMGR::doInitialize(SYMI::TConfirmationTokenPtr token) {
  if (!handlerStarted_) {
    token->confirmFatalError();
    return;
  }
  SDDI::IDeviceMGR* deviceManager = SDDI::IDeviceMGR::getInstance();
  if (!deviceManagerKnown_ || deviceManager == nullptr) return;
  for (SDDI::ILogicDeviceProvider* device : devices_) (void)deviceManager->registerDevice(device);
  devicesRegistered_ = true;
}

void CPersistenceMGR::doPrepareTerminate(SYMI::TConfirmationTokenPtr) { dropDevices(); }

void CPersistenceMGR::dropDevices() {
  SDDI::IDeviceMGR* deviceManager = devicesRegistered_ ? SDDI::IDeviceMGR::getInstance() : nullptr;
  // The manager keeps a reference of its own until it has let go of one.
  for (SDDI::ILogicDeviceProvider* device : devices_) {
    if (deviceManager != nullptr) (void)deviceManager->unregisterDevice(device);
    device->release();
  }
  devices_.clear();
  devicesRegistered_ = false;
}

void CPersistenceMGR::doTerminate() {
  if (storageHandler_ != nullptr && storageHandler_->isBehaviorStarted() &&
      !storageHandler_->isBehaviorEnded()) {
    storageHandler_->shutDown();
  }
}

CStorageHandler& CPersistenceMGR::handler() {
  TCSI::assertThat(storageHandler_ != nullptr, kSource);
  return *storageHandler_;
}

void CPersistenceMGR::deleteObject(const std::string& className, std::uint16_t objectId,
                                   PLAI::IReceiveDataCB* callback) {
  handler().deleteObject(className, objectId, callback);
}

bool CPersistenceMGR::isClassInCatalog(const char* className) {
  return handler().isClassInCatalog(className);
}

bool CPersistenceMGR::loadObject(SERI::IComplexType& object, const char* className) {
  return handler().loadObject(object, className);
}

bool CPersistenceMGR::loadObject(SERI::IComplexType& object) { return handler().loadObject(object); }

void CPersistenceMGR::selectObject(const std::string& className, std::uint16_t objectId,
                                   SERI::IComplexTypeFactory* factory,
                                   PLAI::IReceiveDataCB* callback) {
  handler().selectObject(className, objectId, factory, callback);
}

void CPersistenceMGR::storeObject(SERI::IComplexType* object, PLAI::IReceiveDataCB* callback) {
  handler().storeObject(object, callback);
}

bool CPersistenceMGR::storeCatalog() { return handler().storeCatalog(); }

}  // namespace PLA
