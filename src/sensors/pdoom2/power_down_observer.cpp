#include "sensors/pdoom2/power_down_observer.h"

#include <algorithm>

#include "io/iopi/io_point_casts.h"
#include "io/iopi/io_point_kinds.h"
#include "io/iopi/io_point_mgr.h"
#include "platform/oxf/om_thread.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_writers.h"

namespace PDOOM2 {
namespace {

constexpr const char* kSource = "pdoom2/defaultconfig/cpowerdownobserver";

bool isTraceEnabled(std::int32_t level) { return TCSI::isTraceEnabled(getTraceSource(), level); }

TCSI::TWriterPtr openLine(std::int32_t level) {
  return TCSI::openTraceLine(getTraceSource(), level, TCSI::eKindDefault);
}

}  // namespace

TCSI::CTraceSource& getTraceSource() {
  static TCSI::CTraceSource source("PDOOM2", TCSI::eTraceFatalError);
  return source;
}

void buildStatics() {
  (void)getTraceSource();
  (void)evPDODeInit::getPool();
  (void)evPDORegister::getPool();
  (void)evPDOUnregister::getPool();
}

CPowerDownObserver::CPowerDownObserver(oxf::OMThread* thread) : OMReactive(thread) {
  TCSI::assertThat(thread != nullptr, kSource);
  IOPI::IIOPointMGR* const points = IOPI::getIOPointMGR();
  TCSI::assertThat(points != nullptr, kSource);
  input_ = IOPI::castToDigitalInput(points->getIOPoint(kInputName));
  TCSI::assertThat(input_ != nullptr, kSource);
}

CPowerDownObserver::~CPowerDownObserver() {
  TCSI::assertThat(!isBehaviorStarted() || deinitialized_.isActive(), kSource);
}

void CPowerDownObserver::post(oxf::OMEvent* event) {
  if (send(event)) return;
  delete event;
  TCSI::assertThat(false, kSource);
}

void CPowerDownObserver::initialize(const SYMI::TConfirmationTokenPtr& token) {
  const bool started = isBehaviorStarted() || startBehavior();
  const bool initialized = input_->initialize();
  const bool connected = input_->setInterruptCB(this);
  (void)input_->activate();
  if ((!started || !initialized || !connected) && !token.isNull()) token->confirmFatalError();
}

bool CPowerDownObserver::registerPowerDown(PDOI::IPowerDownCB* callback) {
  const std::uint32_t priority = callback->getPriority();
  if (isTraceEnabled(TCSI::eTraceInfo)) {
    openLine(TCSI::eTraceInfo)->writeCString("registerPowerDown() with power down priority: ").writeULong(priority);
  }
  {
    std::lock_guard<std::recursive_mutex> guard(liveLock_);
    ++live_[callback];
  }
  post(new evPDORegister(callback, priority));
  return true;
}

bool CPowerDownObserver::unregisterPowerDown(PDOI::IPowerDownCB* callback) {
  if (isTraceEnabled(TCSI::eTraceInfo)) openLine(TCSI::eTraceInfo)->writeCString("unregisterPowerDown()");
  {
    // Waits for a call of the callback in progress.
    std::lock_guard<std::recursive_mutex> guard(liveLock_);
    const auto found = live_.find(callback);
    if (found != live_.end() && --found->second == 0) live_.erase(found);
  }
  post(new evPDOUnregister(callback));
  return true;
}

void CPowerDownObserver::onInterrupt() {
  OSSI::TTimeStamp now = 0;
  (void)OSSI::ossGetTimeStamp(now);
  interruptTime_.store(now);
  if (!powerDownEvent_.claimSend()) return;
  if (send(powerDownEvent_.get())) return;
  powerDownEvent_.cancelSend();
  TCSI::assertThat(false, kSource);
}

oxf::TakeEventStatus CPowerDownObserver::onWorking(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evPDORegister_id)) {
    const auto& event = static_cast<evPDORegister&>(ev);
    addCallback(event.callback, event.priority);
    return oxf::eEventConsumed;
  }
  if (ev.isTypeOf(evPDOUnregister_id)) {
    removeCallback(static_cast<evPDOUnregister&>(ev).callback);
    return oxf::eEventConsumed;
  }
  if (ev.isTypeOf(evPDOPowerDown_id)) {
    powerDownEvent_.taken();
    powerDown();
    return oxf::eEventConsumed;
  }
  if (ev.isTypeOf(evPDODeInit_id)) {
    return transition(deinitialized_, [&] { deinitialize(static_cast<evPDODeInit&>(ev).token); });
  }
  return oxf::eEventNotConsumed;
}

void CPowerDownObserver::addCallback(PDOI::IPowerDownCB* callback, std::uint32_t priority) {
  callbacks_.push_back({callback, priority});
  std::stable_sort(callbacks_.begin(), callbacks_.end(),
                   [](const SEntry& a, const SEntry& b) { return a.priority < b.priority; });
}

void CPowerDownObserver::removeCallback(PDOI::IPowerDownCB* callback) {
  const auto found = std::find_if(callbacks_.begin(), callbacks_.end(),
                                  [callback](const SEntry& entry) { return entry.callback == callback; });
  if (found != callbacks_.end()) callbacks_.erase(found);
}

void CPowerDownObserver::powerDown() {
  if (isTraceEnabled(TCSI::eTraceError)) openLine(TCSI::eTraceError)->writeCString("Power Down detected");
  std::uint32_t highest = 0;
  // A callback may register or remove callbacks: the list is walked as it
  // stood.
  const std::vector<SEntry> entries = callbacks_;
  for (const SEntry& entry : entries) {
    std::lock_guard<std::recursive_mutex> guard(liveLock_);
    if (live_.count(entry.callback) == 0) continue;
    const std::uint32_t priority = entry.callback->getPriority();
    highest = std::max(highest, priority);
    if (oxf::OMThread* const thread = entry.callback->getThread()) thread->setPriority(static_cast<int>(priority));
    entry.callback->onPowerDown();
  }
  getReactiveThread()->setPriority(static_cast<int>(highest + 1U));
  finish();
}

void CPowerDownObserver::finish() {
  IOPI::IIOPointMGR* const points = IOPI::getIOPointMGR();
  if (points == nullptr) return;
  if (IOPI::IWatchDog* const watchDog = points->getWatchDog()) watchDog->notifyPowerDown();
}

void CPowerDownObserver::deinitialize(const SYMI::TConfirmationTokenPtr& token) {
  // The input must not call an observer that is about to go.
  (void)input_->removeInterruptCB(this);
  if (!input_->deactivate() && !token.isNull()) token->confirmFatalError();
}

}  // namespace PDOOM2
