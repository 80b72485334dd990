// A process's hold on its data root, so that two emulators never work in the
// same folder: an advisory lock on the file "vyx.lock" in the data root,
// kept for as long as the lock object lives, with the holder's process id in
// the file for whoever finds the root taken.
//
// Taking the lock makes the lock file when it is missing and changes nothing
// in the folder when another process holds it (the holder's id is only read).
// A folder in which the lock file cannot be made or locked (not writable, a
// file system without locks) gives no hold and no holder. The lock goes with
// the process whatever way it ends.
#pragma once

#include <cstdint>
#include <string>

namespace FSAWin32 {

inline constexpr const char* kDataRootLockFileName = "vyx.lock";

class CDataRootLock {
 public:
  // Holds nothing.
  CDataRootLock() noexcept = default;
  // Takes the lock of the folder unless another process holds it.
  static CDataRootLock take(const std::string& folder);

  CDataRootLock(CDataRootLock&& other) noexcept;
  CDataRootLock& operator=(CDataRootLock&& other) noexcept;
  CDataRootLock(const CDataRootLock&) = delete;
  CDataRootLock& operator=(const CDataRootLock&) = delete;
  // Lets go of the lock.
  ~CDataRootLock();

  bool isHeld() const noexcept { return fd_ >= 0; }
  // Another process holds the folder.
  bool isInUse() const noexcept { return inUse_; }
  // That process's id as its lock file gives it; 0 when it cannot be read.
  std::int32_t getHolder() const noexcept { return holder_; }

 private:
  void release() noexcept;

  int fd_ = -1;
  bool inUse_ = false;
  std::int32_t holder_ = 0;
};

}  // namespace FSAWin32
