// Time-outs of the statechart runtime: a reactive schedules one in
// milliseconds and gets it back as an event on its own thread.
//
// A time-out is one entry of a table preallocated at initialisation (sized by
// the timer capacity); nothing is allocated per time-out. When more are
// outstanding than the table holds, it grows by another block of the same
// size and says so once on stderr: a statechart that cannot arm its time-out
// would hang, which is worse than a little memory.
//
// Time-outs due on the same tick are posted in the order they are due, and
// those due at the same instant in the order they were scheduled.
//
// The handle names one scheduling: after the time-out was delivered or
// cancelled its handle is stale, and cancelling a stale or null handle does
// nothing. A time-out that was cancelled is never delivered, even when it is
// already waiting in the queue. See OMReactive for who may take it.
#pragma once

#include <cstdint>

#include "platform/oxf/om_event.h"

namespace oxf {

class OMState;
namespace internal {
class TimeoutTable;
}

class OMTimeoutHandle {
 public:
  constexpr OMTimeoutHandle() noexcept = default;
  bool isNull() const noexcept { return serial_ == 0; }
  explicit operator bool() const noexcept { return serial_ != 0; }
  void reset() noexcept { *this = OMTimeoutHandle(); }
  friend bool operator==(const OMTimeoutHandle&, const OMTimeoutHandle&) = default;

 private:
  friend class internal::TimeoutTable;
  constexpr OMTimeoutHandle(std::uint32_t slot, std::uint32_t serial) noexcept
      : slot_(slot), serial_(serial) {}
  std::uint32_t slot_ = 0;
  std::uint32_t serial_ = 0;
};

// The event a due time-out arrives as (id OMTimeoutEventId).
class OMTimeout final : public OMEvent {
 public:
  OMTimeout() noexcept : OMEvent(OMTimeoutEventId) { setDeleteAfterConsume(false); }

  OMTimeoutHandle getHandle() const noexcept { return handle_; }
  // The state that scheduled it; null when the reactive did.
  const OMState* getState() const noexcept { return state_; }

 private:
  friend class internal::TimeoutTable;
  enum class EStatus : std::uint8_t { eFree, ePending, eQueued, eCancelled, eDelivering };

  OMTimeoutHandle handle_;
  const OMState* state_ = nullptr;
  OMReactive* owner_ = nullptr;
  std::uint64_t dueUs_ = 0;
  std::uint64_t order_ = 0;  // when it was scheduled, among all time-outs
  OMTimeout* nextFree_ = nullptr;
  OMTimeout* ownerPrev_ = nullptr;
  OMTimeout* ownerNext_ = nullptr;
  std::uint32_t activeIndex_ = 0;
  EStatus status_ = EStatus::eFree;
};

}  // namespace oxf
