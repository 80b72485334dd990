// Reactive objects: statecharts that take events one at a time, to
// completion, on the framework thread they are bound to.
//
// Rules:
// - A reactive is bound to a thread at construction (none: the main thread);
//   `setReactiveThread` may move it before its behaviour starts.
// - `startBehavior` enters the default states and runs the completion
//   transitions, on the calling thread: call it before anything else is sent
//   to the object, or on its own thread. Events that the start itself sends
//   to the object (an entry action posting to its own object) wait on the
//   object's thread until the start is over, so the start may run on
//   another thread; it must not wait for the object's thread to take them.
// - `send` queues an event for the object's thread and answers whether the
//   queue took it. When it answers false the event still belongs to the
//   caller, who deletes it (or asserts); when it answers true the runtime
//   owns it and deletes it after dispatch, taken or not.
// - `takeTrigger` is a triggered operation: the event lives on the caller's
//   stack and the object takes it at once, in the caller's call and on the
//   caller's thread (which must be the object's own). It nests: an action may
//   trigger an event on its own object; that event is taken by the states
//   active at that moment. Only a state change of the object is refused
//   while it is in the middle of another one (reported on stderr).
// - Events go first to the innermost active state, then outwards to the
//   root, which drops what nobody took. `handleEvent` is the entry point; a
//   reactive without states overrides it and handles events itself.
// - `transition(target, action)` is the one helper for state changes: it
//   exits from the innermost active state up to the smallest composite that
//   contains both the state whose reaction runs and the target (a transition
//   to the source itself, to one of its sub-states or to one of its enclosing
//   states leaves and enters that state again), runs the action, then enters
//   from the outside in down to the target and on through default
//   transitions. An internal transition just does its work and answers
//   eEventConsumed without calling it.
// - Time-outs: `scheduleTimeout(ms, state)` answers a handle; the time-out
//   arrives as an OMTimeout event on the object's thread (see virtual_clock.h
//   for the tick it fires on). One scheduled by a state is taken only by that
//   state, and is cancelled when the state is left. `cancelTimeout` takes a
//   time-out back; a cancelled time-out is never delivered. The hook
//   `onTimeoutCancelled` runs (on the thread that cancels or leaves the
//   state, normally the object's own) for every time-out
//   thrown away undelivered (cancelled, or dropped because the state that
//   scheduled it is no longer active), but not for those of an object being
//   destroyed.
// - The behaviour ends when a final state directly under the root is
//   entered, or on `endBehavior` (from the object's own thread). Ending exits
//   the active states and cancels every time-out. From then on events are
//   dropped. With `setDeleteAfterEnd(true)` the framework then deletes the
//   object on its thread (it must have been made with `new`); otherwise the
//   owner does.
// - `isIn` and `getActiveStateName` may be asked from any thread.
// - Destroying a reactive cancels its time-outs; events still queued for it
//   are thrown away (deleted) when they come out of the queue, without
//   reaching it. It may be destroyed on any thread: its destructor here
//   first waits until a delivery to it that another thread has under way
//   has ended, and from then on nothing more reaches it, so its memory
//   outlives every delivery. The destructors of the derived classes run
//   before that: a class whose objects may be destroyed on another thread
//   than theirs, while events for them are on their way, calls
//   `stopDeliveries` first in its destructor, so that what its deliveries
//   use stays whole until they are over.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/oxf/internal/reactive_registry.h"
#include "platform/oxf/om_event.h"
#include "platform/oxf/om_state.h"
#include "platform/oxf/om_timeout.h"

namespace oxf {

class OMThread;
namespace internal {
class TimeoutTable;
}

class OMReactive {
 public:
  explicit OMReactive(OMThread* thread = nullptr) noexcept;
  virtual ~OMReactive();
  OMReactive(const OMReactive&) = delete;
  OMReactive& operator=(const OMReactive&) = delete;

  OMThread* getReactiveThread() const noexcept { return thread_; }
  // Binds the object to another thread (null: the main thread), before start.
  void setReactiveThread(OMThread* thread) noexcept;

  virtual bool startBehavior();
  bool isBehaviorStarted() const noexcept { return started_; }
  bool isBehaviorEnded() const noexcept { return ended_; }
  void endBehavior();
  void setDeleteAfterEnd(bool d) noexcept { deleteAfterEnd_ = d; }
  bool getDeleteAfterEnd() const noexcept { return deleteAfterEnd_; }

  bool send(OMEvent* ev) noexcept;
  TakeEventStatus takeTrigger(OMEvent& ev);

  // The entry point of every event; by default the state machine.
  virtual TakeEventStatus handleEvent(OMEvent& ev);
  // The event being dispatched (null outside a dispatch).
  OMEvent* getCurrentEvent() const noexcept { return currentEvent_; }
  // Whether a queued event is an ordinary one for a live reactive that is
  // at this moment inside the dispatch of another queued event (to be asked
  // on that reactive's thread only).
  static bool isForDispatchingReactive(const OMEvent& ev) noexcept;
  // Throws away a queued event that will not be dispatched.
  static void discardQueued(OMEvent* ev) noexcept { disposeEvent(ev); }

  OMTimeoutHandle scheduleTimeout(std::uint32_t ms, const OMState* state = nullptr);
  // Takes the time-out back (when still outstanding, the hook runs) and
  // clears the handle.
  void cancelTimeout(OMTimeoutHandle& h);
  // Whether `ev` is the time-out named by `h`.
  static bool isTimeout(const OMEvent& ev, OMTimeoutHandle h) noexcept;
  // Called for every time-out thrown away undelivered; answers whether the
  // object recognised it as one it keeps (the runtime ignores the answer).
  virtual bool onTimeoutCancelled(OMTimeoutHandle h);

  bool isIn(const OMState& s) const noexcept { return &s.owner_ == this && s.isActive(); }
  // The name of the active state directly under the root ("" when none).
  const char* getActiveStateName() const noexcept;
  OMComponentState* getRootState() const noexcept { return root_; }

  TakeEventStatus transition(OMState& target) { return transition(target, [] {}); }
  template <class Action>
  TakeEventStatus transition(OMState& target, Action&& action) {
    OMOrState* domain = exitTowards(target);
    if (domain == nullptr) return eEventNotConsumed;
    action();
    return enterFrom(*domain, target);
  }

 protected:
  // Nothing reaches the object from now on; answers once a delivery to it
  // that another thread has under way has ended (see the rules above). On
  // the object's own thread, inside a delivery to it, it does not wait.
  void stopDeliveries() noexcept;

 private:
  friend class OMState;
  friend class OMOrState;
  friend class OMComponentState;
  friend class OMThread;
  friend class internal::TimeoutTable;

  // Addresses `ev` to this object.
  void stamp(OMEvent& ev) const noexcept;
  // Runs one event through handleEvent with the book-keeping around it.
  TakeEventStatus dispatch(OMEvent& ev);
  TakeEventStatus dispatchToStates(OMEvent& ev);
  void runCompletions();
  // A queued event came out of its thread's queue.
  static void takeQueued(OMEvent* ev);
  static void takeRuntimeEvent(OMEvent* ev);
  void waitUntilStarted() const noexcept;
  void deliverQueued(OMEvent& ev);
  void deliverQueuedTimeout(OMTimeout& t);
  // Throws away an event that will not be delivered.
  static void disposeEvent(OMEvent* ev) noexcept;

  OMOrState* exitTowards(OMState& target);
  TakeEventStatus enterFrom(OMOrState& domain, OMState& target);
  void enterState(OMState& s);
  void exitState(OMState& s);
  void enterDefaults();
  void cancelTimeoutsOf(const OMState* s, bool all);
  void finishEnd();

  OMThread* thread_;
  const internal::ReactiveTicket ticket_;
  OMComponentState* root_ = nullptr;
  OMState* leaf_ = nullptr;
  OMState* source_ = nullptr;
  OMEvent* currentEvent_ = nullptr;
  std::atomic<const OMState*> topState_{nullptr};
  // The outstanding time-outs (pending, or posted and not yet taken),
  // changed only under the table's lock; read without it to see that there
  // are none, so that a state change of an object without time-outs leaves
  // the table alone.
  std::atomic<OMTimeout*> timeouts_{nullptr};
  OMEvent endEvent_{OMEndBehaviorEventId};
  bool started_ = false;
  // Set while `startBehavior` runs on a thread that may not be ours; our
  // thread waits for it to clear before it dispatches anything to us.
  std::atomic<bool> starting_{false};
  bool ended_ = false;
  bool deleteAfterEnd_ = false;
  bool inWalk_ = false;
  bool endRequested_ = false;
  bool inQueuedDispatch_ = false;
  bool endEventQueued_ = false;
  bool deliveriesStopped_ = false;
};

}  // namespace oxf
