#include "emulator/pfe/network_catalog.h"

namespace PFE {

bool findNetworkImportFileName(std::string&) { return false; }

}  // namespace PFE
