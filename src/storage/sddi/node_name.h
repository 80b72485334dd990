// The names a storage device accepts for its folders and entries.
//
// A node name is one component of a path below the device's root, so it
// must not be able to reach anything outside the device: a name that holds a
// separator ("\" or "/"), a drive (":"), an archive member mark ("|") or a NUL,
// that is "." or "..", that is empty or longer than a host file name may be,
// could name a place outside the device (think of "..\..\EEPROM"). Every
// device refuses such names from outside (the host, the UI, scripts,
// catalogs) with its failure answer, and lists no host file that has one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "system/tcsi/trace_source.h"

namespace PCC {
class CCatalogNode;
}

namespace SDDI {

// The longest name a device accepts, in bytes (as long as a host file name
// may be).
inline constexpr std::size_t kMaxNodeNameLength = 255;

// Why the name is refused ("is empty", "contains \"/\"" ...), or null when
// the device may use it.
const char* checkNodeName(std::string_view name) noexcept;

// checkNodeName, and for a refused name an error line on the source:
// `<who>: refused the name "<name>": <why>`. Answers whether the name is
// acceptable.
bool acceptNodeName(const TCSI::CTraceSource& source, const char* who, std::string_view name);

// acceptNodeName for the node's own name and for the names of the folders
// between it and its root (the root's name is the caller's to judge);
// false at the first refused one. A path made of these names stays below
// the place the caller puts the root at.
bool acceptNamesBelowRoot(const TCSI::CTraceSource& source, const char* who,
                          const PCC::CCatalogNode& node);

// The system path of the node on a device that keeps its catalog in the
// folder `base`: base, the names of the folders above the node from its
// root down, and the node's own name, joined by backslashes. Every one of
// those names, the root's included, must be acceptable; otherwise the
// answer is an empty text (the refusal traced). Without a base the path
// starts with the root's name.
std::string nodeSystemPath(const TCSI::CTraceSource& source, const char* who,
                           const std::string& base, const PCC::CCatalogNode& node);

}  // namespace SDDI
