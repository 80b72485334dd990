// Where the emulator learns the name of its network file: the class catalog's
// entry "ExpressionNamespace" and its ImportFileName.
#pragma once

#include <string>

namespace PFE {

// Reads the class catalog; answers whether it has the entry, and its
// ImportFileName through `importFileName`.
bool findNetworkImportFileName(std::string& importFileName);

}  // namespace PFE
