// The machine's own temporary files on the memory stick: the files a writer
// of the machine made there while it replaced a file, noted in a list of the
// data root's own, so that those a run cut off by a kill left behind are
// removed at the next start, and never a file of the user's that only looks
// like one.
//
// Each writer that makes a temporary file in the stick's folders ("PC_CARD",
// "EBY_PC_CARD") notes its path as soon as the file is made (one line
// appended, whichever thread; a kill between the two leaves that one file);
// a writer that ends in order renames or removes its file, and the line then
// names nothing. At the start, once the data root is this run's, every file
// the list names that is still there goes, and the list starts afresh.
#pragma once

#include <cstddef>
#include <string>

namespace FSAWin32 {

// The list's name in the data root.
inline constexpr const char* kStickTemporariesName = ".stick-temporaries";

// Whether the host path lies in one of the stick's folders of the data root.
bool isOnTheStick(const std::string& dataRoot, const std::string& hostPath);
// Notes the temporary file about to be made (a path on the stick).
void noteStickTemporary(const std::string& dataRoot, const std::string& temporaryPath);
// Removes the noted files still there and empties the list; the count
// removed.
std::size_t removeStickTemporaries(const std::string& dataRoot);

}  // namespace FSAWin32
