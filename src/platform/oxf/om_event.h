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
// keeps it alive. Such a kept event may sit in queues several times over;
// the runtime counts how often. Its owner lets it go with `releaseKept`
// (`OMKeptEvent` does that for it): an event in no queue is deleted at once,
// one still queued is deleted by the runtime when it comes out of its last
// queue, without reaching anybody. So an owner may go while its event waits.
//
// Ids from 0xFFF0 up belong to the runtime (time-outs, end of thread).
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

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

  bool getDeleteAfterConsume() const noexcept {
    return (state_.load(std::memory_order_acquire) & kKept) == 0;
  }
  void setDeleteAfterConsume(bool d) noexcept {
    if (d) {
      state_.fetch_and(static_cast<std::uint16_t>(~kKept), std::memory_order_acq_rel);
    } else {
      state_.fetch_or(kKept, std::memory_order_acq_rel);
    }
  }

  // Whether the event sits in a queue (or waits in an object that defers
  // events) now. Any thread; for kept events only.
  bool isQueued() const noexcept { return (state_.load(std::memory_order_acquire) & kHeldMask) != 0; }
  // The owner of a kept event lets it go (see above); null is ignored.
  static void releaseKept(OMEvent* ev) noexcept;

  // For an object that holds events back for a while outside the runtime's
  // queues (one that defers its posts, say), as the queues do: a kept event
  // held is not deleted by its owner's release meanwhile. The holder asks
  // `isReleased` before it delivers the event (an event let go is not
  // delivered) and calls `leaveHold` once it is done with it, which deletes
  // an event that is not kept, and a kept one whose owner let it go when no
  // queue or holder has it any more; a kept event still owned stays.
  void enterHold() noexcept;
  void leaveHold() noexcept;
  // Whether the owner of a kept event has let it go.
  bool isReleased() const noexcept { return (state_.load(std::memory_order_acquire) & kReleased) != 0; }

  // The reactive the event was sent to (set by the send; it may be gone
  // by the time the event comes out of the queue).
  OMReactive* getDestination() const noexcept { return destination_; }

 private:
  friend class OMReactive;
  friend class internal::TimeoutTable;

  // Counts one holder less (none below 0); answers the word before.
  std::uint16_t dropHold() noexcept;

  // The bits of `state_`: kept (delete-after-consume clear), let go by its
  // owner, and below them how many queues or holders have it now.
  static constexpr std::uint16_t kKept = 0x8000;
  static constexpr std::uint16_t kReleased = 0x4000;
  static constexpr std::uint16_t kHeldMask = 0x3FFF;

  OMReactive* destination_ = nullptr;
  const internal::ReactiveEntry* aliveEntry_ = nullptr;  // of the destination
  std::uint32_t aliveGeneration_ = 0;
  OMEventId id_;
  std::atomic<std::uint16_t> state_{0};
};

// Inline: every post and every dispatch passes here.
inline void OMEvent::enterHold() noexcept { state_.fetch_add(1, std::memory_order_acq_rel); }

inline std::uint16_t OMEvent::dropHold() noexcept {
  std::uint16_t word = state_.load(std::memory_order_acquire);
  // An event that never entered (a runtime event, or one queued past
  // `OMReactive::send`) has nothing to drop.
  while ((word & kHeldMask) != 0 &&
         !state_.compare_exchange_weak(word, static_cast<std::uint16_t>(word - 1),
                                       std::memory_order_acq_rel, std::memory_order_acquire)) {
  }
  return word;
}

inline void OMEvent::leaveHold() noexcept {
  // Decided on the one word read by the drop: once it is dropped, an owner
  // that lets go on another thread may delete a kept event at any moment.
  const std::uint16_t before = dropHold();
  if ((before & kKept) == 0) {
    delete this;
  } else if ((before & kReleased) != 0 && (before & kHeldMask) <= 1) {
    delete this;
  }
}

// The owner's handle of one kept event of class T: makes it, keeps it and
// lets it go (`OMEvent::releaseKept`) when the handle goes.
//
// An owner that sends the event only when it is not on its way already (the
// one on its way then stands for the new post too) asks `claimSend` whether
// to send it now, takes the claim back with `cancelSend` when the send was
// refused, and calls `taken` when the event reaches it, whatever its state
// makes of it: from then on it may be sent again. Any thread.
template <class T>
class OMKeptEvent {
 public:
  template <class... A>
  explicit OMKeptEvent(A&&... args) : ev_(new T(std::forward<A>(args)...)) {
    ev_->setDeleteAfterConsume(false);
  }
  ~OMKeptEvent() { OMEvent::releaseKept(ev_); }
  OMKeptEvent(const OMKeptEvent&) = delete;
  OMKeptEvent& operator=(const OMKeptEvent&) = delete;

  T& operator*() const noexcept { return *ev_; }
  T* operator->() const noexcept { return ev_; }
  T* get() const noexcept { return ev_; }

  bool claimSend() noexcept { return !onItsWay_.exchange(true, std::memory_order_acq_rel); }
  void cancelSend() noexcept { onItsWay_.store(false, std::memory_order_release); }
  void taken() noexcept { onItsWay_.store(false, std::memory_order_release); }
  // Whether a claimed send has not reached the owner yet.
  bool isOnItsWay() const noexcept { return onItsWay_.load(std::memory_order_acquire); }

 private:
  T* const ev_;
  std::atomic<bool> onItsWay_{false};
};

}  // namespace oxf
