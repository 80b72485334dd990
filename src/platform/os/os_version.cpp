#include "platform/os/os_version.h"

#include <sys/utsname.h>

namespace osl {

std::string osVersionText() {
  utsname name{};
  if (::uname(&name) != 0) return "unknown OS";
  return std::string(name.sysname) + " " + name.release + " " + name.machine;
}

}  // namespace osl
