#include "storage/sddi/node_name.h"

#include <string>

namespace SDDI {

const char* checkNodeName(std::string_view name) noexcept {
  if (name.empty()) return "is empty";
  if (name.size() > kMaxNodeNameLength) return "is longer than 255 characters";
  if (name == "." || name == "..") return "names a folder itself or its parent";
  for (const char c : name) {
    switch (c) {
      case '\\':
        return "contains \"\\\"";
      case '/':
        return "contains \"/\"";
      case ':':
        return "contains \":\"";
      case '|':
        return "contains \"|\"";
      case '\0':
        return "contains a NUL character";
      default:
        break;
    }
  }
  return nullptr;
}

bool acceptNodeName(const TCSI::CTraceSource& source, const char* who, std::string_view name) {
  const char* const problem = checkNodeName(name);
  if (problem == nullptr) return true;
  if (TCSI::isTraceEnabled(source, TCSI::eTraceError)) {
    std::string shown;
    for (const char c : name.substr(0, kMaxNodeNameLength + 1)) {
      if (c == '\0') {
        shown += "\\0";
      } else {
        shown += c;
      }
    }
    TCSI::openTraceLine(source, TCSI::eTraceError, TCSI::eKindDefault)
        ->writeString(std::string(who) + ": refused the name \"" + shown + "\": " + problem);
  }
  return false;
}

}  // namespace SDDI
