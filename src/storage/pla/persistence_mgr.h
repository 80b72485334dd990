// The persistence manager ("PLA"), keeper of the stored objects and of the
// machine's internal stitch and design storage.
//
// Created with its subsystem, on its thread, it makes the ZIP file handler,
// which serves the ZIP archives of the whole system; reads its own copy of
// the class catalog, which first takes this version's factory catalog into
// "ClassCatalog.oba"; makes the storage handler, which reads that catalog and
// then serves every request on the manager's thread; and builds the 21
// storage devices of the internal storage. The manager passes its request
// operations on to the storage handler.
//
// Initialised, it registers the devices with the storage device manager
// (when there is one); before termination it unregisters them and lets them
// go. At termination the storage handler is shut down; both handlers go with
// the manager.
#pragma once

#include <memory>
#include <vector>

#include "storage/pla/storage_handler.h"
#include "storage/pla/zip_file_handler.h"
#include "storage/plai/persistence_mgr.h"
#include "storage/sddi/logic_device.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace PLA {

class CClassCatalog;

class CPersistenceMGR final : public SYMI::TPassiveSubSystemMGR<PLAI::IPersistenceMGR> {
 public:
  // The device of the stitch patterns that may be a ZIP archive of XML files.
  static constexpr const char* kPracticalDevice = "Practical";

  CPersistenceMGR() : TPassiveSubSystemMGR({"PLA", 20, 9192, false, false}) {}
  ~CPersistenceMGR() override;

  void doCreateSubSystem() override;
  bool doResolveRelations() override;
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  void doPrepareTerminate(SYMI::TConfirmationTokenPtr token) override;
  void doTerminate() override;

  void deleteObject(const std::string& className, std::uint16_t objectId,
                    PLAI::IReceiveDataCB* callback) override;
  PLAI::IStorageHandler* getStorageHandler() override { return storageHandler_.get(); }
  bool isClassInCatalog(const char* className) override;
  bool loadObject(SERI::IComplexType& object, const char* className) override;
  bool loadObject(SERI::IComplexType& object) override;
  void selectObject(const std::string& className, std::uint16_t objectId,
                    SERI::IComplexTypeFactory* factory, PLAI::IReceiveDataCB* callback) override;
  void storeObject(SERI::IComplexType* object, PLAI::IReceiveDataCB* callback) override;
  // Waits: the class catalog into its archive.
  bool storeCatalog();

  // The devices built, in the order of their table.
  const std::vector<SDDI::ILogicDeviceProvider*>& getDevices() const noexcept { return devices_; }

 private:
  CStorageHandler& handler();
  // The 21 devices; "Practical" reads XML files from a ZIP archive when the
  // catalog keeps that class in one.
  void buildDevices(const CClassCatalog& catalog);
  void dropDevices();

  bool handlerStarted_ = false;
  bool deviceManagerKnown_ = false;
  bool devicesRegistered_ = false;
  std::unique_ptr<CStorageHandler> storageHandler_;
  std::unique_ptr<CZIPFileHandler> zipHandler_;
  // One reference each, held from building to prepare-terminate.
  std::vector<SDDI::ILogicDeviceProvider*> devices_;
};

}  // namespace PLA
