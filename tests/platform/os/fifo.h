// A FIFO in a test folder for code that must leave FIFOs alone.
//
// With a waiting writer, code that wrongly opens the FIFO for reading gets
// past its open and reads an empty stream instead of hanging the test; code
// that leaves it alone never meets the writer, which the destructor lets go
// by opening the read end itself without blocking. (Code that may replace the
// FIFO must be tested without the writer: it would wait on the old FIFO.)
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace osl_test {

class CFifo {
 public:
  enum EWriter { eNoWriter, eWaitingWriter };

  CFifo(std::string path, EWriter writer) : path_(std::move(path)) {
    if (::mkfifo(path_.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo " << path_ << " failed";
    if (writer == eNoWriter) return;
    writer_ = std::thread([this] {
      const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd >= 0) ::close(fd);
    });
  }
  ~CFifo() {
    if (!writer_.joinable()) return;
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    writer_.join();
    if (fd >= 0) ::close(fd);
  }
  CFifo(const CFifo&) = delete;
  CFifo& operator=(const CFifo&) = delete;

  const std::string& path() const { return path_; }
  bool isStillAFifo() const {
    struct stat st{};
    return ::lstat(path_.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
  }

 private:
  std::string path_;
  std::thread writer_;
};

}  // namespace osl_test
