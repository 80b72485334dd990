/*
 * Checks at each position window whether the upper thread sensor gave a signal, using a state
 * machine with a normal and a service-test side. Timer polls and window messages go through
 * pollSensor, which latches a signal in signalSeen_; the state handlers consume that latch with
 * takeSignalSeen. Normal operation lets the first windows pass, then counts empty ones in missing_
 * until ErrorTriggerCount leads to reportError. The service test samples by timeouts and publishes
 * SRC_UPPER_THREAD_DETECTED instead. initialize starts the state machine, the sensor and the
 * polling, in that order.
 */
#include "sensors/utofum/upper_thread_observer.h"

#include "io/iopi/io_point_kinds.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/om_thread.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "system/exmi/exception.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_writers.h"

namespace UTOFum {
namespace {

constexpr const char* kSource = "utofum/defaultconfig/cupperthreadobserver";

// The value last published for the id counts as false without one.
bool lastPublishedTrue(std::int32_t id) {
  const PARI::TParameterConstPtr last = PARI::getLastParameterChanged(id);
  return PARI::hasParameterValue(last, PARI::TEMP, true) && last->getValue(PARI::TEMP, true)->getBool();
}

template <class V>
void describeValue(SERI::ISerContext& context, const char* name, V& member) {
  SERI::CSimpleAttribute<V> attribute(name, &member);
  context.addSimple(attribute);
}

}  // namespace

TCSI::CTraceSource& getTraceSource() {
  static TCSI::CTraceSource source("UTO", TCSI::eTraceWarning);
  return source;
}

void buildStatics() {
  (void)getTraceSource();
  (void)evUTOEnterSRCMode::getPool();
  (void)evUTOPrepareModeChange::getPool();
}

CUpperThreadObserver::CUpperThreadObserver(oxf::OMThread* thread) : OMReactive(thread) {
  // A null thread and the main thread both fail the assertion.
  TCSI::assertThat(thread != nullptr && thread != &oxf::OMThread::getMainThread(), kSource);
}

CUpperThreadObserver::~CUpperThreadObserver() { MSGI::CMsgTimerReceiver::stop(); }

void SUpperThreadObserverValues::describeValues(SERI::ISerContext& context) {
  // The limit for windows without a signal in a row; it also scales the timeout of
  // threadDetectedService_.
  describeValue(context, "ErrorTriggerCount", ErrorTriggerCount);
  describeValue(context, "PreObservingCount", PreObservingCount);
}

void CUpperThreadObserver::initialize(const SYMI::TConfirmationTokenPtr& token) {
  // Without a sensor the state machine is not started, and the token, if there is one, gets a
  // fatal error.
  if (sensor_ == nullptr) {
    if (TCSI::isTraceEnabled(getTraceSource(), TCSI::eTraceError)) {
      TCSI::openTraceLine(getTraceSource(), TCSI::eTraceError, TCSI::eKindDefault)
          ->writeCString("the upper thread sensor \"diUto\" is missing");
    }
    if (!token.isNull()) token->confirmFatalError();
    return;
  }
  // Goes before the sensor, the parameter filter and the timer, so that the events they lead to
  // meet a running state machine.
  if (!startBehavior()) {
    if (!token.isNull()) token->confirmFatalError();
    return;
  }
  (void)sensor_->initialize();
  (void)sensor_->activate();
  CMsgPARParameterChangedReceiver::setParamFilter(PARI::VYX_UPPER_THREAD_MONITOR_IS_ON, true);
  startCyclic(kPollingMs);
}

const char* CUpperThreadObserver::getActiveLeafName() const noexcept {
  for (const oxf::OMState* state :
       {static_cast<const oxf::OMState*>(&disable_), static_cast<const oxf::OMState*>(&stopped_),
        static_cast<const oxf::OMState*>(&preObserving_), static_cast<const oxf::OMState*>(&threadNotDetected_),
        static_cast<const oxf::OMState*>(&threadDetected_), static_cast<const oxf::OMState*>(&errorDetected_),
        static_cast<const oxf::OMState*>(&tacklo_), static_cast<const oxf::OMState*>(&threadStateUnknown_),
        static_cast<const oxf::OMState*>(&awaitingConfirmation_),
        static_cast<const oxf::OMState*>(&signalReceived_)}) {
    if (state->isActive()) return state->getName();
  }
  return "";
}

// ---------------------------------------------------------------- operations

void CUpperThreadObserver::traceInfo(const char* text) {
  if (!TCSI::isTraceEnabled(getTraceSource(), TCSI::eTraceInfo)) return;
  TCSI::openTraceLine(getTraceSource(), TCSI::eTraceInfo, TCSI::eKindDefault)->writeCString(text);
}

void CUpperThreadObserver::pollSensor() {
  std::int32_t read = 0;
  // A failed read leaves the last value and the latch as they were.
  if (sensor_ == nullptr || !sensor_->getValue(read)) return;
  const auto value = static_cast<std::uint32_t>(read);
  // The first successful read is sent whatever its value, as there is nothing to compare it with.
  if (!lastSensorValue_ || *lastSensorValue_ != value) {
    (void)CMsgUTOSensorValueChangedSender::send(value);
  }
  lastSensorValue_ = value;
  // Zero does not clear the latch, so a short signal between two checks is kept: reads of 0, 3, 0
  // leave it true until takeSignalSeen.
  if (value != 0) signalSeen_ = true;
}

// Reading clears the latch: a second call returns false until pollSensor sees another signal. A
// handler must therefore ask once per check and act on that answer.
bool CUpperThreadObserver::takeSignalSeen() {
  if (!signalSeen_) return false;
  const bool seen = *signalSeen_;
  signalSeen_.reset();
  return seen;
}

void CUpperThreadObserver::publish(std::int32_t id, bool value) {
  (void)CMsgPARParameterChangedSender::send(PARI::TParameterConstPtr(
      new PARI::CParameter(id, new PARI::CVariant(value), new PARI::CVariant(false), new PARI::CVariant(true))));
}

void CUpperThreadObserver::publishThreadDetected(bool value) { publish(PARI::SRC_UPPER_THREAD_DETECTED, value); }

void CUpperThreadObserver::setTiedOn() {
  // Keeps the parameter from being sent again until exitThreadDetected clears the flag; a signal
  // noticed in PreObserving is thus not repeated on entry to ThreadDetected.
  if (tiedOnSent_) return;
  publish(PARI::VYX_TIED_ON, true);
  traceInfo(">>> CUpperThreadObserver::setTiedOn ");
  tiedOnSent_ = true;
}

void CUpperThreadObserver::reportError() {
  // A parameter not published yet counts as false, so without a published monitor setting nothing
  // is reported. The transition to errorDetected_ happens either way.
  if (!lastPublishedTrue(PARI::VYX_UPPER_THREAD_MONITOR_IS_ON) || lastPublishedTrue(PARI::VYX_THREADLESS_STITCHING)) {
    return;
  }
  if (exm_ != nullptr) exm_->handleException(new EXMI::CVYX_ThreadBreak("Fehler UTO"));
}

void CUpperThreadObserver::entryMonitorIsDisable() { traceInfo(">>> CUpperThreadObserver::entryMonitorIsDisable"); }
void CUpperThreadObserver::entryMonitorIsEnable() { traceInfo(">>> CUpperThreadObserver::entryMonitorIsEnable"); }
void CUpperThreadObserver::EntryObserving() { traceInfo(">>> CUpperThreadObserver::EntryObserving "); }

// ---------------------------------------------------------------- messages

void CUpperThreadObserver::onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached& message) {
  if (!message.isInWindow()) return;
  // Sampled before the event so that the check includes the sensor's state at the window, not just
  // the last timer poll.
  pollSensor();
  trigger<toCheckThread_CUpperThreadObserver_Event>();
}

void CUpperThreadObserver::onCMsgUMSDriveState(UMSI::CMsgUMSDriveState& /*message*/) {
  const std::int32_t state = UMSI::CMsgUMSDriveState::getLastState();
  if (state == 1) {
    trigger<toDriveStarted_CUpperThreadObserver_Event>();
  } else if (state == 0) {
    trigger<toDriveStopped_CUpperThreadObserver_Event>();
  } else if (TCSI::isTraceEnabled(getTraceSource(), TCSI::eTraceWarning)) {
    // The drive knows 0 and 1 only; a script may send anything.
    TCSI::openTraceLine(getTraceSource(), TCSI::eTraceWarning, TCSI::eKindDefault)
        ->writeCString("a drive state of ")
        .writeLong(state)
        .writeCString(" is neither running nor stopped: ignored");
  }
}

void CUpperThreadObserver::onMessage(PARI::CMsgPARParameterChanged& message) {
  const PARI::TParameterConstPtr parameter = message.getParameter();
  if (parameter.isNull() || parameter->getId() != PARI::VYX_UPPER_THREAD_MONITOR_IS_ON) return;
  if (!PARI::hasParameterValue(parameter, PARI::TEMP, true)) return;
  if (parameter->getValue(PARI::TEMP, true)->getBool()) {
    trigger<toActivate_CUpperThreadObserver_Event>();
  } else {
    trigger<toDeactivate_CUpperThreadObserver_Event>();
  }
}

void CUpperThreadObserver::onMessage(NBCI::CMsgNBCStateChanged& message) {
  // The meaning turns round here: clutched is passed on as NBC deactivated.
  if (message.isClutched()) {
    trigger<toNBCDeactivated_CUpperThreadObserver_Event>();
  } else {
    trigger<toNBCActivated_CUpperThreadObserver_Event>();
  }
}

void CUpperThreadObserver::onTimeout(MSGI::CMsgTimer& /*message*/) { pollSensor(); }

// ---------------------------------------------------------------- normal operation

oxf::TakeEventStatus CUpperThreadObserver::returnTo(oxf::OMState& state) {
  // Raised just for the duration of the transition, so that chooseObserving can tell a return from
  // a fresh entry. This relies on the transition choosing its target state before it returns.
  restoring_ = true;
  const oxf::TakeEventStatus status = transition(state);
  restoring_ = false;
  return status;
}

oxf::TakeEventStatus CUpperThreadObserver::onNormalOperation(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evUTOEnterSRCMode_id)) return transition(serviceTest_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperThreadObserver::onDisable(oxf::OMEvent& ev) {
  // Activation goes to stopped_, so observing waits for the next drive-started event.
  if (ev.isTypeOf(toActivate_CUpperThreadObserver_Event::kId)) return transition(stopped_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperThreadObserver::onEnable(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toDeactivate_CUpperThreadObserver_Event::kId)) return transition(disable_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperThreadObserver::onStopped(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(toDriveStarted_CUpperThreadObserver_Event::kId)) return oxf::eEventNotConsumed;
  // Always from the start, whatever Running remembers.
  return transition(preObserving_, [this] { windows_ = 0; });
}

oxf::TakeEventStatus CUpperThreadObserver::onRunning(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toDriveStopped_CUpperThreadObserver_Event::kId)) return transition(stopped_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperThreadObserver::onPreObserving(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(toCheckThread_CUpperThreadObserver_Event::kId)) return oxf::eEventNotConsumed;
  // Taken before the action raises windows_, so target and action use the same count. With
  // PreObservingCount 2 the values 0 and 1 stay here, and the third window, with before at 2,
  // moves on to observing_.
  const std::uint32_t before = windows_;
  oxf::OMState& next = before >= PreObservingCount ? static_cast<oxf::OMState&>(observing_) : preObserving_;
  return transition(next, [this, before] {
    ++windows_;
    // The first window leaves the latch untouched; later ones consume it, and a signal already
    // publishes VYX_TIED_ON.
    if (windows_ > 1 && takeSignalSeen()) setTiedOn();
    if (before >= PreObservingCount) missing_ = 0;
  });
}

oxf::OMState& CUpperThreadObserver::chooseObserving() {
  // lastObserving_ is null as long as no substate was entered; the latch then decides as on a
  // fresh entry.
  if (restoring_ && lastObserving_ != nullptr) return *lastObserving_;
  if (takeSignalSeen()) return threadDetected_;
  // The window that led here is itself the first one without a signal.
  missing_ = 1;
  return threadNotDetected_;
}

oxf::TakeEventStatus CUpperThreadObserver::onObserving(oxf::OMEvent& ev) {
  // Window checks have no effect in tacklo_, so missing_ stands still until the return.
  if (ev.isTypeOf(toNBCActivated_CUpperThreadObserver_Event::kId)) return transition(tacklo_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperThreadObserver::completeThreadNotDetected() {
  // With ErrorTriggerCount 3, counts of 1 and 2 stay and 3 moves to errorDetected_; a limit of 0
  // or 1 does so at the first empty window.
  if (missing_ < ErrorTriggerCount) return oxf::eEventNotConsumed;
  return transition(errorDetected_, [this] { reportError(); });
}

oxf::TakeEventStatus CUpperThreadObserver::onThreadNotDetected(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(toCheckThread_CUpperThreadObserver_Event::kId)) return oxf::eEventNotConsumed;
  if (takeSignalSeen()) return transition(threadDetected_);
  return transition(threadNotDetected_, [this] { ++missing_; });
}

oxf::TakeEventStatus CUpperThreadObserver::onThreadDetected(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(toCheckThread_CUpperThreadObserver_Event::kId)) return oxf::eEventNotConsumed;
  if (takeSignalSeen()) return transition(threadDetected_);
  // Starts a new run: misses from before the signal do not count.
  return transition(threadNotDetected_, [this] { missing_ = 1; });
}

oxf::TakeEventStatus CUpperThreadObserver::onTacklo(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toNBCDeactivated_CUpperThreadObserver_Event::kId)) return returnTo(observing_);
  return oxf::eEventNotConsumed;
}

// Position windows are asked for only while monitoring is enabled; exitEnable must use the same
// name to end it.
void CUpperThreadObserver::enterEnable() { registerWindow(kWindowName, 0); }
void CUpperThreadObserver::exitEnable() { unregisterWindow(kWindowName); }

void CUpperThreadObserver::enterThreadDetected() {
  lastObserving_ = &threadDetected_;
  missing_ = 0;
  setTiedOn();
}

// Lets the next detection publish VYX_TIED_ON again.
void CUpperThreadObserver::exitThreadDetected() { tiedOnSent_ = false; }
void CUpperThreadObserver::enterThreadNotDetected() { lastObserving_ = &threadNotDetected_; }
// A return from tacklo_ resumes here without a second report, since reportError hangs on the
// transition in completeThreadNotDetected, not on this entry.
void CUpperThreadObserver::enterErrorDetected() { lastObserving_ = &errorDetected_; }

// ---------------------------------------------------------------- service test

oxf::OMState& CUpperThreadObserver::chooseServiceTest() {
  // Withdraws an earlier true before the first sample is taken.
  publishThreadDetected(false);
  return threadStateUnknown_;
}

oxf::TakeEventStatus CUpperThreadObserver::onServiceTest(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evUTOPrepareModeChange_id)) return returnTo(normalOperation_);
  return oxf::eEventNotConsumed;
}

void CUpperThreadObserver::enterThreadStateUnknown() { threadStateUnknown_.scheduleTimeout(kServiceSampleMs); }

oxf::TakeEventStatus CUpperThreadObserver::onThreadStateUnknown(oxf::OMEvent& ev) {
  if (!threadStateUnknown_.isTimeout(ev)) return oxf::eEventNotConsumed;
  // True is published on this step alone; the later transitions into signalReceived_ leave the
  // parameter as it is.
  if (takeSignalSeen()) return transition(signalReceived_, [this] { publishThreadDetected(true); });
  // Entering the state again schedules the next sample; without that the sampling would stop.
  return transition(threadStateUnknown_);
}

void CUpperThreadObserver::enterThreadDetectedService() {
  // With ErrorTriggerCount 3 the timeout spans three sample periods.
  threadDetectedService_.scheduleTimeout(ErrorTriggerCount * kServiceSampleMs);
}

oxf::TakeEventStatus CUpperThreadObserver::onThreadDetectedService(oxf::OMEvent& ev) {
  if (!threadDetectedService_.isTimeout(ev)) return oxf::eEventNotConsumed;
  // No signal came back within the timeout, so the detection is withdrawn and sampling starts
  // afresh.
  return transition(threadStateUnknown_, [this] { publishThreadDetected(false); });
}

void CUpperThreadObserver::enterAwaitingConfirmation() { awaitingConfirmation_.scheduleTimeout(kServiceSampleMs); }

oxf::TakeEventStatus CUpperThreadObserver::onAwaitingConfirmation(oxf::OMEvent& ev) {
  if (!awaitingConfirmation_.isTimeout(ev)) return oxf::eEventNotConsumed;
  if (takeSignalSeen()) return transition(signalReceived_);
  return transition(awaitingConfirmation_);
}

void CUpperThreadObserver::enterSignalReceived() { signalReceived_.scheduleTimeout(kServiceSampleMs); }

oxf::TakeEventStatus CUpperThreadObserver::onSignalReceived(oxf::OMEvent& ev) {
  if (!signalReceived_.isTimeout(ev)) return oxf::eEventNotConsumed;
  if (takeSignalSeen()) return transition(signalReceived_);
  // One empty sample does not withdraw the detection; it enters threadDetectedService_, whose
  // longer timeout decides.
  return transition(threadDetectedService_);
}

}  // namespace UTOFum
