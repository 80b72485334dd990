// The base of objects that receive exceptions on a thread of their own.
//
// A `CExceptionHandler` is made with a framework thread (never the main
// thread), started with `start` and registered with `setRegistered(true)`.
// The exception manager calls `handle` on its own thread; the handler only
// posts the exception to its automaton, which calls the per-type operation
// on the handler's thread, one exception at a time.
//
// Ending: `setRegistered(false)` and the destructor cut the automaton off
// from the handler under the automaton's lock, which the automaton also holds
// while it calls the handler. So once either returns, no exception reaches
// the handler's code any more, whatever is still queued.
#pragma once

#include <cstdint>
#include <mutex>

#include "core/mmu/pooled.h"
#include "platform/oxf/om_event.h"
#include "platform/oxf/om_reactive.h"
#include "system/exmi/exception.h"

namespace EXMI {

inline constexpr oxf::OMEventId evEXMIException_id = 11601;
inline constexpr oxf::OMEventId evEXMITerminate_id = 11602;

// An exception for the handler, holding one reference to it from
// construction to destruction (so one that never reaches the automaton is
// still released).
class evEXMIException final : public oxf::OMEvent,
                              public MMU::CPooled<evEXMIException, "evEXMIException"> {
 public:
  explicit evEXMIException(IException& exception)
      : OMEvent(evEXMIException_id), exception_(exception) {
    exception_.addRef();
  }
  ~evEXMIException() override { exception_.release(); }
  IException& exception() const noexcept { return exception_; }

 private:
  IException& exception_;
};

// Ends the automaton, which its thread then deletes.
class evEXMITerminate final : public oxf::OMEvent,
                              public MMU::CPooled<evEXMITerminate, "evEXMITerminate"> {
 public:
  evEXMITerminate() : OMEvent(evEXMITerminate_id) {}
};

class CHandlerAutomaton final : public oxf::OMReactive {
 public:
  CHandlerAutomaton(IExceptionHandler* handler, oxf::OMThread* thread);

  // Takes a reference and queues the exception; a refused post gives it back.
  void post(IException& exception);
  // Ends the automaton on its thread, which then deletes it.
  void terminate();
  // From now on queued exceptions are released unseen.
  void detach();

  oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override;

 private:
  std::mutex lock_;
  IExceptionHandler* handler_;
};

class CExceptionHandler : public IExceptionHandler {
 public:
  // Unregisters a handler that is still registered, with a warning.
  ~CExceptionHandler() override;
  CExceptionHandler(const CExceptionHandler&) = delete;
  CExceptionHandler& operator=(const CExceptionHandler&) = delete;

  // Asserts that it was started; posts the exception to the automaton.
  void handle(IException& exception) override;

  // With an exception manager: registers or unregisters this handler.
  void setRegistered(bool registered);
  bool isRegistered() const noexcept { return registered_; }
  bool start();

 protected:
  // The automaton calls this object's operations.
  explicit CExceptionHandler(oxf::OMThread* thread);
  // The automaton calls the given handler's operations.
  CExceptionHandler(IExceptionHandler* handler, oxf::OMThread* thread);

 private:
  bool registered_ = false;
  bool started_ = false;
  CHandlerAutomaton* automaton_ = nullptr;
};

}  // namespace EXMI
