// The host folder that holds the running program, where the program looks for
// the data it ships with.
#pragma once

#include <string>

namespace osl {

// The absolute host path of the folder of the running executable, without a
// trailing "/"; empty when the kernel does not tell.
std::string executableFolder();

}  // namespace osl
