// The events through which the I/O layer's callbacks reach statecharts: a
// callback on a point's thread posts one of these to its owner, which handles
// it on its own thread. Each class takes its objects from a pool of its own.
//
// Kept events: a sender that posts the same instance again and again (the
// end of a stepper motion, a UART reception, an input interrupt) owns it; its
// delete-after-consume flag is cleared here, so the runtime never deletes it.
// Such an instance must not be posted again while it is still queued:
// `TKeptEvent` holds one and keeps to that rule.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/mmu/pooled.h"
#include "platform/oxf/om_event.h"
#include "platform/oxf/om_reactive.h"

namespace IOPI {

inline constexpr oxf::OMEventId evIOPIOnStepperMotorInterrupt_id = 7401;
inline constexpr oxf::OMEventId evIOPINewOrder_id = 7402;
inline constexpr oxf::OMEventId evIOPIOrderSent_id = 7403;
inline constexpr oxf::OMEventId evIOPIBufferReleased_id = 7404;
inline constexpr oxf::OMEventId evIOPIConnected_id = 7405;
inline constexpr oxf::OMEventId evIOPIDisconnected_id = 7406;
inline constexpr oxf::OMEventId evIOPIReceived_id = 7407;
inline constexpr oxf::OMEventId evIOPIUARTReceived_id = 7408;
inline constexpr oxf::OMEventId evIOPIOnInterrupt_id = 7409;
inline constexpr oxf::OMEventId evIOPIUartDataSent_id = 7410;
inline constexpr oxf::OMEventId evIOPIUartDataReceived_id = 7411;
inline constexpr oxf::OMEventId evIOPITest123_id = 7412;

// The end of a stepper motion; kept by its sender.
class evIOPIOnStepperMotorInterrupt final
    : public oxf::OMEvent,
      public MMU::CPooled<evIOPIOnStepperMotorInterrupt, "evIOPIOnStepperMotorInterrupt"> {
 public:
  evIOPIOnStepperMotorInterrupt() : OMEvent(evIOPIOnStepperMotorInterrupt_id) {
    setDeleteAfterConsume(false);
  }
};

class evIOPINewOrder final : public oxf::OMEvent,
                             public MMU::CPooled<evIOPINewOrder, "evIOPINewOrder"> {
 public:
  evIOPINewOrder(std::int32_t first, std::int32_t second)
      : OMEvent(evIOPINewOrder_id), first_(first), second_(second) {}
  std::int32_t getFirst() const noexcept { return first_; }
  std::int32_t getSecond() const noexcept { return second_; }

 private:
  std::int32_t first_;
  std::int32_t second_;
};

class evIOPIOrderSent final : public oxf::OMEvent,
                              public MMU::CPooled<evIOPIOrderSent, "evIOPIOrderSent"> {
 public:
  explicit evIOPIOrderSent(std::int32_t value) : OMEvent(evIOPIOrderSent_id), value_(value) {}
  std::int32_t getValue() const noexcept { return value_; }

 private:
  std::int32_t value_;
};

class evIOPIBufferReleased final
    : public oxf::OMEvent,
      public MMU::CPooled<evIOPIBufferReleased, "evIOPIBufferReleased"> {
 public:
  explicit evIOPIBufferReleased(std::int32_t value)
      : OMEvent(evIOPIBufferReleased_id), value_(value) {}
  std::int32_t getValue() const noexcept { return value_; }

 private:
  std::int32_t value_;
};

class evIOPIConnected final : public oxf::OMEvent,
                              public MMU::CPooled<evIOPIConnected, "evIOPIConnected"> {
 public:
  evIOPIConnected() : OMEvent(evIOPIConnected_id) {}
};

class evIOPIDisconnected final : public oxf::OMEvent,
                                 public MMU::CPooled<evIOPIDisconnected, "evIOPIDisconnected"> {
 public:
  evIOPIDisconnected() : OMEvent(evIOPIDisconnected_id) {}
};

class evIOPIReceived final : public oxf::OMEvent,
                             public MMU::CPooled<evIOPIReceived, "evIOPIReceived"> {
 public:
  explicit evIOPIReceived(std::int32_t value) : OMEvent(evIOPIReceived_id), value_(value) {}
  std::int32_t getValue() const noexcept { return value_; }

 private:
  std::int32_t value_;
};

// A UART reception; kept by its sender.
class evIOPIUARTReceived final : public oxf::OMEvent,
                                 public MMU::CPooled<evIOPIUARTReceived, "evIOPIUARTReceived"> {
 public:
  evIOPIUARTReceived() : OMEvent(evIOPIUARTReceived_id) { setDeleteAfterConsume(false); }
};

// An input interrupt; kept by its sender.
class evIOPIOnInterrupt final : public oxf::OMEvent,
                                public MMU::CPooled<evIOPIOnInterrupt, "evIOPIOnInterrupt"> {
 public:
  evIOPIOnInterrupt() : OMEvent(evIOPIOnInterrupt_id) { setDeleteAfterConsume(false); }
};

class evIOPIUartDataSent final : public oxf::OMEvent,
                                 public MMU::CPooled<evIOPIUartDataSent, "evIOPIUartDataSent"> {
 public:
  evIOPIUartDataSent() : OMEvent(evIOPIUartDataSent_id) {}
};

class evIOPIUartDataReceived final
    : public oxf::OMEvent,
      public MMU::CPooled<evIOPIUartDataReceived, "evIOPIUartDataReceived"> {
 public:
  evIOPIUartDataReceived() : OMEvent(evIOPIUartDataReceived_id) {}
};

class evIOPITest123 final : public oxf::OMEvent, public MMU::CPooled<evIOPITest123, "evIOPITest123"> {
 public:
  evIOPITest123() : OMEvent(evIOPITest123_id) {}
};

// One kept event of a reactive that posts it to itself whenever a point
// calls (a reception, an interrupt). A post while the event is still queued
// is dropped: the handling on its way sees the newest state anyway. When the
// holder goes with the event still queued, the runtime deletes it as it
// comes out of the queue; otherwise the holder does.
//
// Threads: `post` from any thread; `taken` on the reactive's thread when it
// handles the event (from then on it may be posted again); the holder goes
// on the reactive's thread once nobody posts any more.
template <class TEvent>
class TKeptEvent {
 public:
  TKeptEvent() = default;
  TKeptEvent(const TKeptEvent&) = delete;
  TKeptEvent& operator=(const TKeptEvent&) = delete;

  // False only when the reactive's queue refused it.
  bool post(oxf::OMReactive& target) {
    if (!event_.claimSend()) return true;
    if (target.send(event_.get())) return true;
    event_.cancelSend();
    return false;
  }
  void taken() noexcept { event_.taken(); }

 private:
  oxf::OMKeptEvent<TEvent> event_;
};

}  // namespace IOPI
