#include "system/exm/exm_mgr.h"

#include <algorithm>
#include <atomic>

#include "core/mmu/bad_alloc.h"
#include "core/msbi/msg_bus.h"
#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/msg_types.h"
#include "core/ossi/os_service_mgr.h"
#include "core/osswin32/global_allocation.h"
#include "io/iopi/exception_handler_registry.h"
#include "parameters/pari/parameter.h"
#include "system/exm/exm_trace.h"
#include "system/exm/fatal_error_report.h"
#include "system/sym/manager_slot.h"
#include "system/sym/system_mgr.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_controller.h"

namespace EXM {

namespace {

constexpr const char* kSource = "exm/defaultconfig/cexmmgr";
constexpr const char* kServerSource = "exm/defaultconfig/cregistrationserver";
constexpr std::uint32_t kDrainPauseMs = 500;
constexpr std::uint32_t kCriticalMargin = 100000;
// A pool-empty report names the parameter ids 0-640 that hold more objects
// than this: such a count points at a leak of parameter objects.
constexpr std::int32_t kLastReportedParameterId = 640;
constexpr std::int32_t kManyParameterInstances = 49;
constexpr std::uint32_t kSerialOverflowHandlerIndex = 1;
constexpr const char* kSerialOverflowText = "RS232 BufferOverflow";

// The manager the process-wide hooks report to.
std::atomic<CExmMGR*> gCurrent{nullptr};
// Set while an abort report runs.
std::atomic<bool> gInAbort{false};

void postOrAssert(oxf::OMReactive& target, oxf::OMEvent* ev) {
  if (!target.send(ev)) {
    delete ev;
    TCSI::assertionFailed(kSource, __LINE__);
  }
}

// Severity 0 warning, 1 error, 2 fatal; anything else is information.
std::int32_t levelOfSeverity(std::int32_t severity) {
  switch (severity) {
    case EXMI::eSeverityWarning:
      return TCSI::eTraceWarning;
    case EXMI::eSeverityError:
      return TCSI::eTraceError;
    case EXMI::eSeverityFatal:
      return TCSI::eTraceFatalError;
    default:
      return TCSI::eTraceInfo;
  }
}

// Types whose own packages report them: not logged and not drained.
bool isLogged(std::int32_t typeId) {
  return typeId != EXMI::eVYX_ConditionViolation && typeId != EXMI::eVYX_ThreadBreak &&
         typeId != EXMI::eVYX_ThreadRunOut && typeId != EXMI::eVYX_MainDriveBlocked;
}

void traceText(std::int32_t level, const std::string& text) {
  if (TCSI::isTraceEnabled(traceSource(), level)) {
    TCSI::openTraceLine(traceSource(), level, TCSI::eKindDefault)->writeString(text);
  }
}

// Writes out the trace log, when there is a trace controller to do it.
void drainTrace() {
  if (TCSI::ITraceController* controller = TCSI::getCurrentTraceController()) controller->drain();
}

// The parameter ids with unusually many live objects.
void traceParameterInstances() {
  if (!TCSI::isTraceEnabled(traceSource(), TCSI::eTraceWarning)) return;
  for (std::int32_t id = 0; id <= kLastReportedParameterId; ++id) {
    const std::int32_t count = PARI::CParameter::getInstanceCount(id);
    if (count <= kManyParameterInstances) continue;
    TCSI::openTraceLine(traceSource(), TCSI::eTraceWarning, TCSI::eKindDefault)
        ->writeCString("Param: ")
        .writeCString(PARI::CParamInfo::getName(id))
        .writeCString(" Instances: ")
        .writeLong(count);
  }
}

}  // namespace

// ---------------------------------------------------------------------------

CRegistrationServer::CRegistrationServer(oxf::OMThread* thread) : OMReactive(thread) {}

void CRegistrationServer::registerHandler(EXMI::IExceptionHandler* handler) {
  TCSI::assertThat(handler != nullptr, kServerSource);
  std::lock_guard guard(handlersLock_);
  if (std::find(handlers_.begin(), handlers_.end(), handler) == handlers_.end()) {
    handlers_.push_back(handler);
  }
}

void CRegistrationServer::unregisterHandler(EXMI::IExceptionHandler* handler) {
  TCSI::assertThat(handler != nullptr, kServerSource);
  std::lock_guard guard(handlersLock_);
  handlers_.erase(std::remove(handlers_.begin(), handlers_.end(), handler), handlers_.end());
}

oxf::TakeEventStatus CRegistrationServer::onWorking(oxf::OMEvent& ev) {
  switch (ev.getId()) {
    case evEXMPropagate_id:
      propagateWaiting();
      return oxf::eEventConsumed;
    case evEXMLowMemory_id:
      if (static_cast<evEXMLowMemory&>(ev).isCritical()) {
        EXMI::raise(new EXMI::CVYX_OutOfMemory);
      } else {
        EXMI::raise(new EXMI::CVYX_LowMemory);
      }
      return oxf::eEventConsumed;
    case evEXMRegister_id:
      registerHandler(static_cast<evEXMRegister&>(ev).getHandler());
      return oxf::eEventConsumed;
    case evEXMUnregister_id:
      unregisterHandler(static_cast<evEXMUnregister&>(ev).getHandler());
      return oxf::eEventConsumed;
    case evEXMTerminate_id:
      return transition(final_);
    default:
      return oxf::eEventNotConsumed;
  }
}

void CRegistrationServer::propagateLater(EXMI::IException& exception) {
  (void)waiting_.put(EXMI::CExceptionRef(exception));
}

void CRegistrationServer::requestDrain() {
  if (drainQueued_.exchange(true)) return;
  auto* ev = new evEXMDrainTrace;
  if (send(ev)) return;
  // No room: the next exception asks again.
  delete ev;
  drainQueued_.store(false);
}

oxf::TakeEventStatus CRegistrationServer::onNoDrainTrace(oxf::OMEvent& ev) {
  if (ev.getId() != evEXMDrainTrace_id) return oxf::eEventNotConsumed;
  drainQueued_.store(false);
  return transition(drainingTrace_);
}

oxf::TakeEventStatus CRegistrationServer::onDrainingTrace(oxf::OMEvent& ev) {
  if (drainingTrace_.isTimeout(ev)) return transition(noDrainTrace_);
  // A burst of exceptions drains once per pause.
  if (ev.getId() != evEXMDrainTrace_id) return oxf::eEventNotConsumed;
  drainQueued_.store(false);
  return oxf::eEventConsumed;
}

void CRegistrationServer::enterDrainingTrace() {
  ++drainCount_;
  drainTrace();
  drainingTrace_.scheduleTimeout(kDrainPauseMs);
}

void CRegistrationServer::propagateWaiting() {
  for (const EXMI::CExceptionRef& waiting : waiting_.take().items) propagate(waiting.get());
}

void CRegistrationServer::propagate(EXMI::IException& exception) {
  {
    // The lock stays held across the calls, so an unregistration from
    // another thread waits for the walk; a handler may change the list from
    // inside its `handle` (the lock is re-entrant). The walk goes over the
    // list as it was and skips whoever has left it meanwhile; a handler that
    // joined meanwhile sees the next exception.
    std::lock_guard guard(handlersLock_);
    const std::vector<EXMI::IExceptionHandler*> walk = handlers_;
    for (EXMI::IExceptionHandler* handler : walk) {
      if (std::find(handlers_.begin(), handlers_.end(), handler) == handlers_.end()) continue;
      handler->handle(exception);
    }
  }
  const std::int32_t severity = exception.getSeverity();
  if (messageBusPresent_ && (severity == EXMI::eSeverityError || severity == EXMI::eSeverityFatal ||
                             exception.getTypeId() == EXMI::eVYX_LowMemory)) {
    MSBI::IMsgBusMGR* busManager = MSBI::IMsgBusMGR::instance();
    MSBI::IMsgBus* bus = busManager != nullptr ? busManager->getBus() : nullptr;
    if (bus != nullptr) {
      bus->send(new MSBI::CMsgException(severity, exception.getTypeId(), exception.getText()));
    }
  }
}

// ---------------------------------------------------------------------------

CExmMGR::CExmMGR() : heapObserver_(traceSource().getHash()) {
  gCurrent = this;
  MMU::CBadAlloc::setMemoryPoolLowCallback(&CExmMGR::onMemoryPoolLow);
  MMU::CBadAlloc::setMemoryPoolEmptyCallback(&CExmMGR::onMemoryPoolEmpty);
  OSSI::IOSServiceMGR* services = OSSI::IOSServiceMGR::instance();
  services->setAbortHandler(&CExmMGR::onAbort);
  services->setNotifyHandler(&CExmMGR::onNotify);
  OSSWin32::setMemoryUsageCallback(&CExmMGR::onMemoryUsage);
}

CExmMGR::~CExmMGR() {
  clearInstance(this);
  OSSWin32::setMemoryUsageCallback(nullptr);
  OSSI::IOSServiceMGR* services = OSSI::IOSServiceMGR::instance();
  services->setNotifyHandler(nullptr);
  services->setAbortHandler(nullptr);
  MMU::CBadAlloc::setMemoryPoolEmptyCallback(nullptr);
  MMU::CBadAlloc::setMemoryPoolLowCallback(nullptr);
  CExmMGR* self = this;
  gCurrent.compare_exchange_strong(self, nullptr);
  delete server_.exchange(nullptr);
}

CRegistrationServer* CExmMGR::workingServer() const noexcept {
  return terminated_ ? nullptr : server_.load();
}

void CExmMGR::doCreateSubSystem() { server_ = new CRegistrationServer(getThread()); }

void CExmMGR::doInitialize(SYMI::TConfirmationTokenPtr token) {
  CRegistrationServer* server = server_;
  if (server == nullptr || !server->startBehavior()) token->confirmFatalError();
}

bool CExmMGR::doResolveRelations() {
  if (CRegistrationServer* server = server_) {
    server->setMessageBusPresent(MSBI::IMsgBusMGR::instance() != nullptr);
  }
  return true;
}

void CExmMGR::doTerminate() {
  CRegistrationServer* server = server_;
  if (server == nullptr || terminated_.exchange(true)) return;
  // The server stays until the manager goes: events that still reach it are
  // dropped, and unregistrations keep working while it works off what was
  // queued before the end.
  if (server->isBehaviorStarted()) postOrAssert(*server, new evEXMTerminate);
}

void CExmMGR::onFatalError() { CFatalErrorReport::instance().report({"!!! Fatal Error !!!"}); }

void CExmMGR::registerHandler(EXMI::IExceptionHandler* handler) {
  CRegistrationServer* server = server_;
  TCSI::assertThat(server != nullptr, kSource);
  server->registerHandler(handler);
}

void CExmMGR::unregisterHandler(EXMI::IExceptionHandler* handler) {
  if (CRegistrationServer* server = server_) server->unregisterHandler(handler);
}

void CExmMGR::setFatalErrorReporter(EXMI::IFatalErrorReporter* reporter) {
  std::lock_guard guard(lock_);
  CFatalErrorReport::instance().setReporter(reporter);
}

void CExmMGR::clearFatalErrorReporter() {
  std::lock_guard guard(lock_);
  CFatalErrorReport::instance().setReporter(nullptr);
}

void CExmMGR::handleException(EXMI::IException* exception) {
  TCSI::assertThat(exception != nullptr, kSource);
  exception->addRef();
  const std::int32_t typeId = exception->getTypeId();
  const bool logged = isLogged(typeId);
  if (logged) {
    const std::int32_t level = levelOfSeverity(exception->getSeverity());
    if (TCSI::isTraceEnabled(traceSource(), level)) {
      TCSI::openTraceLine(traceSource(), level, TCSI::eKindDefault)
          ->writeCString("Exception: ")
          .writeCString(EXMI::CExceptionInfo::getNameById(typeId))
          .writeCString(" Info: ")
          .writeString(exception->getText());
    }
    if (typeId == EXMI::eVYX_MemoryPoolEmpty) traceParameterInstances();
  }
  const bool fatal = exception->getSeverity() == EXMI::eSeverityFatal;
  if (fatal) SYM::CSystemMGR::instance().confirmFatalError();
  if (CRegistrationServer* server = workingServer()) {
    server->propagateLater(*exception);
    if (logged && !fatal) server->requestDrain();
  } else if (logged && !fatal && server_ == nullptr) {
    // No server to pace the drains yet: early faults are rare. After the
    // end nothing paces them any more, and the trace control drains on its
    // own way down.
    drainTrace();
  }
  exception->release();
}

void CExmMGR::onMemoryUsage(std::uint32_t limit, std::uint32_t usage) {
  CExmMGR* self = gCurrent;
  if (self == nullptr || self->inMemoryCallback_.exchange(true)) return;
  self->memoryLow_ = true;
  const bool critical = static_cast<std::uint32_t>(usage + kCriticalMargin) > limit;
  std::atomic<bool>& reported = critical ? self->criticalReported_ : self->warningReported_;
  CRegistrationServer* server = self->workingServer();
  if (server != nullptr && !reported.exchange(true)) {
    postOrAssert(*server, new evEXMLowMemory(critical));
  }
  self->inMemoryCallback_ = false;
}

void CExmMGR::onMemoryPoolLow(const char* poolName, std::int32_t freeCount) {
  traceText(TCSI::eTraceWarning, std::string("MemoryPoolLow: ") + poolName);
  if (EXMI::IExmMGR::instance() != nullptr) EXMI::raise(new EXMI::CVYX_MemoryPoolLow(poolName, freeCount));
}

void CExmMGR::onMemoryPoolEmpty(const char* poolName, std::int32_t) {
  traceText(TCSI::eTraceError, std::string("MemoryPoolEmpty: ") + poolName);
  if (EXMI::IExmMGR::instance() != nullptr) EXMI::raise(new EXMI::CVYX_MemoryPoolEmpty(poolName));
}

void CExmMGR::onAbort(std::uint32_t codeAddress, const char* threadName) {
  if (gInAbort.exchange(true)) return;
  const std::string thread = threadName != nullptr ? threadName : "";
  CFatalErrorReport::instance().report({"ABORT handler called! Current Thread:", thread});
  SYM::CSystemMGR::instance().confirmFatalError();
  gInAbort = false;
  if (TCSI::isTraceEnabled(traceSource(), TCSI::eTraceFatalError)) {
    TCSI::openTraceLine(traceSource(), TCSI::eTraceFatalError, TCSI::eKindDefault)
        ->writeCString("ABORT handler called:");
    TCSI::openTraceLine(traceSource(), TCSI::eTraceFatalError, TCSI::eKindDefault)
        ->writeCString("current Thread: ")
        .writeString(thread);
    TCSI::openTraceLine(traceSource(), TCSI::eTraceFatalError, TCSI::eKindDefault)
        ->writeCString("current PC: ")
        .writeULong(codeAddress);
  }
}

void CExmMGR::onNotify() {}

void CExmMGR::onSerialBufferOverflow() {
  traceText(TCSI::eTraceError, kSerialOverflowText);
  if (EXMI::IExmMGR::instance() != nullptr) {
    EXMI::raise(new EXMI::CVYX_SerialBufferOverflow(kSerialOverflowText, EXMI::eSeverityError));
  }
}

void registerSerialBufferOverflowReporter() {
  IOPI::CExceptionHandlerRegistry::instance().registerHandler(kSerialOverflowHandlerIndex,
                                                              &CExmMGR::onSerialBufferOverflow);
}

}  // namespace EXM
