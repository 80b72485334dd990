// The host OS's name, release and machine in one line, as diagnostics and the
// version report show it (e.g. "Linux 6.1.0-18-amd64 x86_64").
#pragma once

#include <string>

namespace osl {

// The text from uname: system name, release and machine, separated by one
// blank; "unknown OS" when uname fails.
std::string osVersionText();

}  // namespace osl
