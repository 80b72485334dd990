// Test support: a persistence manager ("PLA") that answers nothing by itself,
// for tests that only need some of its requests: each test derives and
// overrides the ones it plays. Install it with
// `SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep` and clear it at the end.
// `CStoreByClassName` is the one that answers loads from stored texts.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "storage/plai/persistence_mgr.h"
#include "support/stream_forms.h"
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

// Stored objects by class name, in the stored (compact XML) form; a class
// without one does not load.
// Its catalog knows every class unless `catalog` is given; a load of a
// class outside a given catalog is counted in `uncataloguedLoads` (the
// real storage takes it for a data fault) and fails.
class CStoreByClassName final : public CPersistenceDoubleBase {
 public:
  using CPersistenceDoubleBase::loadObject;
  bool isClassInCatalog(const char* className) override {
    return !catalog.has_value() || (className != nullptr && catalog->count(className) != 0);
  }
  bool loadObject(SERI::IComplexType& object) override {
    if (!isClassInCatalog(object.getClassName())) {
      ++uncataloguedLoads;
      return false;
    }
    const auto found = objects.find(object.getClassName());
    return found != objects.end() && readInForm(EStreamForm::eXmlenv, found->second, object) == SERI::eStateOk;
  }
  std::map<std::string, std::string> objects;
  std::optional<std::set<std::string>> catalog;
  int uncataloguedLoads = 0;
};

}  // namespace vyxtest
