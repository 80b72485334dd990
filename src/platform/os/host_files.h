// The few file-system operations the system performs on host paths: existence,
// size, listing, creating folders, renaming without overwriting or over a file
// in one step, removing, and
// replacing a file's whole content atomically.
//
// Every function takes a host path, i.e. one that already went through the
// path layer (system_path.h); none of them interprets "V:" or backslashes.
// Failures answer a std::error_code carrying the errno of the failing call
// (std::errc::file_exists for a rename whose target is taken), so callers can
// report the host's own reason. All functions may be called from any thread;
// they keep no state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace osl {

// True when something (file, folder, link) exists under the path.
bool pathExists(const std::string& hostPath) noexcept;

// True when the path names a folder (following links).
bool isDirectory(const std::string& hostPath) noexcept;

// What the path names, following links. A FIFO, device or socket is
// eOther: reading one may wait for ever or never end, and replacing one is
// never meant.
enum class EFileKind { eNone, eRegular, eDirectory, eOther };
EFileKind fileKind(const std::string& hostPath) noexcept;

// The size in bytes of the regular file under the path; none when the path
// names no regular file.
std::optional<std::uint64_t> fileSize(const std::string& hostPath) noexcept;

// What the file system tells of a path (following links): its kind, its
// size in bytes (0 for anything but a regular file) and whether its owner may
// not write it.
struct CFileStatus {
  EFileKind kind = EFileKind::eNone;
  std::uint64_t size = 0;
  bool readOnly = false;
};
CFileStatus fileStatus(const std::string& hostPath) noexcept;

// The space of the volume that holds the path, in bytes: what this process
// may still use, and the whole. Both 0 when they cannot be had.
struct CVolumeSpace {
  std::uint64_t available = 0;
  std::uint64_t total = 0;
};
CVolumeSpace volumeSpace(const std::string& hostPath) noexcept;

// Creates one folder (mode 0755) whose parent exists; an existing path
// answers std::errc::file_exists.
std::error_code createDirectory(const std::string& hostPath);

// Removes an empty folder.
std::error_code removeDirectory(const std::string& hostPath);

// Creates every missing folder along the path. Succeeds when the path names a
// folder afterwards, also when it existed already.
std::error_code createDirectories(const std::string& hostPath);

// Makes a folder that only this user may use (mode 0700; its parent must
// exist), or takes the one there when it is a real folder (not a link) that
// belongs to this user and that nobody else may write into; its mode is then
// narrowed to 0700. Anything else under the path (a link, a file, a folder
// of another user or one that others may write into, where they could have
// placed files or links) answers std::errc::permission_denied and is left as
// it is.
std::error_code createPrivateDirectory(const std::string& hostPath);

// One entry of a folder listing.
struct CDirectoryEntry {
  std::string name;
  bool isDirectory = false;
};

// The entries of a folder, without "." and "..", sorted by name (byte order)
// so that listings and the choices made from them are the same on every run.
std::vector<CDirectoryEntry> listDirectory(const std::string& hostPath, std::error_code& error);

// The name of the folder's first entry in byte order (not "." or "..") that
// `matches` accepts: what a search of listDirectory's listing finds, without
// making and sorting the listing (the path layer asks this of every name it
// does not find as it is given). Nothing when no entry matches or the folder
// cannot be read.
std::optional<std::string> firstEntryMatching(const std::string& hostPath,
                                              const std::function<bool(std::string_view)>& matches);

// Renames a file or folder, never replacing an existing target: a taken
// target answers std::errc::file_exists and leaves both paths as they were.
std::error_code renameNoReplace(const std::string& fromHostPath, const std::string& toHostPath);

// Renames a regular file over the target in one step, replacing it: a
// reader, and the disk after a crash, find the target's old content or the
// renamed file's, never neither. A target that is not a regular file (a
// folder, a FIFO, device or socket) is refused (std::errc::is_a_directory,
// std::errc::invalid_argument) and both paths are left as they were.
std::error_code renameReplacing(const std::string& fromHostPath, const std::string& toHostPath);

// Swaps the names of two existing files or folders in one step: each name
// names one of the two at every moment, also for the disk after a crash.
// A file system without such a step answers std::errc::operation_not_supported
// and leaves both as they were.
std::error_code exchangePaths(const std::string& firstHostPath, const std::string& secondHostPath);

// The same for file systems without an atomic no-replace rename: links the file
// under the new name (which fails when the name is taken), then removes the
// old name. Folders cannot be linked; for them the target is checked first and
// then renamed, which leaves a short window in which a target created by
// someone else could be replaced. renameNoReplace falls back to this by itself.
std::error_code renameNoReplaceByLink(const std::string& fromHostPath,
                                      const std::string& toHostPath);

// Reads the whole regular file under the path into bytes. A folder answers
// std::errc::is_a_directory; a FIFO, device or socket is neither waited for
// nor read and answers std::errc::invalid_argument.
std::error_code readWholeFile(const std::string& hostPath, std::string& bytes);

// Opens the regular file under the path as std::fopen does with the mode
// ("rb", "r+b" or "w+b"), and only a regular file: a folder answers
// std::errc::is_a_directory, and a FIFO, device or socket is neither waited
// for nor kept open and answers std::errc::invalid_argument (opening a FIFO
// for reading waits for a writer, so a stored file that is one would stop
// its reader for ever). With "w+b" a missing file is created. The kind is
// checked on the opened file itself, so a path changed meanwhile cannot
// slip through. None with the error set when it cannot be opened.
std::FILE* openRegularFile(const std::string& hostPath, const char* mode, std::error_code& error);

// Removes a file (not a folder).
std::error_code removeFile(const std::string& hostPath);

// Replaces the whole content of the file under the path so that a reader, or
// the file after a crash, shows either the old or the new content and never a
// mix: the bytes go to a temporary file beside the target, are flushed to the
// disk, and the temporary file is renamed over the target. On failure the
// temporary file is removed and the target keeps its old content. An existing
// target's permission bits are kept; a new file gets 0644.
// A target that is a FIFO, device or socket is refused with
// std::errc::invalid_argument and left as it is.
std::error_code writeFileAtomically(const std::string& hostPath, std::string_view bytes);

// The same replacement for content that is written piece by piece: the new
// content goes to a hidden temporary file beside the target while it is
// written, and takes the target's place only at `commit`. Until then the
// target keeps its old content; `abandon` (and the destructor of a file that
// was not committed) removes the temporary file, so a writer that fails part
// way never leaves a truncated target behind. One thread uses a file.
class CReplacementFile {
 public:
  CReplacementFile() = default;
  ~CReplacementFile();
  CReplacementFile(const CReplacementFile&) = delete;
  CReplacementFile& operator=(const CReplacementFile&) = delete;

  // Creates the temporary file for the target; fails when the target's folder
  // does not exist or the path names a folder (std::errc::is_a_directory) or
  // a FIFO, device or socket (std::errc::invalid_argument).
  std::error_code open(const std::string& hostPath);
  bool isOpen() const noexcept { return fd_ >= 0; }

  // Writes all bytes at the current offset.
  std::error_code write(std::string_view bytes);
  // Moves the offset (whence as for lseek); false when that fails.
  bool seek(std::int64_t offset, int whence) noexcept;
  // The current offset, -1 when it cannot be had.
  std::int64_t tell() const noexcept;

  // Flushes the content to the disk, gives it the target's permission bits
  // (0644 for a new target) and renames it over the target. The file is
  // closed afterwards, also on failure (then the target is unchanged).
  std::error_code commit();
  // The temporary file's path while one is open (empty otherwise).
  const std::string& temporaryPath() const noexcept { return temporary_; }
  // Closes and removes the temporary file; the target is unchanged.
  void abandon() noexcept;

 private:
  int fd_ = -1;
  std::string target_;
  std::string temporary_;
};

// A file changed in place (an append-only log, an archive of records): an
// existing regular file is opened for reading and writing and the bytes not
// written keep their values; a missing one is created (mode 0644). Writes
// go to the file at once, so a failure shows at the write that meets it.
// One thread uses a file.
class CUpdateFile {
 public:
  CUpdateFile() = default;
  ~CUpdateFile();
  CUpdateFile(const CUpdateFile&) = delete;
  CUpdateFile& operator=(const CUpdateFile&) = delete;

  // Fails for a folder (std::errc::is_a_directory) and for a FIFO, device or
  // socket (std::errc::invalid_argument), which are never written.
  std::error_code open(const std::string& hostPath);
  bool isOpen() const noexcept { return fd_ >= 0; }

  // Writes all bytes at the current offset; on failure some of them may be
  // in the file.
  std::error_code write(std::string_view bytes);
  // Moves the offset (whence as for lseek); false when that fails.
  bool seek(std::int64_t offset, int whence) noexcept;
  // The current offset, -1 when it cannot be had.
  std::int64_t tell() const noexcept;
  void close() noexcept;

 private:
  int fd_ = -1;
};

// Where an unusable file is kept rather than overwritten: "<path>.bad" for
// the first copy (number 1), "<path>.bad.2", "<path>.bad.3" and so on up to
// kMaxKeptCopies for later ones, so that no copy kept earlier is replaced.
inline constexpr unsigned kMaxKeptCopies = 100;
std::string keptCopyName(std::string_view path, unsigned number);

// A volume that fills up, for tests: from now on the writes of this layer
// (replacement and update files) may put `bytes` more bytes in all; the
// write that reaches the limit puts what still fits and fails, like every
// later one, with std::errc::no_space_on_device. None lifts the limit.
// Process-wide.
void setWriteLimit(std::optional<std::uint64_t> bytes) noexcept;

// The name of a temporary file that stands beside the given target while it
// is being written: a hidden name made from the target's own name, ending in
// the pattern that mkstemp fills in. It never holds a separator, so the
// temporary file always lies in the target's folder.
std::string temporaryNamePatternFor(std::string_view targetName);

// Whether the name is one that a temporary file beside a target gets (the
// pattern above with its placeholder filled in).
bool isTemporaryName(std::string_view name) noexcept;

// Removes the temporary files that writers cut off (the process killed)
// left behind in the folder and the folders below it: every regular file
// whose name is a temporary name. The folders of the given names right in
// the folder are not entered (what lies there is not the writers' own).
// Links are neither followed nor removed. Only for a folder no writer uses
// at the time. Answers how many were removed.
std::size_t removeTemporaryLeftovers(const std::string& hostPath, const std::vector<std::string>& keptFolders = {});

}  // namespace osl
