// The base of objects that receive exceptions on a thread of their own.
//
// A `CExceptionHandler` is made with a framework thread (never the main
// thread), started with `start` and registered with `setRegistered(true)`.
// The exception manager calls `handle` on its own thread; the handler only
// hands the exception to its automaton's inbox, and the automaton, woken by
// one event at a time, calls the per-type operation on the handler's thread,
// one exception at a time, in the order they came. So a burst reaches the
// handler whole, however slow its thread.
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
#include "platform/oxf/om_inbox.h"
#include "platform/oxf/om_reactive.h"
#include "system/exmi/exception.h"

namespace EXMI {

inline constexpr oxf::OMEventId evEXMIException_id = 11601;
inline constexpr oxf::OMEventId evEXMITerminate_id = 11602;

// Wakes the automaton to hand the exceptions in its inbox to the handler
// (one is queued at a time).
class evEXMIException final : public oxf::OMEvent,
                              public MMU::CPooled<evEXMIException, "evEXMIException"> {
 public:
  evEXMIException() : OMEvent(evEXMIException_id) {}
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

  // Takes a reference and puts the exception into the inbox.
  void post(IException& exception);
  // Ends the automaton on its thread, which then deletes it.
  void terminate();
  // From now on queued exceptions are released unseen.
  void detach();

  oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override;

 private:
  std::mutex lock_;
  IExceptionHandler* handler_;
  // Exceptions still waiting when the automaton goes are released with it.
  oxf::OMInbox<CExceptionRef, evEXMIException> waiting_{*this};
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
