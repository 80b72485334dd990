// Events of the statechart runtime: what one statechart sends to another.
//
// An event class derives from OMEvent and passes its 16-bit id to the
// constructor; `isTypeOf` answers for that id (a class may widen it). Events
// are made with plain `new` by the sender and deleted with `delete` by the
// runtime once they were dispatched, whether a state took them or not (so a
// destructor that releases something, such as a confirmation token, always
// runs). Because OMEvent has a virtual destructor, `delete` reaches the
// operator delete of the most derived class: an event class that declares its
// own `operator new` / `operator delete` (a pool of its own) is served by
// them on both sides, and the runtime itself allocates nothing per event.
//
// An event that is built once and sent again and again clears its
// delete-after-consume flag; the runtime then never deletes it and its owner
// keeps it alive (and must not send it again while it is still queued).
//
// Ids from 0xFFF0 up belong to the runtime (time-outs, end of thread).
#pragma once

#include <cstdint>

#include "platform/oxf/internal/reactive_registry.h"

namespace oxf {

class OMReactive;
class OMThread;
namespace internal {
class TimeoutTable;
}

using OMEventId = std::uint16_t;

// Ids the runtime keeps for its own events.
inline constexpr OMEventId kFirstRuntimeEventId = 0xFFF0;
inline constexpr OMEventId OMTimeoutEventId = 0xFFFE;
inline constexpr OMEventId OMEndThreadEventId = 0xFFFD;
inline constexpr OMEventId OMEndBehaviorEventId = 0xFFFC;

class OMEvent {
 public:
  explicit OMEvent(OMEventId id) noexcept : id_(id) {}
  virtual ~OMEvent() = default;
  OMEvent(const OMEvent&) = delete;
  OMEvent& operator=(const OMEvent&) = delete;

  OMEventId getId() const noexcept { return id_; }
  // Whether this event is of the given type; by default, of its own id only.
  virtual bool isTypeOf(OMEventId id) const noexcept { return id == id_; }

  bool getDeleteAfterConsume() const noexcept { return deleteAfterConsume_; }
  void setDeleteAfterConsume(bool d) noexcept { deleteAfterConsume_ = d; }

  // The reactive the event was sent to (set by the send; it may be gone
  // by the time the event comes out of the queue).
  OMReactive* getDestination() const noexcept { return destination_; }

 private:
  friend class OMReactive;
  friend class internal::TimeoutTable;

  OMReactive* destination_ = nullptr;
  const internal::ReactiveEntry* aliveEntry_ = nullptr;  // of the destination
  std::uint32_t aliveGeneration_ = 0;
  OMEventId id_;
  bool deleteAfterConsume_ = true;
};

}  // namespace oxf
