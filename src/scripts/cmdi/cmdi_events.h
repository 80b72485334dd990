// The events of the command-script package: how a command is started on its
// session's thread, how its time-out is armed and taken back, how its
// outcome reaches the waiting callback, the requests an executer takes
// from other threads, and the grant of a command lock.
//
// Ownership: the pooled events are made with `new` by the poster and deleted
// by the runtime once dispatched, which gives the block back to its pool
// (capacities: core/mmu/pool_capacities.h). The events that every command
// (or lock item) sends to itself are not pooled: a script may start any
// number of commands at once, and a pool of its own would run dry under a
// wide script, or under an archive of many scripts. Each command's runner
// owns one start, one time-out request and one time-out cancel and sends
// them again and again, none twice at a time; a lock item owns its grant
// and an executer its end the same way; each callback's notifier owns one
// event of each outcome (oxf::OMKeptEvent).
//
// The time-out request carries the number of the execution it belongs to,
// so that one left in the queue by an execution that has ended cannot act
// on the next execution of the same command.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "core/mmu/pooled.h"
#include "platform/oxf/om_event.h"

namespace CMDI {

inline constexpr oxf::OMEventId evCMDIDoExecute_id = 7201;
inline constexpr oxf::OMEventId evCMDINotifySuccessful_id = 7202;
inline constexpr oxf::OMEventId evCMDINotifyFailed_id = 7203;
inline constexpr oxf::OMEventId evCMDIWaitForTimeout_id = 7204;
inline constexpr oxf::OMEventId evCMDICancelTimeout_id = 7205;
inline constexpr oxf::OMEventId evCMDITerminate_id = 7206;
inline constexpr oxf::OMEventId evCMDISetSessionVariable_id = 7207;
inline constexpr oxf::OMEventId evCMDILock_id = 7208;

// Run the command's work now (its runner, on the session's thread), for
// the execution in progress when it arrives.
class evCMDIDoExecute final : public oxf::OMEvent {
 public:
  evCMDIDoExecute() noexcept : OMEvent(evCMDIDoExecute_id) {}
};

// The command ended successfully (owned by its notifier).
class evCMDINotifySuccessful final : public oxf::OMEvent {
 public:
  evCMDINotifySuccessful() noexcept : OMEvent(evCMDINotifySuccessful_id) {
    setDeleteAfterConsume(false);
  }
};

// The command ended as failed (owned by its notifier).
class evCMDINotifyFailed final : public oxf::OMEvent {
 public:
  evCMDINotifyFailed() noexcept : OMEvent(evCMDINotifyFailed_id) { setDeleteAfterConsume(false); }
};

// Arm the command's time-out. Its values are set by the runner's thread
// only, before each send.
class evCMDIWaitForTimeout final : public oxf::OMEvent {
 public:
  evCMDIWaitForTimeout() noexcept : OMEvent(evCMDIWaitForTimeout_id) {}
  void set(std::int32_t timeoutMs, std::uint32_t execution) noexcept {
    timeoutMs_ = timeoutMs;
    execution_ = execution;
  }
  std::int32_t getTimeoutMs() const noexcept { return timeoutMs_; }
  std::uint32_t getExecution() const noexcept { return execution_; }

 private:
  std::int32_t timeoutMs_ = 0;
  std::uint32_t execution_ = 0;
};

// Take the armed time-out back.
class evCMDICancelTimeout final : public oxf::OMEvent {
 public:
  evCMDICancelTimeout() noexcept : OMEvent(evCMDICancelTimeout_id) {}
};

// End the executer; it is deleted on its own thread.
class evCMDITerminate final : public oxf::OMEvent {
 public:
  evCMDITerminate() noexcept : OMEvent(evCMDITerminate_id) {}
};

// Set a session variable of the executer's running script from outside it.
class evCMDISetSessionVariable final
    : public oxf::OMEvent,
      public MMU::CPooled<evCMDISetSessionVariable, "evCMDISetSessionVariable"> {
 public:
  evCMDISetSessionVariable(std::string name, double value)
      : OMEvent(evCMDISetSessionVariable_id), name_(std::move(name)), value_(value) {}
  const std::string& getName() const noexcept { return name_; }
  double getValue() const noexcept { return value_; }

 private:
  std::string name_;
  double value_;
};

// The waiting lock command now holds its lock (its lock item, on the
// session's thread).
class evCMDILock final : public oxf::OMEvent {
 public:
  evCMDILock() noexcept : OMEvent(evCMDILock_id) {}
};

}  // namespace CMDI
