// The host folder for temporary files: where the data root moves when its own
// folder cannot be written, and where short-lived files go.
#pragma once

#include <string>

namespace osl {

// $TMPDIR when it names an existing folder, else "/tmp"; without a trailing
// "/" (unless it is "/" itself).
std::string temporaryFolder();

}  // namespace osl
