#include "system/exm/exm_mgr.h"

#include <algorithm>
#include <atomic>

#include "core/mmu/bad_alloc.h"
#include "core/msbi/msg_bus.h"
#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/msg_types.h"
#include "core/osswin32/global_allocation.h"
#include "system/exm/exm_trace.h"
#include "system/sym/manager_slot.h"
#include "system/sym/system_mgr.h"
#include "system/tcsi/assertion.h"

namespace EXM {

namespace {

constexpr const char* kSource = "exm/defaultconfig/cexmmgr";
constexpr const char* kServerSource = "exm/defaultconfig/cregistrationserver";
constexpr std::uint32_t kDrainPauseMs = 500;
constexpr std::uint32_t kCriticalMargin = 100000;

// The manager the process-wide hooks report to.
std::atomic<CExmMGR*> gCurrent{nullptr};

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
      propagate(static_cast<evEXMPropagate&>(ev).exception());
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

oxf::TakeEventStatus CRegistrationServer::onNoDrainTrace(oxf::OMEvent& ev) {
  if (ev.getId() == evEXMDrainTrace_id) return transition(drainingTrace_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CRegistrationServer::onDrainingTrace(oxf::OMEvent& ev) {
  if (drainingTrace_.isTimeout(ev)) return transition(noDrainTrace_);
  // A burst of exceptions drains once per pause.
  if (ev.getId() == evEXMDrainTrace_id) return oxf::eEventConsumed;
  return oxf::eEventNotConsumed;
}

void CRegistrationServer::enterDrainingTrace() {
  ++drainCount_;
  // Writing out the log is the trace controller's; until it offers a drain
  // there is nothing to wait for here.
  drainingTrace_.scheduleTimeout(kDrainPauseMs);
}

void CRegistrationServer::propagate(EXMI::IException& exception) {
  {
    std::lock_guard guard(handlersLock_);
    for (EXMI::IExceptionHandler* handler : handlers_) handler->handle(exception);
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

CExmMGR::CExmMGR() {
  fatalErrorLines_.reserve(30);
  gCurrent = this;
  MMU::CBadAlloc::setMemoryPoolLowCallback(&CExmMGR::onMemoryPoolLow);
  MMU::CBadAlloc::setMemoryPoolEmptyCallback(&CExmMGR::onMemoryPoolEmpty);
  OSSWin32::setMemoryUsageCallback(&CExmMGR::onMemoryUsage);
}

CExmMGR::~CExmMGR() {
  clearInstance(this);
  OSSWin32::setMemoryUsageCallback(nullptr);
  MMU::CBadAlloc::setMemoryPoolEmptyCallback(nullptr);
  MMU::CBadAlloc::setMemoryPoolLowCallback(nullptr);
  CExmMGR* self = this;
  gCurrent.compare_exchange_strong(self, nullptr);
  delete server_;
}

void CExmMGR::doCreateSubSystem() { server_ = new CRegistrationServer(getThread()); }

void CExmMGR::doInitialize(SYMI::TConfirmationTokenPtr token) {
  if (server_ == nullptr || !server_->startBehavior()) token->confirmFatalError();
}

bool CExmMGR::doResolveRelations() {
  if (server_ != nullptr) server_->setMessageBusPresent(MSBI::IMsgBusMGR::instance() != nullptr);
  return true;
}

void CExmMGR::doTerminate() {
  if (server_ == nullptr) return;
  CRegistrationServer* server = server_;
  server_ = nullptr;
  if (!server->isBehaviorStarted()) {
    delete server;
    return;
  }
  // The server ends on its own thread, where the runtime deletes it.
  server->setDeleteAfterEnd(true);
  postOrAssert(*server, new evEXMTerminate);
}

void CExmMGR::onFatalError() {
  if (reporter_ == nullptr) return;
  fatalErrorLines_.emplace_back("!!! Fatal Error !!!");
  reporter_->reportFatalError(fatalErrorLines_);
}

void CExmMGR::registerHandler(EXMI::IExceptionHandler* handler) {
  TCSI::assertThat(server_ != nullptr, kSource);
  server_->registerHandler(handler);
}

void CExmMGR::unregisterHandler(EXMI::IExceptionHandler* handler) {
  // After termination no exception is propagated any more: nothing to do.
  if (server_ != nullptr) server_->unregisterHandler(handler);
}

void CExmMGR::setFatalErrorReporter(EXMI::IFatalErrorReporter* reporter) {
  std::lock_guard guard(lock_);
  reporter_ = reporter;
}

void CExmMGR::clearFatalErrorReporter() {
  std::lock_guard guard(lock_);
  reporter_ = nullptr;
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
  }
  const bool fatal = exception->getSeverity() == EXMI::eSeverityFatal;
  if (fatal) SYM::CSystemMGR::instance().confirmFatalError();
  if (server_ != nullptr) {
    postOrAssert(*server_, new evEXMPropagate(*exception));
    if (logged && !fatal) postOrAssert(*server_, new evEXMDrainTrace);
  }
  exception->release();
}

void CExmMGR::onMemoryUsage(std::uint32_t limit, std::uint32_t usage) {
  CExmMGR* self = gCurrent;
  if (self == nullptr || self->inMemoryCallback_) return;
  self->inMemoryCallback_ = true;
  self->memoryLow_ = true;
  const bool critical = static_cast<std::uint32_t>(usage + kCriticalMargin) > limit;
  bool& reported = critical ? self->criticalReported_ : self->warningReported_;
  if (!reported && self->server_ != nullptr) {
    reported = true;
    postOrAssert(*self->server_, new evEXMLowMemory(critical));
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

}  // namespace EXM
