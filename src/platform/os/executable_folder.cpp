/*
 * Reads the /proc/self/exe link and cuts off the last name: "/opt/app/run" gives "/opt/app".
 */
#include "platform/os/executable_folder.h"

#include <limits.h>
#include <unistd.h>

namespace osl {

std::string executableFolder() {
  char path[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path));
  // readlink cuts a long path silently, so a full buffer counts as failure.
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof(path)) return {};
  std::string folder(path, static_cast<std::size_t>(n));
  const auto slash = folder.find_last_of('/');
  if (slash == std::string::npos) return {};
  folder.resize(slash == 0 ? 1 : slash);
  return folder;
}

}  // namespace osl
