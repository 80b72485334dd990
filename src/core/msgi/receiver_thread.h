// The thread side of every channel receiver: on which framework thread its
// callbacks run, the priority that orders it among a channel's receivers,
// and the small automaton that carries each message onto that thread.
//
// Rules:
// - It is a virtual base of every receiver, so the receiving object has one,
//   built by its most derived class on the constructing thread (or for the
//   thread that class names). That thread must be a framework thread the
//   thread manager knows (not the runtime's main thread): it is where the
//   callbacks run.
// - `post` may be called from any thread (inside a channel lock, or on the
//   tick thread for timers); it queues a receive event holding one reference
//   to the message. On the receiver's thread the automaton hands the message
//   to the receiver, one at a time in queue order, and releases it. An event
//   that never reaches the automaton (its thread ended, the receiver went)
//   releases the message when it is deleted.
// - A message carries room for one receive event: its first post on the way
//   to a receiver's thread builds the event there and takes nothing from the
//   event pool; a post while that room is taken (a second receiver, or a
//   message sent again before its first event was done) takes its event from
//   the pool. Most messages have one receiver on another thread, and an
//   event from the pool would be taken on the sending processor and given
//   back on the receiving one. The event in a message keeps its reference
//   until the event is deleted, so the message outlives it.
// - The automaton sits where what a post reads of it and what its own
//   thread writes at every message fall onto different cache lines.
// - A full event queue is not survivable: it is traced on "MSGI" and stops
//   the system; messages are never dropped silently.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <string>

#include "core/mmu/pooled.h"
#include "platform/oxf/om_event.h"
#include "platform/oxf/om_reactive.h"

namespace oxf {
class OMThread;
}

namespace MSGI {

class IMessage;
class IMsgReceiver;

// A message on its way to one receiver's thread. It lives in the message's
// own receive slot when that is free (`make`), else in the class's pool.
class evMSGIReceive final : public oxf::OMEvent,
                            public MMU::CPooled<evMSGIReceive, "evMSGIReceive"> {
 public:
  static constexpr oxf::OMEventId kId = 11001;

  // Takes over one reference to the message; the event comes from the pool.
  evMSGIReceive(IMessage* message, IMsgReceiver* receiver) noexcept
      : oxf::OMEvent(kId), message_(message), receiver_(receiver) {}
  // Releases the message unless it was handed on.
  ~evMSGIReceive() override;

  // The event for one reference to the message: in the message's receive
  // slot, or from the pool while the slot holds another one.
  static evMSGIReceive* make(IMessage& message, IMsgReceiver& receiver);

  using MMU::CPooled<evMSGIReceive, "evMSGIReceive">::operator new;
  // Every deletion comes here: an event in a message's slot gives the slot
  // back and then its reference (which may delete the message and the slot
  // with it); one from the pool goes back to the pool.
  static void operator delete(evMSGIReceive* ev, std::destroying_delete_t) noexcept;

  // Hands the message to its receiver, once; the message is released then,
  // or, for an event in its slot, when the event is deleted.
  void deliver();

 private:
  // In the message's slot.
  evMSGIReceive(IMessage* message, IMsgReceiver* receiver, bool inSlot) noexcept
      : oxf::OMEvent(kId), message_(message), receiver_(receiver), inSlot_(inSlot) {}

  IMessage* message_;
  IMsgReceiver* receiver_;
  bool inSlot_ = false;
  bool delivered_ = false;
};

class IMsgReceiverThread {
 public:
  // The priority before it is looked up.
  static constexpr std::uint32_t kUnknownPriority = 255;

  IMsgReceiverThread();
  // Bound to the given framework thread (not the main thread) instead of the
  // constructing one: for an object that its owner makes for another
  // thread.
  explicit IMsgReceiverThread(oxf::OMThread* thread);
  virtual ~IMsgReceiverThread();
  IMsgReceiverThread(const IMsgReceiverThread&) = delete;
  IMsgReceiverThread& operator=(const IMsgReceiverThread&) = delete;

  // Queues the message for `receiver` on this object's thread.
  void post(IMessage& message, IMsgReceiver& receiver);
  // Lets the callbacks run on another framework thread from now on (events
  // already queued for the old thread are dropped with their messages), and
  // `getThread` answer it. The priority stays that of construction, so
  // channel lists keep their order.
  void setThread(oxf::OMThread* thread);

  // The receiving object's class name, "class PKG::CName".
  const std::string& getName() const;
  std::uint32_t getPriority() const noexcept { return priority_; }
  oxf::OMThread* getThread() const noexcept { return thread_; }

  // Stateless reactive on the receiver's thread that hands every receive
  // event's message to its receiver.
  class CAutomaton final : public oxf::OMReactive {
   public:
    explicit CAutomaton(oxf::OMThread* thread);
    oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override;
  };
  // The automaton that carries the messages onto the receiver's thread.
  const CAutomaton& getAutomaton() const noexcept { return automaton_->automaton; }

  // Where an automaton starts within its cache line (see CAutomatonPlace).
  static constexpr std::size_t kAutomatonLead = 32;

 private:
  // The automaton's home. A post, from any thread, reads the reactive's
  // first 32 bytes (its thread and its ticket); the receiver's thread
  // writes its dispatch fields (the current event, the dispatch flag)
  // behind them with every message. `kAutomatonLead` bytes into a line of
  // its own, the first part has that line to itself, so that a post does
  // not have to fetch the line the receiving processor wrote last.
  struct alignas(64) CAutomatonPlace {
    explicit CAutomatonPlace(oxf::OMThread* thread) : automaton(thread) {}
    unsigned char lead[kAutomatonLead];
    CAutomaton automaton;
  };

  mutable std::once_flag nameOnce_;
  mutable std::string name_;
  oxf::OMThread* thread_ = nullptr;
  std::uint32_t priority_ = kUnknownPriority;
  // Owned: made by the constructors and setThread, deleted by the
  // destructor (a plain pointer, as a smart one would cost every file that
  // includes this header its instantiation).
  CAutomatonPlace* automaton_ = nullptr;
};

}  // namespace MSGI
