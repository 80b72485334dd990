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
// - A full event queue is not survivable: it is traced on "MSGI" and stops
//   the system; messages are never dropped silently.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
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

// A message on its way to one receiver's thread.
class evMSGIReceive final : public oxf::OMEvent,
                            public MMU::CPooled<evMSGIReceive, "evMSGIReceive"> {
 public:
  static constexpr oxf::OMEventId kId = 11001;

  // Takes over one reference to the message.
  evMSGIReceive(IMessage* message, IMsgReceiver* receiver) noexcept
      : oxf::OMEvent(kId), message_(message), receiver_(receiver) {}
  // Releases the message unless it was taken.
  ~evMSGIReceive() override;

  using MMU::CPooled<evMSGIReceive, "evMSGIReceive">::operator new;
  using MMU::CPooled<evMSGIReceive, "evMSGIReceive">::operator delete;

  // Hands the reference over to the caller.
  IMessage* takeMessage() noexcept {
    IMessage* m = message_;
    message_ = nullptr;
    return m;
  }
  IMsgReceiver* getReceiver() const noexcept { return receiver_; }

 private:
  IMessage* message_;
  IMsgReceiver* receiver_;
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

 private:
  mutable std::once_flag nameOnce_;
  mutable std::string name_;
  oxf::OMThread* thread_ = nullptr;
  std::uint32_t priority_ = kUnknownPriority;
  std::unique_ptr<CAutomaton> automaton_;
};

}  // namespace MSGI
