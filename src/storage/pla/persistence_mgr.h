// The persistence manager ("PLA"), keeper of the stored objects. Created with
// its subsystem, it makes the ZIP file handler, which serves the ZIP archives
// of the whole system, and the storage handler, which loads the class catalog
// and then serves every request on the manager's thread; the manager passes
// its request operations on to it. At termination the handler is shut down;
// both go with the manager.
#pragma once

#include <memory>

#include "storage/pla/storage_handler.h"
#include "storage/pla/zip_file_handler.h"
#include "storage/plai/persistence_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace PLA {

class CPersistenceMGR final : public SYMI::TPassiveSubSystemMGR<PLAI::IPersistenceMGR> {
 public:
  CPersistenceMGR() : TPassiveSubSystemMGR({"PLA", 20, 9192, false, false}) {}
  ~CPersistenceMGR() override;

  void doCreateSubSystem() override;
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

 private:
  CStorageHandler& handler();

  std::unique_ptr<CZIPFileHandler> zipHandler_;
  std::unique_ptr<CStorageHandler> storageHandler_;
};

}  // namespace PLA
