// The path layer: the one place where a path as the system speaks of it
// ("PC_CARD\AppData\autorun.xml", "V:\VuzuriRovo\ConceptsUtilities\THM") becomes
// a path on the host.
//
// Rules of a system path:
// - "\" and "/" both separate components; empty components and "." are dropped.
// - A leading drive "V:" (either case) stands for the data root; a path without
//   a drive is relative to the data root too. The data root is a host folder set
//   once at start-up (setDataRoot) by the file-access layer.
// - ".." goes up one component, on the text of the path, before the host sees
//   it (as the machine's own file system does), so links cannot change where
//   ".." leads.
// - Names are matched the way the machine's file system matches them, without
//   regard to case: a component that does not exist under its exact name is
//   looked up among its folder's entries by a case-insensitive comparison
//   (ASCII letters only). When several entries differ from the name only in
//   case, the exact name wins; without an exact one, the entry that comes
//   first in byte order (upper case before lower case) is taken, so the
//   choice is the same on every run. Components from the first one that does
//   not exist in any case onwards are kept as given, so a path of a file that
//   is about to be created maps into the folder that already exists.
//
// Paths from outside the program (scripts, messages, catalogs, archive
// members, the host link) go through toHostPath, which confines them to the
// data root: it refuses host paths, other drives and a ".." that would climb
// out of the root. The program itself, when it names a host place such as its
// own folder, uses toHostPathUnconfined.
//
// The data root may be read from any thread; it is set before the threads
// that use it start.
#pragma once

#include <string>
#include <string_view>

namespace osl {

// Why a system path has no host path.
enum EPathProblem {
  ePathOk,
  ePathNoDataRoot,      // the data root is not set yet
  ePathHostAbsolute,    // a host path ("/etc", "\\server\share", "\dir")
  ePathOtherDrive,      // a drive other than "V:"
  ePathLeavesDataRoot,  // ".." climbs above the data root
  ePathHasNul,          // a NUL character inside the path
};

// The outcome of mapping a system path: the host path, or the problem.
struct CHostPath {
  EPathProblem problem = ePathOk;
  std::string path;  // the host path when problem is ePathOk

  bool ok() const noexcept { return problem == ePathOk; }
  // A one-line reason naming the rejected path, for the caller's error report.
  std::string reason(std::string_view systemPath) const;
};

// Sets the host folder that "V:" and relative paths stand for. A relative
// folder is taken from the current directory; the stored root is absolute and
// has no trailing "/". An empty text clears the data root.
void setDataRoot(std::string_view hostFolder);

// The data root, or an empty text when none is set.
std::string dataRoot();

// Maps a path that comes from outside the program, confined to the data root.
CHostPath toHostPath(std::string_view systemPath);

// The host path of a system path, to name the file in a report; the system
// path itself when it maps to none.
std::string reportedPath(std::string_view systemPath);

// Maps a path the program names itself: like toHostPath, but a host absolute
// path ("/usr/share/...") is taken as it is and ".." may climb above the data
// root. Other drives than "V:" are still refused: the host has none.
CHostPath toHostPathUnconfined(std::string_view systemPath);

// How a message names the file of a system path: its host path (mapped as
// toHostPath does), or the system path as given when it has none.
std::string hostPathForMessage(std::string_view systemPath);

// A search pattern ("PC_CARD\*.xml") split where the machine's file system
// splits it: the folder part (everything before the last separator, mapped
// like any other system path) and the name pattern after it.
struct CSearchPattern {
  CHostPath folder;
  std::string namePattern;
};
CSearchPattern splitSearchPattern(std::string_view systemPattern);

// Whether two names are one name to the machine's file system: equal
// without regard to case (ASCII letters only). Where a name is looked up,
// its exact form wins over one that only matches so.
bool equalsWithoutCase(std::string_view a, std::string_view b) noexcept;

// Whether a name matches a pattern the way the machine's file system matches
// it: "*" stands for any run of characters (also none), "?" for any one, all
// else matches itself without regard to case (ASCII letters only); "*.*"
// matches every name, also one without a dot.
bool matchesPattern(std::string_view name, std::string_view pattern) noexcept;

}  // namespace osl
