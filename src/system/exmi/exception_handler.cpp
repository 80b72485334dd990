/*
 * Carries exceptions from the propagating thread over to the handler's own thread.
 * CExceptionHandler::handle only puts the exception into its automaton's inbox; the automaton,
 * woken by an event, dispatches it to the handler's operation for that class. The automaton is a
 * separate object because it can outlive its handler until its thread has processed the terminate
 * event. start must succeed before the first exception arrives, as handle asserts it.
 */
#include "system/exmi/exception_handler.h"

#include "platform/oxf/om_thread.h"
#include "system/exmi/exm_mgr.h"
#include "system/exmi/exmi_trace.h"
#include "system/tcsi/assertion.h"

namespace EXMI {

namespace {

constexpr const char* kSource = "exmi/defaultconfig/cexceptionhandler";
constexpr const char* kAutomatonSource = "exmi/defaultconfig/chandlerautomaton";

}  // namespace

CHandlerAutomaton::CHandlerAutomaton(IExceptionHandler* handler, oxf::OMThread* thread)
    : OMReactive(thread), handler_(handler) {
  TCSI::assertThat(thread != nullptr && thread != &oxf::OMThread::getMainThread(), kAutomatonSource);
}

// The reference made here keeps the exception alive while it waits, whatever the raising side
// releases meanwhile.
void CHandlerAutomaton::post(IException& exception) { (void)waiting_.put(CExceptionRef(exception)); }

void CHandlerAutomaton::terminate() {
  auto* ev = new evEXMITerminate;
  // Must precede the send: once the terminate event is queued, the other thread may end and delete
  // this object at any moment.
  setDeleteAfterEnd(true);
  if (!send(ev)) delete ev;
}

// Waits for a dispatch in progress on the other thread; after it returns, no further one reaches
// the handler.
void CHandlerAutomaton::detach() {
  std::lock_guard guard(lock_);
  handler_ = nullptr;
}

oxf::TakeEventStatus CHandlerAutomaton::handleEvent(oxf::OMEvent& ev) {
  if (ev.getId() == evEXMITerminate_id) {
    endBehavior();
    return oxf::eEventConsumed;
  }
  if (ev.getId() != evEXMIException_id) return oxf::eEventNotConsumed;
  // One event empties the whole inbox, so it may serve several exceptions.
  for (const CExceptionRef& waiting : waiting_.take().items) {
    // Locked per exception, so detach can get in between two; the rest are then passed over and
    // merely lose their references.
    std::lock_guard guard(lock_);
    if (handler_ != nullptr) waiting.get().dispatchTo(handler_);
  }
  return oxf::eEventConsumed;
}

CExceptionHandler::CExceptionHandler(oxf::OMThread* thread)
    : automaton_(new CHandlerAutomaton(this, thread)) {}

CExceptionHandler::CExceptionHandler(IExceptionHandler* handler, oxf::OMThread* thread)
    : automaton_(new CHandlerAutomaton(handler, thread)) {}

CExceptionHandler::~CExceptionHandler() {
  IExmMGR* manager = IExmMGR::instance();
  if (manager != nullptr && registered_) {
    // Comes before detaching, so the manager stops calling handle before the automaton is given
    // up.
    manager->unregisterHandler(this);
    if (TCSI::isTraceEnabled(traceSource(), TCSI::eTraceWarning)) {
      TCSI::openTraceLine(traceSource(), TCSI::eTraceWarning, TCSI::eKindDefault)
          ->writeCString("EXMI::CExceptionHandler deleted while still registered - handler will be unregistered!");
    }
  }
  if (automaton_ != nullptr) {
    automaton_->detach();
    if (automaton_->isBehaviorStarted()) {
      // A started automaton may still have events queued on its thread, so it is left to delete
      // itself there; one never started is deleted directly.
      automaton_->terminate();
    } else {
      delete automaton_;
    }
    automaton_ = nullptr;
  }
}

void CExceptionHandler::handle(IException& exception) {
  TCSI::assertThat(started_, kSource);
  automaton_->post(exception);
}

void CExceptionHandler::setRegistered(bool registered) {
  IExmMGR* manager = IExmMGR::instance();
  // Without a manager the call has no effect, and the registered mark keeps its old value.
  if (manager == nullptr) return;
  registered_ = registered;
  if (registered) {
    manager->registerHandler(this);
  } else {
    manager->unregisterHandler(this);
  }
}

bool CExceptionHandler::start() {
  started_ = automaton_ != nullptr && automaton_->startBehavior();
  return started_;
}

}  // namespace EXMI
