// The OS service layer as every package sees it: time stamps and time values,
// interlocked 32-bit counters, locked 16-bit counters, 16-bit rings, and the
// installed OS service manager.
//
// Service hooks. The services are plain functions reached through process-wide
// hooks; the wrappers below are the only way packages call them. The
// constructor of an `IOSServiceMGR` implementation installs the hooks it is
// given; they stay installed after the manager is gone. A wrapper whose hook
// is missing is an assertion failure.
//
// Memory services from the first instruction to the last. The counters and
// rings carry every pool and every reference count of the process, and pools
// are built and used by statics of other translation units, before `main`
// installs the OS service manager and after it is torn down. So the hooks of
// the 16-bit counters, the rings and the interlocked counters start out
// installed (constant-initialised). The time hooks come with the manager.
//
// Locked 16-bit counters. Every reference count of the process changes
// through them, many times per stitch, so the default hooks change the count
// with one atomic read-modify-write: no two changes of a count are ever lost
// or seen half done, as under a process-wide lock, without the lock's two
// atomic operations and its waiting.
//
// Rings take no lock of their own: their owner holds its lock around each
// push and pop. Every fixed pool guards its ring with a lock of its own, so
// that pools used by different threads at the same moment do not wait for
// each other (see core/mmu/untyped_mem_pool.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/os/word_lock.h"
#include "platform/oxf/held_locks.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/os_mutex.h"
#include "system/tcsi/assertion.h"

namespace OSSI {

// A reading of the high-resolution counter, in counter ticks.
using TTimeStamp = std::int64_t;

// A time as microseconds (0 … 999,999) and seconds; a point in time since the
// counter started, or the signed difference of two (both parts then carry the
// sign of the difference).
struct timeValue {
  std::int32_t usec = 0;
  std::int32_t sec = 0;
};

// Hook signatures, in installation order.
using TGetTimeStampHook = int (*)(TTimeStamp& stamp);
using TGetTimeStampDiffHook = std::int32_t (*)(TTimeStamp from, TTimeStamp to);
using TSubtractTimeHook = void (*)(const timeValue& from, const timeValue& to, timeValue& result);
using TGetTimeHook = timeValue& (*)(timeValue& now);
using TRingPushHook = bool (*)(std::uint16_t* values, std::uint16_t& writeIndex,
                               std::uint16_t& readIndex, std::uint16_t value, std::uint16_t size);
using TRingPopHook = std::int16_t (*)(std::uint16_t* values, std::uint16_t& readIndex,
                                      std::uint16_t& writeIndex, std::uint16_t size);
using TInterlockedHook = std::int32_t (*)(std::int32_t& counter);
using TLocked16Hook = std::int16_t (*)(std::int16_t& counter);
using TLockingSuppressedHook = bool (*)(const void* mutex);

// The functions an implementation hands to the `IOSServiceMGR` constructor.
// A null entry leaves that hook as it is.
struct CServiceHooks {
  TGetTimeStampHook getTimeStamp = nullptr;
  TGetTimeStampDiffHook getTimeStampDiff = nullptr;
  TSubtractTimeHook subtractTime = nullptr;
  TGetTimeHook getTime = nullptr;
  TRingPushHook ringPush = nullptr;
  TRingPopHook ringPop = nullptr;
  TInterlockedHook interlockedIncrement = nullptr;
  TInterlockedHook interlockedDecrement = nullptr;
  TLocked16Hook lockedIncrement16 = nullptr;
  TLocked16Hook lockedDecrement16 = nullptr;
  TLockingSuppressedHook lockingSuppressed = nullptr;
};

namespace detail {
inline constexpr const char* kHookSource = "ossi/defaultconfig/iosservicemgr";

template <class F>
F requireHook(const std::atomic<F>& hook, std::source_location where = std::source_location::current()) {
  F f = hook.load(std::memory_order_acquire);
  TCSI::assertThat(f != nullptr, kHookSource, where);
  return f;
}

extern std::atomic<TGetTimeStampHook> gGetTimeStamp;
extern std::atomic<TGetTimeStampDiffHook> gGetTimeStampDiff;
extern std::atomic<TSubtractTimeHook> gSubtractTime;
extern std::atomic<TGetTimeHook> gGetTime;
extern std::atomic<TRingPushHook> gRingPush;
extern std::atomic<TRingPopHook> gRingPop;
extern std::atomic<TInterlockedHook> gInterlockedIncrement;
extern std::atomic<TInterlockedHook> gInterlockedDecrement;
extern std::atomic<TLocked16Hook> gLockedIncrement16;
extern std::atomic<TLocked16Hook> gLockedDecrement16;
extern std::atomic<TLockingSuppressedHook> gLockingSuppressed;

// The portable counters and rings, shared by the default hooks and by the
// wrappers below. A counter's step is atomic and wraps from the largest value
// to the smallest and back, and so does the value answered. The ring steps
// take indexes below the ring's size.
inline std::int32_t atomicStep(std::int32_t& counter, std::int32_t step) noexcept {
  const std::int32_t before = std::atomic_ref<std::int32_t>(counter).fetch_add(step);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(before) + static_cast<std::uint32_t>(step));
}
inline bool ringPushStep(std::uint16_t* values, std::uint16_t& writeIndex, std::uint16_t readIndex,
                         std::uint16_t value, std::uint16_t size) noexcept {
  values[writeIndex] = value;
  writeIndex = static_cast<std::uint16_t>(writeIndex + 1 == size ? 0 : writeIndex + 1);
  return writeIndex != readIndex;
}
inline std::int16_t ringPopStep(const std::uint16_t* values, std::uint16_t& readIndex, std::uint16_t writeIndex,
                                std::uint16_t size) noexcept {
  if (readIndex == writeIndex) return -1;
  const auto value = static_cast<std::int16_t>(values[readIndex]);
  readIndex = static_cast<std::uint16_t>(readIndex + 1 == size ? 0 : readIndex + 1);
  return value;
}
}  // namespace detail

// A lock for sections that run a few instructions and take nothing else,
// such as a pool's ring step: one word, not re-entrant. Taking and giving it
// back is one atomic operation each, with nothing else around it while
// nobody waits: such a lock is taken on every allocation and free of the
// process, and often on another processor than the one that took it last.
// A thread that finds it taken tries again for a moment on the processor
// before it has the OS put it to sleep, since sleeping and being woken cost a
// system call on each side, far more than the section it waits for; only a
// release that finds a sleeper makes the wake-up call.
class CShortLock {
 public:
  constexpr CShortLock() noexcept = default;
  CShortLock(const CShortLock&) = delete;
  CShortLock& operator=(const CShortLock&) = delete;

  void lock() noexcept {
    word_.lock(kTries);
    oxf::internal::heldLocks().taken(this, __builtin_return_address(0), "CShortLock");
  }
  bool tryLock() noexcept {
    if (!word_.tryLock()) return false;
    oxf::internal::heldLocks().taken(this, __builtin_return_address(0), "CShortLock");
    return true;
  }
  void unlock() noexcept {
    oxf::internal::heldLocks().released(this);
    word_.unlock();
  }

 private:
  // Tries before a thread sleeps on a short lock, a few microseconds: enough
  // to outlast a section that another processor is running.
  static constexpr int kTries = 100;

  osl::CWordLock word_;
};

// Holds a short lock for a scope.
class CShortLockGuard {
 public:
  explicit CShortLockGuard(CShortLock& lock) noexcept : lock_(lock) { lock_.lock(); }
  ~CShortLockGuard() { lock_.unlock(); }
  CShortLockGuard(const CShortLockGuard&) = delete;
  CShortLockGuard& operator=(const CShortLockGuard&) = delete;

 private:
  CShortLock& lock_;
};

// The portable memory services that the hooks start out with: rings (guarded
// by their owner), 16-bit and 32-bit counters as atomic operations. A ring push answers false when the ring has just filled
// up (write index caught up with the read index, so it now looks empty); a
// pop of an empty ring answers -1. An index at or above the size is an
// assertion failure.
bool defaultRingPush(std::uint16_t* values, std::uint16_t& writeIndex, std::uint16_t& readIndex,
                     std::uint16_t value, std::uint16_t size);
std::int16_t defaultRingPop(std::uint16_t* values, std::uint16_t& readIndex,
                            std::uint16_t& writeIndex, std::uint16_t size);
std::int32_t defaultInterlockedIncrement(std::int32_t& counter);
std::int32_t defaultInterlockedDecrement(std::int32_t& counter);
std::int16_t defaultLockedIncrement16(std::int16_t& counter);
std::int16_t defaultLockedDecrement16(std::int16_t& counter);

// Called by the installed manager's abort and notify slots. An abort
// handler is told where the fault happened and what names that place, as
// the OS layer knows them: a code address and the faulting thread's name, or
// a source line and the source's path.
using TAbortHandler = void (*)(std::uint32_t where, const char* what);
using TNotifyHandler = void (*)();

// The OS service manager: memory usage, OS version, thread naming and two
// handler slots. One instance per process, installed by the program entry.
class IOSServiceMGR {
 public:
  virtual ~IOSServiceMGR();
  IOSServiceMGR(const IOSServiceMGR&) = delete;
  IOSServiceMGR& operator=(const IOSServiceMGR&) = delete;

  virtual std::string getName() const = 0;
  // Leaves both unchanged unless the implementation knows better.
  virtual void getMemoryUsage(std::uint32_t& limit, std::uint32_t& usage) const;
  virtual std::string getOSVersion() const = 0;
  // Handler slots for faults the OS itself detects. By default a handler
  // is accepted and never called (this host reports no such faults); none
  // empties the slot.
  virtual void setAbortHandler(TAbortHandler handler);
  virtual void setNotifyHandler(TNotifyHandler handler);
  virtual void setThreadName(std::uint32_t osThreadId, const char* name) = 0;

  // Asserts on a null manager and on a second installation.
  static void install(IOSServiceMGR* manager);
  // Asserts when none is installed.
  static IOSServiceMGR* instance();
  // Deletes the installed manager, if any.
  static void uninstall();

  // Change a 16-bit counter by one atomically; answer the new value.
  // Counters are signed and wrap.
  static std::int16_t lockedIncrement16(std::int16_t& counter) {
    return detail::requireHook(detail::gLockedIncrement16)(counter);
  }
  static std::int16_t lockedDecrement16(std::int16_t& counter) {
    return detail::requireHook(detail::gLockedDecrement16)(counter);
  }
  static std::int16_t lockedIncrement16(std::int16_t* counter);
  static std::int16_t lockedDecrement16(std::int16_t* counter);

 protected:
  // Installs the given hooks.
  explicit IOSServiceMGR(const CServiceHooks& hooks);
};

// Stores the current high-resolution counter; nonzero on success.
inline int ossGetTimeStamp(TTimeStamp& stamp) {
  return detail::requireHook(detail::gGetTimeStamp)(stamp);
}
// Microseconds from the first stamp to the second, as a signed 32-bit value.
inline std::int32_t ossGetTimeStampDiff(TTimeStamp from, TTimeStamp to) {
  return detail::requireHook(detail::gGetTimeStampDiff)(from, to);
}
// The current time value.
inline timeValue& ossGetTime(timeValue& now) { return detail::requireHook(detail::gGetTime)(now); }
// result := to − from.
inline void ossSubtractTime(const timeValue& from, const timeValue& to, timeValue& result) {
  detail::requireHook(detail::gSubtractTime)(from, to, result);
}
// The counters and rings run on every message, event and pool step of the
// process: while the hook is the portable default its work is done here,
// inline, instead of through the call; another hook is called as installed.
// An index outside the ring still goes to the hook, which asserts.
inline std::int32_t ossInterlockedIncrement(std::int32_t& counter) {
  if (detail::gInterlockedIncrement.load(std::memory_order_acquire) == &defaultInterlockedIncrement) {
    return detail::atomicStep(counter, 1);
  }
  return detail::requireHook(detail::gInterlockedIncrement)(counter);
}
inline std::int32_t ossInterlockedDecrement(std::int32_t& counter) {
  if (detail::gInterlockedDecrement.load(std::memory_order_acquire) == &defaultInterlockedDecrement) {
    return detail::atomicStep(counter, -1);
  }
  return detail::requireHook(detail::gInterlockedDecrement)(counter);
}
inline bool ossRingBufferPush(std::uint16_t* values, std::uint16_t& writeIndex,
                              std::uint16_t& readIndex, std::uint16_t value, std::uint16_t size) {
  if (detail::gRingPush.load(std::memory_order_acquire) == &defaultRingPush && values != nullptr &&
      writeIndex < size) {
    return detail::ringPushStep(values, writeIndex, readIndex, value, size);
  }
  return detail::requireHook(detail::gRingPush)(values, writeIndex, readIndex, value, size);
}
inline std::int16_t ossRingBufferPop(std::uint16_t* values, std::uint16_t& readIndex,
                                     std::uint16_t& writeIndex, std::uint16_t size) {
  if (detail::gRingPop.load(std::memory_order_acquire) == &defaultRingPop && values != nullptr &&
      readIndex < size) {
    return detail::ringPopStep(values, readIndex, writeIndex, size);
  }
  return detail::requireHook(detail::gRingPop)(values, readIndex, writeIndex, size);
}
// The lock-suppression hook's answer for this mutex; false without a hook.
inline bool isLockingSuppressed(const void* mutex) {
  const TLockingSuppressedHook hook = detail::gLockingSuppressed.load(std::memory_order_acquire);
  return hook != nullptr && hook(mutex);
}

// The framework thread a reactive object runs on, and moving it to another:
// its events are then queued and dispatched there. Move an object only
// before its behaviour starts (see platform/oxf/om_reactive.h).
inline oxf::OMThread* getReactiveThread(const oxf::OMReactive& reactive) noexcept {
  return reactive.getReactiveThread();
}
inline void setReactiveThread(oxf::OMReactive& reactive, oxf::OMThread* thread) noexcept {
  reactive.setReactiveThread(thread);
}

}  // namespace OSSI
