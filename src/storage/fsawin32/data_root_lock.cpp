#include "storage/fsawin32/data_root_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string>
#include <utility>

namespace FSAWin32 {
namespace {

// The id written by the holder, or 0 when the file holds none (yet).
std::int32_t readHolder(int fd) {
  char text[32];
  const ssize_t n = ::pread(fd, text, sizeof(text), 0);
  if (n <= 0) return 0;
  std::int32_t pid = 0;
  const auto [end, error] = std::from_chars(text, text + n, pid);
  return error == std::errc() && end != text && pid > 0 ? pid : 0;
}

}  // namespace

CDataRootLock CDataRootLock::take(const std::string& folder) {
  CDataRootLock lock;
  const std::string path = folder + "/" + kDataRootLockFileName;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return lock;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      lock.inUse_ = true;
      lock.holder_ = readHolder(fd);
    }
    ::close(fd);
    return lock;
  }
  // Ours: the next one to come finds who has it.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) != 0 ||
      ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
    // The hold counts all the same; only the report of a second process
    // misses the id.
  }
  lock.fd_ = fd;
  return lock;
}

CDataRootLock::CDataRootLock(CDataRootLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), inUse_(other.inUse_), holder_(other.holder_) {}

CDataRootLock& CDataRootLock::operator=(CDataRootLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = std::exchange(other.fd_, -1);
    inUse_ = other.inUse_;
    holder_ = other.holder_;
  }
  return *this;
}

CDataRootLock::~CDataRootLock() { release(); }

void CDataRootLock::release() noexcept {
  // Closing the only descriptor of the lock file lets the lock go.
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

}  // namespace FSAWin32
