// The exception manager ("EXM"): receives every exception of the system,
// logs it by severity, sends the system manager into its fatal-error state
// for a fatal one, and passes each on to the registered handlers and, when
// it matters to the user, onto the message bus. It also turns the process's
// fault hooks into exceptions: the memory pools' low and empty reports, the
// counted allocation's usage report, the OS services' abort handler and the
// I/O layer's serial buffer overflow.
//
// Threads: `handleException` and the pool and memory hooks run on whichever
// thread raises; they trace, take references and post. The registration
// server does the propagation on the manager's own thread: raised exceptions
// wait in its inbox, each with a reference of its own, and one wake-up at a
// time brings the server to hand them on, in the order they were raised.
// Drain requests are one at a time as well. So a burst of exceptions, or a
// server held up by a drain, costs no more than two places in the thread's
// queue, and none is refused for want of room. The handler list
// is guarded by the server's re-entrant lock, held while the list is walked:
// that makes registering and unregistering immediate, so once
// `unregisterHandler` returns no propagation reaches the handler any more,
// and a handler may register or unregister (itself too) from its `handle`.
// Registration is immediate as well (not posted): a posted registration
// could overtake an immediate unregistration of the same handler.
//
// Lifetime: the manager owns its server from `doCreateSubSystem` until the
// manager is destroyed. `doTerminate` only ends the server's behaviour, so a
// raiser that read the server just before may still post to it (the event is
// dropped) and `unregisterHandler` keeps working while propagations queued
// before the end are still being handled. After termination exceptions are
// logged (and a fatal one still takes the fatal path) but neither propagated
// nor drained. The manager is destroyed where its server is not dispatching:
// on the manager's own thread, or once that thread is idle.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/oxf/om_event.h"
#include "platform/oxf/om_inbox.h"
#include "platform/oxf/om_reactive.h"
#include "system/exm/exm_events.h"
#include "system/exm/heap_observer.h"
#include "system/exmi/exm_mgr.h"
#include "system/sym/state_table.h"

namespace EXM {

// The statechart that propagates exceptions on the manager's thread and
// paces trace drains (at most one per 500 ms). Registrations sent to it as
// `evEXMRegister` / `evEXMUnregister` take effect when the server takes them,
// after the exceptions whose wake-up was queued before them (exceptions
// raised meanwhile may travel with those); the manager's own calls take
// effect at once.
class CRegistrationServer final : public oxf::OMReactive {
 public:
  explicit CRegistrationServer(oxf::OMThread* thread);

  void registerHandler(EXMI::IExceptionHandler* handler);
  void unregisterHandler(EXMI::IExceptionHandler* handler);
  // Hands the exception to the server's thread for propagation (any thread).
  void propagateLater(EXMI::IException& exception);
  // Asks for a drain of the trace unless one is asked already (any thread).
  void requestDrain();
  void setMessageBusPresent(bool present) noexcept { messageBusPresent_ = present; }
  bool isDraining() const noexcept { return drainingTrace_.isActive(); }
  // How many drains were asked of the trace controller.
  std::int32_t getDrainCount() const noexcept { return drainCount_; }

 private:
  using TLeafState = SYM::TLeaf<CRegistrationServer>;
  using TOrState = SYM::TComposite<CRegistrationServer>;

  oxf::TakeEventStatus onWorking(oxf::OMEvent& ev);
  oxf::TakeEventStatus onNoDrainTrace(oxf::OMEvent& ev);
  oxf::TakeEventStatus onDrainingTrace(oxf::OMEvent& ev);
  void enterDrainingTrace();
  void propagateWaiting();
  void propagate(EXMI::IException& exception);

  oxf::OMComponentState root_{*this, "CRegistrationServer"};
  TOrState working_{*this, "Working", root_, &CRegistrationServer::onWorking};
  TLeafState noDrainTrace_{*this, "noDrainTrace", working_, &CRegistrationServer::onNoDrainTrace};
  TLeafState drainingTrace_{*this, "drainingTrace", working_,
                            &CRegistrationServer::onDrainingTrace,
                            &CRegistrationServer::enterDrainingTrace};
  oxf::OMFinalState final_{"final", root_};

  bool messageBusPresent_ = false;
  std::recursive_mutex handlersLock_;
  std::vector<EXMI::IExceptionHandler*> handlers_;
  std::int32_t drainCount_ = 0;
  oxf::OMInbox<EXMI::CExceptionRef, evEXMPropagate> waiting_{*this};
  std::atomic<bool> drainQueued_{false};
};

class CExmMGR final : public EXMI::IExmMGR {
 public:
  // Publishes the heap usage and installs the pool, memory-usage, abort and
  // notify hooks (the OS services must be installed).
  CExmMGR();
  // Removes the hooks and deletes the server.
  ~CExmMGR() override;

  unsigned getDefaultPriority() const override { return 5; }
  void doCreateSubSystem() override;
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  bool doReadConfiguration() override { return true; }
  bool doResolveRelations() override;
  void doTerminate() override;
  void onFatalError() override;

  bool isMemoryLow() override { return memoryLow_; }
  void registerHandler(EXMI::IExceptionHandler* handler) override;
  void setFatalErrorReporter(EXMI::IFatalErrorReporter* reporter) override;
  void handleException(EXMI::IException* exception) override;
  void unregisterHandler(EXMI::IExceptionHandler* handler) override;
  void clearFatalErrorReporter() override;

  CRegistrationServer* getRegistrationServer() const noexcept { return server_.load(); }

  // The counted allocation's report (also called directly by tests).
  static void onMemoryUsage(std::uint32_t limit, std::uint32_t usage);
  static void onMemoryPoolLow(const char* poolName, std::int32_t freeCount);
  static void onMemoryPoolEmpty(const char* poolName, std::int32_t unused);
  // The OS services' abort report: the fault goes to the fatal-error
  // reporter and the system manager's fatal path, then into the trace. A
  // report while one is running is dropped.
  static void onAbort(std::uint32_t codeAddress, const char* threadName);
  // The OS services' notification; nothing to do with it.
  static void onNotify();
  // The I/O layer's report of a serial receive buffer overflow.
  static void onSerialBufferOverflow();

 private:
  friend class CRegistrationServer;

  // The server while it still takes events: none before creation and
  // after termination.
  CRegistrationServer* workingServer() const noexcept;

  std::mutex lock_;
  CHeapObserver heapObserver_;
  std::atomic<bool> memoryLow_{false};
  // The memory-usage callback runs on whichever thread allocates, on many
  // at once.
  std::atomic<bool> criticalReported_{false};
  std::atomic<bool> warningReported_{false};
  std::atomic<bool> inMemoryCallback_{false};
  // Owned; set once by `doCreateSubSystem`, deleted by the destructor.
  std::atomic<CRegistrationServer*> server_{nullptr};
  std::atomic<bool> terminated_{false};
};

// Enters the serial buffer-overflow reporter under its index of the I/O
// layer's exception-handler registry; a package static of the start-up
// series, so the I/O layer can report from the start of the process on,
// whether or not a manager exists yet.
void registerSerialBufferOverflowReporter();

}  // namespace EXM
