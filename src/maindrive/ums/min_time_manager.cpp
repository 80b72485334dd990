/*
 * Turns reports from the windows and start requests into calls on one client, which receives a
 * speed limit and the outcome of a start wait. New times and deactivated windows lead to
 * resetTempStop, which sends 0 while a temporary stop is set and otherwise the limit computed from
 * active_. A start wait runs in nested states: the outer one holds the overall timeout, the next
 * one the wait itself, and the innermost counts the elapsed time. Start requests and wait
 * extensions are queued as events, whereas limits go out by direct call. The temporary stops run
 * small state machines of their own and report back to the manager that owns them.
 */
#include "maindrive/ums/min_time_manager.h"

#include <algorithm>

#include "core/ossi/os_service_mgr.h"
#include "io/iopi/io_point_kinds.h"
#include "maindrive/ums/ums_config.h"
#include "maindrive/ums/ums_trace.h"
#include "platform/oxf/om_thread.h"
#include "storage/plai/persistence_mgr.h"
#include "system/tcsi/assertion.h"

namespace UMS {
namespace {

// One source shared by the temporary stops, made on first use; they keep a reference to it, which
// a function-local static outlives.
TCSI::CTraceSource& tempStopSource() {
  static TCSI::CTraceSource source("UMS_CTempStopControl", TCSI::eTraceWarning);
  return source;
}

}  // namespace

// A new minimum time (ms) of a window the shaft is in, during a start wait.
class CMinTimeManager::evNewWindow final : public oxf::OMEvent {
 public:
  explicit evNewWindow(std::uint32_t ms) noexcept : OMEvent(toNewWindow_CMinTimeManager_Event), ms_(ms) {}
  std::uint32_t getMs() const noexcept { return ms_; }

 private:
  std::uint32_t ms_;
};

CMinTimeManager::CMinTimeManager(oxf::OMThread* thread) : OMReactive(thread), AStoredObject(kClassName) {}

CMinTimeManager::~CMinTimeManager() {
  // The temporary stops leave their windows, which report back to a manager
  // that tells no one any more.
  client_ = nullptr;
  // Moved out first, so that a report arriving while the stops are destroyed makes resetTempStop
  // walk an empty list and not one that is being torn down.
  std::vector<std::unique_ptr<CTempStopControl>> stops = std::move(tempStops_);
  stops.clear();
}

void CMinTimeManager::describe(SERI::ISerContext& context) {
  addMandatory(context, "MinSpeed", &minSpeed_);
  addMandatory(context, "TimeoutMs", &timeoutMs_);
}

bool CMinTimeManager::readConfiguration() {
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  if (persistence == nullptr || !persistence->loadObject(*this, kClassName)) {
    trace(traceSource_, TCSI::eTraceInfo, "No Configuration Loaded");
  }
  return true;
}

bool CMinTimeManager::startBehavior() {
  TCSI::assertThat(getReactiveThread() != &oxf::OMThread::getMainThread(), kSourceFile);
  return OMReactive::startBehavior();
}

void CMinTimeManager::post(oxf::OMEventId id) {
  auto* const event = new oxf::OMEvent(id);
  if (!send(event)) delete event;
}

// Only queues the request; the answer comes later through the client, as onMinTimeElapsed or
// onMinTimeTimeout.
void CMinTimeManager::wantStart() { post(toWantStart_CMinTimeManager_Event); }

void CMinTimeManager::cancelStart() { post(toCancelStart_CMinTimeManager_Event); }

void CMinTimeManager::setProbe(bool high) {
  if (probe_ != nullptr) (void)probe_->setValue(high ? 1 : 0);
}

// The order matters: the list of temporary stops is brought up to date first, then the limit is
// derived from it, and last a running start wait is told. The probe output is high for the whole
// calculation, so its pulse shows how long this takes.
void CMinTimeManager::onNewTimeSet(CManager2Encoder& window) {
  trace(traceSource_, TCSI::eTraceInfo, "onNewTimeSet() Windowname ", window.getName());
  setProbe(true);
  OSSI::TTimeStamp begin = 0;
  OSSI::ossGetTimeStamp(begin);
  // The list needs a look only when this window may have a stop to remove or needs one added.
  if (!tempStops_.empty() || window.getMaxSpeed() < minSpeed_) {
    trace(traceSource_, TCSI::eTraceInfo, "Size TempStops: ", static_cast<std::uint32_t>(tempStops_.size()));
    const auto own = std::find_if(tempStops_.begin(), tempStops_.end(),
                                  [&window](const auto& stop) { return &stop->getWindow() == &window; });
    // A window exactly at minSpeed_ needs no stop: with 70, a maximum speed of 69 gets one and 70
    // does not.
    if (window.getMaxSpeed() < minSpeed_) {
      if (own == tempStops_.end()) {
        trace(traceSource_, TCSI::eTraceInfo, "A new Temp Stop: ", window.getName(), " WaitTime: ", waitTimeMs_);
        // The constructor starts the stop, which may call the manager back before it is in the
        // list; the resetTempStop after this block then judges the complete list.
        tempStops_.push_back(std::make_unique<CTempStopControl>(window, *this));
      }
    } else if (own != tempStops_.end()) {
      trace(traceSource_, TCSI::eTraceInfo, "Remove Temp stop: ", window.getName());
      // Out of the list before it leaves its window (which may report back).
      std::unique_ptr<CTempStopControl> gone = std::move(*own);
      tempStops_.erase(own);
      gone.reset();
    }
  }
  // Needed without any temporary stop too, since it also recomputes the limit from the ordinary
  // windows.
  resetTempStop();
  // A window the shaft is not in cannot hold up a start. Only checkWait handles the event, so it
  // has no effect outside a start wait.
  if (window.getMinTimeUs() != 0 && window.isInWindow()) {
    (void)send(new evNewWindow(window.getMinTimeUs() / 1000));
  }
  OSSI::TTimeStamp end = 0;
  OSSI::ossGetTimeStamp(end);
  const std::int32_t duration = OSSI::ossGetTimeStampDiff(begin, end);
  // Keeps the longest duration so far, and the observable changes only when that is exceeded.
  if (duration > maxCalcTimeUs_) {
    maxCalcTimeUs_ = duration;
    maxCalcTime_.value = duration;
  }
  setProbe(false);
}

// The window is not owned, and a repeated report adds it only once. The limit is not recomputed
// here; the window counts from the next recalculation on.
void CMinTimeManager::onWindowActivated(CManager2Encoder& window) {
  if (std::find(active_.begin(), active_.end(), &window) == active_.end()) active_.push_back(&window);
}

void CMinTimeManager::onWindowDeactivated(CManager2Encoder& window) {
  // Removed before the recalculation, or its old speed would still hold the limit down.
  active_.erase(std::remove(active_.begin(), active_.end(), &window), active_.end());
  resetTempStop();
}

std::uint32_t CMinTimeManager::computeMaxSpeed(bool& useBrake) {
  useBrake = true;
  std::uint32_t limit = CManager2Encoder::kNoLimit;
  for (const CManager2Encoder* window : active_) {
    const std::uint32_t speed = window->getMaxSpeed();
    // A window below minSpeed_ counts as minSpeed_, because its temporary stop does the rest. With
    // 70, windows of 300 and 50 rpm give 70 in either order, as a speed that reaches the second
    // branch is never below 70.
    if (speed < minSpeed_) {
      limit = minSpeed_;
    } else if (speed < limit) {
      limit = speed;
      useBrake = window->isUseBrake();
    }
  }
  speedLimit_.value = static_cast<std::int32_t>(limit);
  return limit;
}

// Clears no stop itself: a stop drops its own flag before it calls this. One stop still set is
// enough to keep the limit at 0.
void CMinTimeManager::resetTempStop() {
  trace(traceSource_, TCSI::eTraceInfo, "call resetTempStop()");
  for (const auto& stop : tempStops_) {
    if (stop->isTempStop()) {
      setMaxSpeedFromWindows(0, true);
      return;
    }
  }
  trace(traceSource_, TCSI::eTraceInfo, "no more Temp Stop");
  bool useBrake = true;
  const std::uint32_t limit = computeMaxSpeed(useBrake);
  setMaxSpeedFromWindows(limit, useBrake);
}

// Sends 0 without searching the list, since the calling stop has not raised its flag yet and may
// still be under construction.
void CMinTimeManager::onTempStopSet() { setMaxSpeedFromWindows(0, true); }

void CMinTimeManager::setMaxSpeedFromWindows(std::uint32_t rpm, bool useBrake) {
  if (client_ != nullptr) client_->setMaxSpeedFromWindows(rpm, useBrake);
}

// Leaves 0 when the shaft stands in no active window, so the wait then ends with a timeout of 0
// ms.
void CMinTimeManager::computeWaitTime() {
  std::uint32_t longest = 0;
  for (const CManager2Encoder* window : active_) {
    if (window->isInWindow()) longest = std::max(longest, window->getMinTimeUs());
  }
  waitTimeMs_ = longest / 1000;
  // Rounds up so that the wait is never shorter than the minimum time: 12500 us gives 12, and as
  // 12000 is less than 12500 it becomes 13 ms.
  if (waitTimeMs_ * 1000 < longest) ++waitTimeMs_;
  trace(traceSource_, TCSI::eTraceInfo, "WaitTimeMs set to ", waitTimeMs_);
}

void CMinTimeManager::extendWaitTime(std::uint32_t ms) {
  // For a first extension of an 80 ms wait after 30 ms, 50 ms remain: a new time of 40 keeps 50, a
  // new time of 70 gives 70.
  const std::uint32_t remaining = waitTimeMs_ - elapsedMs_;
  waitTimeMs_ = remaining >= ms ? remaining : ms;
  trace(traceSource_, TCSI::eTraceInfo, "WaitTimeMs set New to ", waitTimeMs_);
}

oxf::TakeEventStatus CMinTimeManager::onWaitForStart(oxf::OMEvent& ev) {
  if (ev.getId() != toWantStart_CMinTimeManager_Event) return oxf::eEventNotConsumed;
  // The wait time is computed in the transition, because entering checkWait hands it to the timer.
  return transition(checkTimeOut_, [this] { computeWaitTime(); });
}

oxf::TakeEventStatus CMinTimeManager::onCheckTimeOut(oxf::OMEvent& ev) {
  if (checkTimeOut_.isTimeout(ev)) {
    return transition(waitForStart_, [this] {
      if (client_ != nullptr) client_->onMinTimeTimeout();
    });
  }
  // A cancelled wait ends silently; the client hears neither of its two answers.
  if (ev.getId() == toCancelStart_CMinTimeManager_Event) return transition(waitForStart_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CMinTimeManager::onCheckWait(oxf::OMEvent& ev) {
  if (checkWait_.isTimeout(ev)) {
    return transition(waitForStart_, [this] {
      if (client_ != nullptr) client_->onMinTimeElapsed();
    });
  }
  if (ev.getId() == toNewWindow_CMinTimeManager_Event) {
    const std::uint32_t ms = static_cast<evNewWindow&>(ev).getMs();
    // Enters checkWait anew, which starts its timer again with the extended time.
    return transition(checkWait_, [this, ms] { extendWaitTime(ms); });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CMinTimeManager::onCount(oxf::OMEvent& ev) {
  if (!count_.isTimeout(ev)) return oxf::eEventNotConsumed;
  // Re-enters itself to start the next step, so elapsedMs_ grows by 10 and lags the real time by
  // up to one step.
  return transition(count_, [this] { elapsedMs_ += kCountMs; });
}

void CMinTimeManager::enterCheckTimeOut() {
  elapsedMs_ = 0;
  checkTimeOut_.scheduleTimeout(timeoutMs_);
}

void CMinTimeManager::enterCheckWait() { checkWait_.scheduleTimeout(waitTimeMs_); }

void CMinTimeManager::enterCount() { count_.scheduleTimeout(kCountMs); }

// ---- CTempStopControl ----

CMinTimeManager::CTempStopControl::CTempStopControl(CManager2Encoder& window, CMinTimeManager& manager)
    : OMReactive(manager.getReactiveThread()),
      traceSource_(tempStopSource()),
      window_(window),
      manager_(manager),
      waitTimeMs_(window.getMinTimeUs() / 1000) {
  trace(traceSource_, TCSI::eTraceInfo, "Register TempStop Window: ", window_.getName());
  // Registered before the behaviour starts, so an entry that follows the first isInWindow check is
  // not missed.
  registerAtWindow(window_, true, false, nullptr);
  (void)startBehavior();
}

CMinTimeManager::CTempStopControl::~CTempStopControl() {
  trace(traceSource_, TCSI::eTraceInfo, "Unregister TempStop Window: ", window_.getName());
  // The timer goes first, so no timeout can reach a stop that is being destroyed.
  MSGI::CMsgTimerReceiver::stop();
  registerAtWindow(window_, false, false, nullptr);
}

// The first limit is reported along with the choice of state, so a shaft already in the window is
// stopped without waiting for an entry.
oxf::OMState& CMinTimeManager::CTempStopControl::CRoot::defaultTransition() {
  if (owner_.window_.isInWindow()) {
    owner_.setTempStop();
    return owner_.waitMinTime_;
  }
  owner_.resetTempStop();
  return owner_.waitForWindow_;
}

void CMinTimeManager::CTempStopControl::setTempStop() {
  trace(traceSource_, TCSI::eTraceInfo, "Set TempStop Window: ", window_.getName());
  // The timer alone ends the stop; leaving the window early does not shorten it.
  startOnce(waitTimeMs_);
  manager_.onTempStopSet();
  set_ = true;
}

void CMinTimeManager::CTempStopControl::resetTempStop() {
  trace(traceSource_, TCSI::eTraceInfo, "Reset TempStop Window: ", window_.getName());
  // Cleared before the call, or the manager would find this stop still set and keep the limit at
  // 0.
  set_ = false;
  manager_.resetTempStop();
}

bool CMinTimeManager::CTempStopControl::isTempStop() {
  trace(traceSource_, TCSI::eTraceInfo, "Get TempStop ", set_, " Window: ", window_.getName());
  return set_;
}

void CMinTimeManager::CTempStopControl::onWindow(const std::string&, bool inWindow, std::int32_t, std::int32_t,
                                                 UMSI::CWindow2ReceiverList*) {
  // Leaving is ignored. An entry during waitMinTime is not consumed there, so it does not prolong
  // a running stop.
  if (inWindow) (void)send(new oxf::OMEvent(toWindowReached_CTempStopControl_Event));
}

void CMinTimeManager::CTempStopControl::onTimeout(MSGI::CMsgTimer&) {
  (void)send(new oxf::OMEvent(toTimeOut_CTempStopControl_Event));
}

oxf::TakeEventStatus CMinTimeManager::CTempStopControl::onWaitMinTime(oxf::OMEvent& ev) {
  if (ev.getId() != toTimeOut_CTempStopControl_Event) return oxf::eEventNotConsumed;
  // The next stop needs a new entry, so a shaft still in the window may now move on out of it.
  return transition(waitForWindow_, [this] { resetTempStop(); });
}

oxf::TakeEventStatus CMinTimeManager::CTempStopControl::onWaitForWindow(oxf::OMEvent& ev) {
  if (ev.getId() != toWindowReached_CTempStopControl_Event) return oxf::eEventNotConsumed;
  return transition(waitMinTime_, [this] { setTempStop(); });
}

}  // namespace UMS
