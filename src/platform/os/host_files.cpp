/*
 * Wraps the POSIX file calls and turns errno into error codes where the caller is given a reason.
 * Files read or changed in place are opened through openRegularDescriptor, which checks the kind
 * both before and after the open. A replacement goes through a temporary file beside the target:
 * open makes it, write fills it, commit syncs it and renames it over the target, and abandon
 * removes it. Writes of replacement and update files draw on one process-wide byte budget. Renames
 * that must not overwrite use a kernel flag, with a link-based fallback.
 */
#include "platform/os/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

namespace osl {
namespace {

// Reads errno as it stands, so it has to run right after the failing call, before a close or
// unlink can change it.
std::error_code lastError() { return {errno, std::generic_category()}; }

// Splits a host path into its folder ("." when it has none) and last name.
void splitFolderAndName(const std::string& hostPath, std::string& folder, std::string& name) {
  // "a/b.txt" gives "a" and "b.txt"; "/x" gives "/" and "x", since an empty folder would not name
  // the root. A trailing slash leaves the name empty, which CReplacementFile::open refuses as a
  // folder.
  const auto slash = hostPath.find_last_of('/');
  if (slash == std::string::npos) {
    folder = ".";
    name = hostPath;
  } else {
    folder = slash == 0 ? "/" : hostPath.substr(0, slash);
    name = hostPath.substr(slash + 1);
  }
}

// Bytes the writes may still put; negative for no limit.
std::atomic<std::int64_t> gWriteBudget{-1};

// How many of `wanted` bytes the limit lets through (all without one).
std::size_t takeFromBudget(std::size_t wanted) noexcept {
  // A failed exchange below reloads `budget`, and the loop works out the grant again from what
  // another thread left, so two writers cannot take the same bytes.
  std::int64_t budget = gWriteBudget.load();
  for (;;) {
    if (budget < 0) return wanted;
    const auto granted = static_cast<std::int64_t>(
        std::min<std::uint64_t>(wanted, static_cast<std::uint64_t>(budget)));
    if (gWriteBudget.compare_exchange_weak(budget, budget - granted)) {
      return static_cast<std::size_t>(granted);
    }
  }
}

std::error_code writeAll(int fd, std::string_view bytes) {
  // The grant for the whole call is taken up front. When it is short, the part that fits is
  // written first and the full device reported after it: with 4 bytes left, a write of 10 puts 4
  // and fails.
  const std::size_t granted = takeFromBudget(bytes.size());
  const bool full = granted < bytes.size();
  bytes = bytes.substr(0, granted);
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return lastError();
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  if (full) return std::make_error_code(std::errc::no_space_on_device);
  return {};
}

bool seekIn(int fd, std::int64_t offset, int whence) noexcept {
  return fd >= 0 && ::lseek(fd, static_cast<off_t>(offset), whence) >= 0;
}

std::int64_t offsetIn(int fd) noexcept {
  if (fd < 0) return -1;
  const off_t position = ::lseek(fd, 0, SEEK_CUR);
  return position < 0 ? -1 : static_cast<std::int64_t>(position);
}

// Opening a FIFO without O_NONBLOCK waits for its other end, and opening
// some devices has effects of its own: only what is a regular file, or
// nothing yet, is opened, and the opened file is checked again, since the
// path may have changed meanwhile.
std::error_code refuseAllButRegularFiles(const std::string& hostPath) {
  // A missing file passes like a regular one, because the caller may be about to create it; one
  // that needs it to exist gets the error from its own open.
  switch (fileKind(hostPath)) {
    case EFileKind::eDirectory:
      return std::make_error_code(std::errc::is_a_directory);
    case EFileKind::eOther:
      return std::make_error_code(std::errc::invalid_argument);
    default:
      return {};
  }
}

// A rename is only durable once the folder that holds the new name is on the
// disk; file systems that cannot sync a folder (some answer EINVAL) lose
// nothing by skipping it.
void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Failures are dropped here: the callers have already renamed, and an error would read as if the
  // paths were unchanged.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool pathExists(const std::string& hostPath) noexcept {
  struct stat st{};
  // lstat looks at the link itself, so a link whose target is gone still counts as present;
  // renameNoReplaceByLink relies on this to see the name as taken.
  return ::lstat(hostPath.c_str(), &st) == 0;
}

bool isDirectory(const std::string& hostPath) noexcept {
  struct stat st{};
  return ::stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

EFileKind fileKind(const std::string& hostPath) noexcept {
  struct stat st{};
  if (::stat(hostPath.c_str(), &st) != 0) return EFileKind::eNone;
  if (S_ISREG(st.st_mode)) return EFileKind::eRegular;
  if (S_ISDIR(st.st_mode)) return EFileKind::eDirectory;
  return EFileKind::eOther;
}

std::optional<std::uint64_t> fileSize(const std::string& hostPath) noexcept {
  struct stat st{};
  if (::stat(hostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

CFileStatus fileStatus(const std::string& hostPath) noexcept {
  struct stat st{};
  if (::stat(hostPath.c_str(), &st) != 0) return {};
  CFileStatus status;
  status.kind = S_ISREG(st.st_mode)   ? EFileKind::eRegular
                : S_ISDIR(st.st_mode) ? EFileKind::eDirectory
                                      : EFileKind::eOther;
  if (status.kind == EFileKind::eRegular) status.size = static_cast<std::uint64_t>(st.st_size);
  status.readOnly = (st.st_mode & S_IWUSR) == 0;
  return status;
}

CVolumeSpace volumeSpace(const std::string& hostPath) noexcept {
  struct statvfs vfs{};
  if (::statvfs(hostPath.c_str(), &vfs) != 0) return {};
  const auto unit = static_cast<std::uint64_t>(vfs.f_frsize);
  return {static_cast<std::uint64_t>(vfs.f_bavail) * unit,
          static_cast<std::uint64_t>(vfs.f_blocks) * unit};
}

std::error_code createDirectory(const std::string& hostPath) {
  if (::mkdir(hostPath.c_str(), 0755) != 0) return lastError();
  return {};
}

std::error_code removeDirectory(const std::string& hostPath) {
  if (::rmdir(hostPath.c_str()) != 0) return lastError();
  return {};
}

std::error_code createDirectories(const std::string& hostPath) {
  if (hostPath.empty()) return std::make_error_code(std::errc::invalid_argument);
  std::size_t pos = 0;
  while (pos != std::string::npos) {
    // Searching from pos + 1 steps over a leading slash, so the root is not tried by itself. For
    // "/a/b" the slash at 2 gives "/a"; the next search gives npos, substr then takes the whole
    // path, and the loop ends.
    pos = hostPath.find('/', pos + 1);
    const std::string prefix = hostPath.substr(0, pos);
    if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return lastError();
  }
  // The EEXIST accepted above may come from a plain file of that name; this check tells it from a
  // folder.
  if (!isDirectory(hostPath)) return std::make_error_code(std::errc::not_a_directory);
  return {};
}

std::error_code createPrivateDirectory(const std::string& hostPath) {
  if (hostPath.empty()) return std::make_error_code(std::errc::invalid_argument);
  if (::mkdir(hostPath.c_str(), 0700) != 0 && errno != EEXIST) return lastError();
  // Made now or there before: the same checks, on the folder itself.
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // A link or a file under the path makes the open fail with one of these two, because of
    // O_NOFOLLOW and O_DIRECTORY; both answer the same refusal.
    return errno == ELOOP || errno == ENOTDIR ? std::make_error_code(std::errc::permission_denied)
                                              : lastError();
  }
  struct stat st{};
  std::error_code error;
  // Owner and mode are read from the descriptor and fchmod acts on the same one, so the folder
  // checked is the folder changed, even when the path is renamed meanwhile. Mode 0775 is refused
  // for its group write bit; 0755 passes and is narrowed to 0700.
  if (::fstat(fd, &st) != 0) {
    error = lastError();
  } else if (st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    error = std::make_error_code(std::errc::permission_denied);
  } else if ((st.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0) {
    error = lastError();
  }
  ::close(fd);
  return error;
}

std::vector<CDirectoryEntry> listDirectory(const std::string& hostPath, std::error_code& error) {
  std::vector<CDirectoryEntry> entries;
  error.clear();
  DIR* dir = ::opendir(hostPath.c_str());
  if (dir == nullptr) {
    error = lastError();
    return entries;
  }
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view name(e->d_name);
    if (name == "." || name == "..") continue;
    CDirectoryEntry entry{std::string(name), e->d_type == DT_DIR};
    // Some file systems do not fill in d_type, and a link's type does not tell what it leads to.
    // Only these two cost a stat that follows links.
    if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
      entry.isDirectory = isDirectory(hostPath + "/" + entry.name);
    }
    entries.push_back(std::move(entry));
  }
  ::closedir(dir);
  std::sort(entries.begin(), entries.end(),
            [](const CDirectoryEntry& a, const CDirectoryEntry& b) { return a.name < b.name; });
  return entries;
}

std::optional<std::string> firstEntryMatching(const std::string& hostPath,
                                              const std::function<bool(std::string_view)>& matches) {
  DIR* dir = ::opendir(hostPath.c_str());
  if (dir == nullptr) return std::nullopt;
  std::optional<std::string> first;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view entry(e->d_name);
    if (entry == "." || entry == ".." || !matches(entry)) continue;
    // The view points into the dirent, which the next readdir may overwrite, so the smallest name
    // so far is copied. Matches read as b, c, a keep b and then a.
    if (!first || entry < *first) first = std::string(entry);
  }
  ::closedir(dir);
  return first;
}

std::error_code renameNoReplace(const std::string& fromHostPath, const std::string& toHostPath) {
  if (::renameat2(AT_FDCWD, fromHostPath.c_str(), AT_FDCWD, toHostPath.c_str(),
                  RENAME_NOREPLACE) == 0) {
    return {};
  }
  // EINVAL can mean that the file system does not know the flag, ENOSYS that the kernel lacks the
  // call.
  if (errno == EINVAL || errno == ENOSYS) return renameNoReplaceByLink(fromHostPath, toHostPath);
  return lastError();
}

std::error_code exchangePaths(const std::string& firstHostPath, const std::string& secondHostPath) {
  if (::renameat2(AT_FDCWD, firstHostPath.c_str(), AT_FDCWD, secondHostPath.c_str(), RENAME_EXCHANGE) == 0) {
    std::string firstFolder;
    std::string secondFolder;
    std::string name;
    splitFolderAndName(firstHostPath, firstFolder, name);
    splitFolderAndName(secondHostPath, secondFolder, name);
    syncFolder(firstFolder);
    if (secondFolder != firstFolder) syncFolder(secondFolder);
    return {};
  }
  if (errno == EINVAL || errno == ENOSYS) return std::make_error_code(std::errc::operation_not_supported);
  return lastError();
}

std::error_code renameReplacing(const std::string& fromHostPath, const std::string& toHostPath) {
  if (fileKind(fromHostPath) != EFileKind::eRegular) {
    // fileKind follows links and answers eNone for a dangling one as for a missing path;
    // pathExists tells them apart, so the dangling link is an invalid argument.
    return pathExists(fromHostPath) ? std::make_error_code(std::errc::invalid_argument)
                                    : std::make_error_code(std::errc::no_such_file_or_directory);
  }
  // rename itself would replace a FIFO, device or socket without complaint, so the target's kind
  // is checked first.
  switch (fileKind(toHostPath)) {
    case EFileKind::eDirectory:
      return std::make_error_code(std::errc::is_a_directory);
    case EFileKind::eOther:
      return std::make_error_code(std::errc::invalid_argument);
    default:
      break;
  }
  if (::rename(fromHostPath.c_str(), toHostPath.c_str()) != 0) return lastError();
  std::string folder;
  std::string name;
  splitFolderAndName(toHostPath, folder, name);
  syncFolder(folder);
  return {};
}

std::error_code renameNoReplaceByLink(const std::string& fromHostPath,
                                      const std::string& toHostPath) {
  // link tests that the new name is free and takes it in one step; until the unlink both names
  // stand for the file.
  if (::link(fromHostPath.c_str(), toHostPath.c_str()) == 0) {
    if (::unlink(fromHostPath.c_str()) == 0) return {};
    // Saved before the unlink that takes the new name back, since that call may change errno.
    const auto error = lastError();
    ::unlink(toHostPath.c_str());
    return error;
  }
  // EPERM is the answer for linking a folder, but also for a file on a file system without hard
  // links. Only folders go on to the rename.
  if (errno != EPERM || !isDirectory(fromHostPath)) return lastError();
  if (pathExists(toHostPath)) return std::make_error_code(std::errc::file_exists);
  if (::rename(fromHostPath.c_str(), toHostPath.c_str()) != 0) return lastError();
  return {};
}

namespace {

// Opens the path without waiting (a FIFO opened for reading waits for a
// writer otherwise) and keeps the descriptor only when it names a regular
// file; the descriptor then blocks again as a plain open would.
int openRegularDescriptor(const std::string& hostPath, int flags, std::error_code& error) {
  // A device is not even opened (opening some has effects of its own). The
  // check is repeated on the opened file, since the path may have changed
  // meanwhile.
  error = refuseAllButRegularFiles(hostPath);
  if (error) return -1;
  const int fd = ::open(hostPath.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) {
    error = lastError();
    return -1;
  }
  struct stat st{};
  if (::fstat(fd, &st) != 0) {
    error = lastError();
  } else if (S_ISDIR(st.st_mode)) {
    error = std::make_error_code(std::errc::is_a_directory);
  } else if (!S_ISREG(st.st_mode)) {
    error = std::make_error_code(std::errc::invalid_argument);
  } else {
    // F_SETFL sets the status flags as a whole, so the present ones are read first and only
    // O_NONBLOCK is taken out.
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) error = lastError();
  }
  if (error) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::FILE* openRegularFile(const std::string& hostPath, const char* mode, std::error_code& error) {
  // A null mode becomes an empty one, which matches none of the three and is refused before the
  // file is touched.
  const std::string_view how = mode != nullptr ? mode : "";
  int flags = 0;
  if (how == "rb") {
    flags = O_RDONLY;
  } else if (how == "r+b") {
    flags = O_RDWR;
  } else if (how == "w+b") {
    flags = O_RDWR | O_CREAT | O_TRUNC;
  } else {
    error = std::make_error_code(std::errc::invalid_argument);
    return nullptr;
  }
  const int fd = openRegularDescriptor(hostPath, flags, error);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, mode);
  // Once fdopen succeeds, the stream owns the descriptor and fclose closes it; only a failure
  // leaves it to be closed here.
  if (file == nullptr) {
    error = lastError();
    ::close(fd);
  }
  return file;
}

std::error_code readWholeFile(const std::string& hostPath, std::string& bytes) {
  bytes.clear();
  std::error_code error;
  const int fd = openRegularDescriptor(hostPath, O_RDONLY, error);
  if (fd < 0) return error;
  char buffer[16 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof(buffer));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      error = lastError();
      break;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return error;
}

std::error_code removeFile(const std::string& hostPath) {
  if (::unlink(hostPath.c_str()) != 0) return lastError();
  return {};
}

std::string temporaryNamePatternFor(std::string_view targetName) {
  // "dir/save.dat" gives ".save.dat.tmp-XXXXXX" and an empty name ".tmp-XXXXXX". The X's stay last
  // because mkostemp fills in the end of the name.
  const auto slash = targetName.find_last_of("/\\");
  if (slash != std::string_view::npos) targetName.remove_prefix(slash + 1);
  std::string name = ".";
  if (!targetName.empty()) {
    name += targetName;
    name += '.';
  }
  name += "tmp-XXXXXX";
  return name;
}

bool isTemporaryName(std::string_view name) noexcept {
  constexpr std::string_view kMark = "tmp-";
  constexpr std::size_t kFilled = 6;  // the characters mkstemp puts for "XXXXXX"
  const std::size_t tail = kMark.size() + kFilled;
  // `tail` is 10, so a name needs at least 11 characters, which also keeps the subtractions below
  // from wrapping. In ".a.tmp-Ab12Cd", 13 long, the mark starts at 3 and its dot is at 2; in
  // ".tmp-Ab12Cd" that dot is the leading one itself.
  if (name.size() <= tail || name.front() != '.') return false;
  const std::string_view filled = name.substr(name.size() - kFilled);
  const bool alphanumeric = std::all_of(filled.begin(), filled.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
  return alphanumeric && name.substr(name.size() - tail, kMark.size()) == kMark &&
         name[name.size() - tail - 1] == '.';
}

std::size_t removeTemporaryLeftovers(const std::string& hostPath, const std::vector<std::string>& keptFolders) {
  std::size_t removed = 0;
  std::error_code error;
  // The listing is complete before anything is removed. A folder that cannot be read gives an
  // empty one and adds nothing to the count.
  for (const CDirectoryEntry& entry : listDirectory(hostPath, error)) {
    if (std::find(keptFolders.begin(), keptFolders.end(), entry.name) != keptFolders.end()) continue;
    const std::string path = hostPath + "/" + entry.name;
    struct stat status {};
    // The listing's isDirectory follows links; lstat does not, so a link to a folder cannot lead
    // the walk out of the tree.
    if (::lstat(path.c_str(), &status) != 0) continue;
    if (S_ISDIR(status.st_mode)) {
      // The kept names are not passed on, so they hold for the top folder only.
      removed += removeTemporaryLeftovers(path);
    } else if (S_ISREG(status.st_mode) && isTemporaryName(entry.name) && !removeFile(path)) {
      ++removed;
    }
  }
  return removed;
}

std::error_code writeFileAtomically(const std::string& hostPath, std::string_view bytes) {
  CReplacementFile file;
  if (const auto error = file.open(hostPath)) return error;
  if (const auto error = file.write(bytes)) return error;
  return file.commit();
}

CReplacementFile::~CReplacementFile() { abandon(); }

std::error_code CReplacementFile::open(const std::string& hostPath) {
  abandon();
  std::string folder;
  std::string name;
  splitFolderAndName(hostPath, folder, name);
  if (name.empty()) return std::make_error_code(std::errc::is_a_directory);
  // A folder can never be replaced by a file, and a FIFO or device must not
  // be: refuse now, not at the commit, so the writer does not take content
  // it can never store.
  if (const auto error = refuseAllButRegularFiles(hostPath)) return error;
  // The temporary file shares the target's folder because rename cannot cross file systems.
  std::string tempPath = folder + "/" + temporaryNamePatternFor(name);
  const int fd = ::mkostemp(tempPath.data(), O_CLOEXEC);
  if (fd < 0) return lastError();
  // The members are set only after the last step that can fail, so a failed open leaves the object
  // closed.
  fd_ = fd;
  target_ = hostPath;
  temporary_ = std::move(tempPath);
  return {};
}

std::error_code CReplacementFile::write(std::string_view bytes) {
  if (fd_ < 0) return std::make_error_code(std::errc::bad_file_descriptor);
  return writeAll(fd_, bytes);
}

bool CReplacementFile::seek(std::int64_t offset, int whence) noexcept {
  return seekIn(fd_, offset, whence);
}

std::int64_t CReplacementFile::tell() const noexcept { return offsetIn(fd_); }

std::error_code CReplacementFile::commit() {
  if (fd_ < 0) return std::make_error_code(std::errc::bad_file_descriptor);
  struct stat st{};
  // mkostemp makes the file with mode 0600, so the final mode is set explicitly. It is read now,
  // not at open, so a change made to the target meanwhile is kept.
  const mode_t mode = ::stat(target_.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
  std::error_code error;
  if (::fchmod(fd_, mode) != 0) error = lastError();
  // The content must reach the disk before the rename; otherwise a crash could leave the target's
  // name on incomplete content.
  if (!error && ::fsync(fd_) != 0) error = lastError();
  if (::close(fd_) != 0 && !error) error = lastError();
  // From here on abandon does nothing, so the destructor neither closes this number again nor
  // unlinks the temporary path.
  fd_ = -1;
  if (!error && ::rename(temporary_.c_str(), target_.c_str()) != 0) error = lastError();
  if (error) {
    ::unlink(temporary_.c_str());
    return error;
  }
  std::string folder;
  std::string name;
  splitFolderAndName(target_, folder, name);
  syncFolder(folder);
  return {};
}

void CReplacementFile::abandon() noexcept {
  // A negative fd_ marks a closed file, which lets open and the destructor call this at any time,
  // also after a commit.
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ::unlink(temporary_.c_str());
}

CUpdateFile::~CUpdateFile() { close(); }

std::error_code CUpdateFile::open(const std::string& hostPath) {
  close();
  std::error_code error;
  // Without O_TRUNC the old bytes stay, and the offset starts at 0, so appending needs a seek to
  // the end first.
  const int fd = openRegularDescriptor(hostPath, O_RDWR | O_CREAT, error);
  if (fd < 0) return error;
  fd_ = fd;
  return {};
}

std::error_code CUpdateFile::write(std::string_view bytes) {
  if (fd_ < 0) return std::make_error_code(std::errc::bad_file_descriptor);
  return writeAll(fd_, bytes);
}

bool CUpdateFile::seek(std::int64_t offset, int whence) noexcept {
  return seekIn(fd_, offset, whence);
}

std::int64_t CUpdateFile::tell() const noexcept { return offsetIn(fd_); }

void CUpdateFile::close() noexcept {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

std::string keptCopyName(std::string_view path, unsigned number) {
  std::string name(path);
  name += ".bad";
  if (number > 1) name += "." + std::to_string(number);
  return name;
}

void setWriteLimit(std::optional<std::uint64_t> bytes) noexcept {
  // The cap keeps a huge limit from turning negative, which would mean no limit. A new value
  // replaces what was left of the old one; with 0 the next write that has bytes fails.
  gWriteBudget.store(bytes ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                 *bytes, static_cast<std::uint64_t>(INT64_MAX)))
                           : -1);
}

}  // namespace osl
