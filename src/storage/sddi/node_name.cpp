/*
 * Decides whether a name may become one path component, traces refusals, and builds system paths
 * from accepted names only. The checks build on each other: checkNodeName judges one name,
 * acceptNodeName adds the trace line, acceptNamesBelowRoot climbs the parents, and nodeSystemPath
 * adds the root before it joins anything.
 */
#include "storage/sddi/node_name.h"

#include <string>

#include "storage/pcc/catalog_node.h"

namespace SDDI {

const char* checkNodeName(std::string_view name) noexcept {
  if (name.empty()) return "is empty";
  // Counts bytes: 255 pass, 256 are refused.
  if (name.size() > kMaxNodeNameLength) return "is longer than 255 characters";
  if (name == "." || name == "..") return "names a folder itself or its parent";
  // The first offending character decides the reason, so "a/b:c" is reported for its "/".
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
    // At most 256 bytes are shown, which bounds the line for an overlong name; a NUL is written
    // out as the two characters \0.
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

bool acceptNamesBelowRoot(const TCSI::CTraceSource& source, const char* who,
                          const PCC::CCatalogNode& node) {
  if (!acceptNodeName(source, who, node.getName())) return false;
  for (MMU::CRcPtrConst<PCC::CCatalogFolder> folder = node.getParent(); !folder.isNull();
       folder = folder->getParent()) {
    // A folder without a parent is the root and is left out: for root R, folders A and B and node
    // n, the names n, B and A are checked.
    if (folder->getParent().isNull()) break;
    if (!acceptNodeName(source, who, folder->getName())) return false;
  }
  return true;
}

std::string nodeSystemPath(const TCSI::CTraceSource& source, const char* who,
                           const std::string& base, const PCC::CCatalogNode& node) {
  if (!acceptNamesBelowRoot(source, who, node)) return {};
  MMU::CRcPtrConst<PCC::CCatalogFolder> root = node.getParent();
  while (!root.isNull() && !root->getParent().isNull()) root = root->getParent();
  // The root's name becomes part of this path, so it is checked here, having been skipped above.
  if (!root.isNull() && !acceptNodeName(source, who, root->getName())) return {};
  std::string folderPath;
  node.getFolderPath(folderPath);
  std::string path = base;
  const auto append = [&path](const std::string& part) {
    // Empty parts are skipped, so no doubled or leading backslash arises: base "D:\store", folder
    // path "CARD\A" and node "x" give "D:\store\CARD\A\x".
    if (part.empty()) return;
    if (!path.empty()) path += '\\';
    path += part;
  };
  append(folderPath);
  append(node.getName());
  return path;
}

}  // namespace SDDI
