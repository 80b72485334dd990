#include "platform/os/os_thread.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>

namespace osl {
namespace {
constinit thread_local std::uint32_t tActingId = 0;
constinit thread_local const std::string* tActingName = nullptr;
}  // namespace

std::uint32_t currentOsThreadId() noexcept {
  if (tActingId != 0) return tActingId;
  return static_cast<std::uint32_t>(::syscall(SYS_gettid));
}

void actAsThread(std::uint32_t id, const std::string* name) noexcept {
  tActingId = id;
  tActingName = name;
}

void setCurrentThreadName(const std::string& name) noexcept {
  // A thread of the runtime that runs on another's OS thread keeps its name
  // with the runtime; the OS thread keeps its own.
  if (tActingId != 0) return;
  char buf[16] = {};
  name.copy(buf, sizeof(buf) - 1);
  ::pthread_setname_np(::pthread_self(), buf);
}

std::string currentThreadName() {
  if (tActingName != nullptr) return tActingName->substr(0, 15);
  std::array<char, 32> buf{};
  if (::pthread_getname_np(::pthread_self(), buf.data(), buf.size()) != 0) return {};
  return std::string(buf.data());
}

int niceForPriority(int level) noexcept {
  if (level >= eThreadPriorityHighest) return -10;
  if (level == eThreadPriorityAboveNormal) return -5;
  if (level == eThreadPriorityNormal) return 0;
  if (level == eThreadPriorityBelowNormal) return 5;
  if (level >= eThreadPriorityLowest) return 10;
  return 19;
}

bool applyThreadPriority(std::uint32_t osThreadId, int level) noexcept {
  const int nice = niceForPriority(level);
  if (::setpriority(PRIO_PROCESS, static_cast<id_t>(osThreadId), nice) == 0) return true;
  if (nice < 0) ::setpriority(PRIO_PROCESS, static_cast<id_t>(osThreadId), 0);
  return false;
}

}  // namespace osl
