// Where the emulator learns the name of its network file: the class catalog's
// entry "ExpressionNamespace" and its ImportFileName.
#pragma once

#include <string>

namespace PFE {

// Reads the class catalog; answers whether it has the entry, and its
// ImportFileName through `importFileName`. Without the entry, `catalogFault`
// (when given) says why the catalog import could not be taken in, if that is
// why: empty otherwise.
bool findNetworkImportFileName(std::string& importFileName, std::string* catalogFault = nullptr);

}  // namespace PFE
