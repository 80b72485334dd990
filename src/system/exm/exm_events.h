// The events of the exception manager's registration server, each from a
// pool of its own class.
//
// Ownership: the sender makes an event with `new` and the runtime deletes it
// once dispatched, which gives its block back to its pool. An event that
// carries an exception holds one reference to it from construction to
// destruction, so an exception whose event never reaches the server (the
// server ended, the post was refused and the event deleted) is still
// released.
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

// An exception to hand to every registered handler.
class evEXMPropagate final : public oxf::OMEvent,
                             public MMU::CPooled<evEXMPropagate, "evEXMPropagate"> {
 public:
  explicit evEXMPropagate(EXMI::IException& exception)
      : OMEvent(evEXMPropagate_id), exception_(exception) {
    exception_.addRef();
  }
  ~evEXMPropagate() override { exception_.release(); }
  EXMI::IException& exception() const noexcept { return exception_; }

 private:
  EXMI::IException& exception_;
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

// Asks for the trace to be written out (at most once per pause).
class evEXMDrainTrace final : public oxf::OMEvent,
                              public MMU::CPooled<evEXMDrainTrace, "evEXMDrainTrace"> {
 public:
  evEXMDrainTrace() : OMEvent(evEXMDrainTrace_id) {}
};

}  // namespace EXM
