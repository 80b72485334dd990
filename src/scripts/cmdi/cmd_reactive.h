// The statecharts of the command-script package (a command's runner, a
// callback's notifier, the executer) post to themselves through `post`,
// which never loses an event.
//
// A framework thread's event queue has a fixed size and refuses a post when
// it is full; a script that starts many commands at once (a wide tree of
// parallel branches) can fill it. A refused event waits in this object
// instead, and a time-out of 0 ms, which the runtime tries to queue again on
// every tick until it goes in, hands it and every event deferred behind it
// to the object in the order they were posted. While events wait, later
// posts wait behind them, so the object sees its own events in posting
// order. Events still waiting when the object goes are deleted with it
// (kept events only once their owner lets them go); a kept event whose
// owner let it go while it waited is not delivered.
//
// Threads: `post` may be called from any thread; the deferred events are
// delivered on the object's own thread. An event that ends the object (the
// executer's end) may delete it as soon as it is queued, so `post` touches
// nothing of the object after a send that went through.
#pragma once

#include <deque>
#include <mutex>

#include "platform/oxf/om_reactive.h"

namespace CMDI {

class ACmdReactive : public oxf::OMReactive {
 public:
  explicit ACmdReactive(oxf::OMThread* thread) noexcept : oxf::OMReactive(thread) {}
  ~ACmdReactive() override;

  // Queues the event (made with `new`, or owned by this object when its
  // delete-after-consume flag is clear) for this object's thread.
  void post(oxf::OMEvent* ev);

  // The deferred events when their time-out comes, else the states.
  oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override;

  // Events waiting for room in the queue (for tests).
  std::size_t getDeferredCount();

 private:
  std::mutex m_;
  std::deque<oxf::OMEvent*> deferred_;
  oxf::OMTimeoutHandle retry_;
};

}  // namespace CMDI
