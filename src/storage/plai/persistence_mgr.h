// The persistence manager as other packages reach it: the thread owner "PLA"
// through which stored objects are loaded, selected, stored and deleted by
// class name. Each operation is passed to the storage handler's operation of
// the same name (plai/storage_handler.h); before the manager has made its
// storage handler that is an assertion failure.
#pragma once

#include <cstdint>
#include <string>

#include "storage/plai/storage_handler.h"
#include "system/symi/sub_system_mgr.h"

namespace PLAI {

class IPersistenceMGR : public SYMI::ISubSystemMGR {
 public:
  virtual void deleteObject(const std::string& className, std::uint16_t objectId,
                            IReceiveDataCB* callback) = 0;
  // The storage handler, or null before the manager made it.
  virtual IStorageHandler* getStorageHandler() = 0;
  virtual bool isClassInCatalog(const char* className) = 0;
  // Wait for the answer.
  virtual bool loadObject(SERI::IComplexType& object, const char* className) = 0;
  virtual bool loadObject(SERI::IComplexType& object) = 0;
  virtual void selectObject(const std::string& className, std::uint16_t objectId,
                            SERI::IComplexTypeFactory* factory, IReceiveDataCB* callback) = 0;
  virtual void storeObject(SERI::IComplexType* object, IReceiveDataCB* callback) = 0;

  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(IPersistenceMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static IPersistenceMGR* getInstance();
};

}  // namespace PLAI
