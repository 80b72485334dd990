#include "emulator/pfe/network_catalog.h"

#include "storage/pla/class_catalog.h"

namespace PFE {

bool findNetworkImportFileName(std::string& importFileName, std::string* catalogFault) {
  // The run's first catalog: on a first start it takes the factory catalog
  // into the catalog archive.
  const PLA::CClassCatalog catalog;
  const PLA::IClassClass* entry = catalog.findClass("ExpressionNamespace");
  if (entry == nullptr) {
    if (catalogFault != nullptr) *catalogFault = catalog.getImportFault();
    return false;
  }
  importFileName = entry->getImportFileName();
  return true;
}

}  // namespace PFE
