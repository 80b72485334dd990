#include "storage/pla/persistence_mgr.h"

#include "system/sym/system_mgr.h"
#include "system/tcsi/assertion.h"

namespace PLA {
namespace {
constexpr const char* kSource = "pla/defaultconfig/cpersistencemgr";
}

CPersistenceMGR::~CPersistenceMGR() {
  storageHandler_.reset();
  zipHandler_.reset();
}

void CPersistenceMGR::doCreateSubSystem() {
  zipHandler_ = std::make_unique<CZIPFileHandler>();
  // An import file of the class catalog is named after the application's
  // version ("EmulatorOrvanelTavi_V33.20.31_1.xml").
  const SYM::CSystemMGR* system = SYM::CSystemMGR::peekInstance();
  const std::string importName = system != nullptr ? system->getVersionInfo().toString() + "_" : "";
  storageHandler_ = std::make_unique<CStorageHandler>(getThread(), importName);
  TCSI::assertThat(storageHandler_->startBehavior(), kSource);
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
