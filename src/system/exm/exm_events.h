// The events of the exception manager's registration server, each from a
// pool of its own class.
//
// Ownership: the sender makes an event with `new` and the runtime deletes it
// once dispatched, which gives its block back to its pool. Exceptions do not
// travel in events: they wait, each with a reference of its own, in the
// server's inbox, and `evEXMPropagate` only wakes the server to take them.
#pragma once

#include "core/mmu/pooled.h"
#include "platform/oxf/om_event.h"
#include "system/exmi/exception.h"

namespace EXM {

inline constexpr oxf::OMEventId evEXMPropagate_id = 601;
inline constexpr oxf::OMEventId evEXMRegister_id = 602;
inline constexpr oxf::OMEventId evEXMUnregister_id = 603;
inline constexpr oxf::OMEventId evEXMTerminate_id = 604;
inline constexpr oxf::OMEventId evEXMLowMemory_id = 605;
inline constexpr oxf::OMEventId evEXMDrainTrace_id = 606;

// Wakes the server to hand the exceptions in its inbox to every registered
// handler (one is queued at a time).
class evEXMPropagate final : public oxf::OMEvent,
                             public MMU::CPooled<evEXMPropagate, "evEXMPropagate"> {
 public:
  evEXMPropagate() : OMEvent(evEXMPropagate_id) {}
};

// A handler to add to the list (not twice).
class evEXMRegister final : public oxf::OMEvent,
                            public MMU::CPooled<evEXMRegister, "evEXMRegister"> {
 public:
  explicit evEXMRegister(EXMI::IExceptionHandler* handler)
      : OMEvent(evEXMRegister_id), handler_(handler) {}
  EXMI::IExceptionHandler* getHandler() const noexcept { return handler_; }

 private:
  EXMI::IExceptionHandler* handler_;
};

// A handler to take off the list.
class evEXMUnregister final : public oxf::OMEvent,
                              public MMU::CPooled<evEXMUnregister, "evEXMUnregister"> {
 public:
  explicit evEXMUnregister(EXMI::IExceptionHandler* handler)
      : OMEvent(evEXMUnregister_id), handler_(handler) {}
  EXMI::IExceptionHandler* getHandler() const noexcept { return handler_; }

 private:
  EXMI::IExceptionHandler* handler_;
};

// Ends the server.
class evEXMTerminate final : public oxf::OMEvent,
                             public MMU::CPooled<evEXMTerminate, "evEXMTerminate"> {
 public:
  evEXMTerminate() : OMEvent(evEXMTerminate_id) {}
};

// The counted allocation ran high: critical raises the out-of-memory
// exception, otherwise the low-memory one.
class evEXMLowMemory final : public oxf::OMEvent,
                             public MMU::CPooled<evEXMLowMemory, "evEXMLowMemory"> {
 public:
  explicit evEXMLowMemory(bool critical) : OMEvent(evEXMLowMemory_id), critical_(critical) {}
  bool isCritical() const noexcept { return critical_; }

 private:
  bool critical_;
};

// Asks for the trace to be written out (at most once per pause; one is
// queued at a time).
class evEXMDrainTrace final : public oxf::OMEvent,
                              public MMU::CPooled<evEXMDrainTrace, "evEXMDrainTrace"> {
 public:
  evEXMDrainTrace() : OMEvent(evEXMDrainTrace_id) {}
};

}  // namespace EXM
