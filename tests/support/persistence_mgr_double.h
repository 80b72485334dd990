// Test support: a persistence manager that takes part in nothing and passes
// its requests to a storage handler the test made (and runs), while the
// test keeps it in the manager slot. The storage devices reach the store
// through the manager as in the system.
#pragma once

#include <cstdint>
#include <string>

#include "storage/pla/storage_handler.h"
#include "storage/plai/persistence_mgr.h"
#include "system/sym/manager_slot.h"

namespace vyxtest {

class CPersistenceMGRDouble final : public PLAI::IPersistenceMGR {
 public:
  // Kept in the slot until the double goes.
  explicit CPersistenceMGRDouble(PLA::CStorageHandler* handler) : handler_(handler) {
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep(this, "test");
  }
  ~CPersistenceMGRDouble() override { SYM::TManagerSlot<PLAI::IPersistenceMGR>::clear(this); }

  const char* getName() const override { return "PLA"; }
  unsigned getDefaultPriority() const override { return 20; }
  void doCreateSubSystem() override {}
  void doInitialize(SYMI::TConfirmationTokenPtr) override {}
  bool doReadConfiguration() override { return true; }
  bool doResolveRelations() override { return true; }
  void doTerminate() override {}

  void deleteObject(const std::string& className, std::uint16_t objectId,
                    PLAI::IReceiveDataCB* callback) override {
    handler_->deleteObject(className, objectId, callback);
  }
  PLAI::IStorageHandler* getStorageHandler() override { return handler_; }
  bool isClassInCatalog(const char* className) override {
    return handler_->isClassInCatalog(className);
  }
  bool loadObject(SERI::IComplexType& object, const char* className) override {
    return handler_->loadObject(object, className);
  }
  bool loadObject(SERI::IComplexType& object) override { return handler_->loadObject(object); }
  void selectObject(const std::string& className, std::uint16_t objectId,
                    SERI::IComplexTypeFactory* factory, PLAI::IReceiveDataCB* callback) override {
    handler_->selectObject(className, objectId, factory, callback);
  }
  void storeObject(SERI::IComplexType* object, PLAI::IReceiveDataCB* callback) override {
    handler_->storeObject(object, callback);
  }

 private:
  PLA::CStorageHandler* handler_;
};

}  // namespace vyxtest
