/*
 * Demangles a runtime type name and puts a prefix before it, falling back to the mangled name.
 */
#include "core/msgi/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace MSGI {

std::string getTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, hence std::free.
  std::unique_ptr<char, void (*)(void*)> plain(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return std::string("class ") + (status == 0 && plain ? plain.get() : type.name());
}

}  // namespace MSGI
