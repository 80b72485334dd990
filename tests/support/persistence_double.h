// Test support: a persistence manager ("PLA") that answers nothing by itself,
// for tests that only need some of its requests: each test derives and
// overrides the ones it plays. Install it with
// `SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep` and clear it at the end.
#pragma once

#include <cstdint>
#include <string>

#include "storage/plai/persistence_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace vyxtest {

class CPersistenceDoubleBase : public SYMI::TPassiveSubSystemMGR<PLAI::IPersistenceMGR> {
 public:
  CPersistenceDoubleBase() : TPassiveSubSystemMGR({"PLA", 20}) {}
  void deleteObject(const std::string&, std::uint16_t, PLAI::IReceiveDataCB*) override {}
  PLAI::IStorageHandler* getStorageHandler() override { return nullptr; }
  bool isClassInCatalog(const char*) override { return true; }
  // Both forms of a load end in the one without a class name.
  bool loadObject(SERI::IComplexType& object, const char*) override { return loadObject(object); }
  bool loadObject(SERI::IComplexType&) override { return false; }
  void selectObject(const std::string&, std::uint16_t, SERI::IComplexTypeFactory*,
                    PLAI::IReceiveDataCB*) override {}
  void storeObject(SERI::IComplexType*, PLAI::IReceiveDataCB*) override {}
};

}  // namespace vyxtest
