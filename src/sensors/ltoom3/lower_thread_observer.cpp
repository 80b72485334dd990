/*
 * Runs a statechart on queued events: the message receivers turn parameter and drive messages into
 * events, which the state handlers answer with a transition or decline. The work hangs on entering
 * and leaving states: Service starts and stops the signal input, Polling reads and publishes it,
 * and MotorRunning opens and closes the detection's window. An event that an inner state declines
 * is left to the states around it, which is how Working answers the deinitialisation for the
 * states it encloses.
 */
#include "sensors/ltoom3/lower_thread_observer.h"

#include "io/iopi/io_point_casts.h"
#include "io/iopi/io_point_kinds.h"
#include "io/iopi/io_point_mgr.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/parameter_set.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/om_thread.h"
#include "sensors/ltoom3/ltoom3_trace.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "system/tcsi/assertion.h"

namespace LTOOM3 {
namespace {

constexpr const char* kSource = "ltoom3/defaultconfig/clowerthreadobserver";

// Each step asserts, so the input returned is present, digital and initialised. It is not
// activated here; that waits until Service is entered.
IOPI::IDigitalInput* findSignalInput() {
  IOPI::IIOPointMGR* const points = IOPI::getIOPointMGR();
  TCSI::assertThat(points != nullptr, kSource);
  IOPI::IDigitalInput* const input = IOPI::castToDigitalInput(points->getIOPoint(CLowerThreadObserver::kSignalName));
  TCSI::assertThat(input != nullptr, kSource);
  TCSI::assertThat(input->initialize(), kSource);
  return input;
}

PARI::TParameterPtr signalParameter(std::int32_t id, bool value) {
  return PARI::TParameterPtr(
      new PARI::CParameter(id, new PARI::CVariant(value), new PARI::CVariant(false), new PARI::CVariant(true)));
}

}  // namespace

CLowerThreadObserver::CLowerThreadObserver(oxf::OMThread* thread)
    : OMReactive(thread), detection_(std::make_unique<CThreadBreakDetection>(thread)) {
  TCSI::assertThat(thread != nullptr && thread != &oxf::OMThread::getMainThread(), kSource);
  signal_ = findSignalInput();
  CMsgPARParameterChangedReceiver::setParamFilter(PARI::VYX_LOWER_THREAD_MONITOR_IS_ON, true);
}

CLowerThreadObserver::~CLowerThreadObserver() {
  // An observer whose statechart was never started may go as well; only a started one has to have
  // reached Deinitialized.
  TCSI::assertThat(!isBehaviorStarted() || deinitialized_.isActive(), kSource);
}

namespace {
// Shared by the stored record and the live observer, so both have the same attributes in the same
// order; a change here alters both.
void describeObserver(SERI::ISerContext& context, std::uint32_t& rate, SERI::IComplexType& detection) {
  SERI::CSimpleAttribute<std::uint32_t> polling("ServicePollingRate", &rate);
  context.addSimple(polling);
  SERI::CComplexAttribute nested("ThreadBreakDetection", &detection);
  context.addComplex(nested);
}
}  // namespace

void CLowerThreadObserverRecord::describe(SERI::ISerContext& context) {
  describeObserver(context, ServicePollingRate, detection);
}

void CLowerThreadObserver::describe(SERI::ISerContext& context) {
  describeObserver(context, ServicePollingRate, *detection_);
}

// An enclosing state is active along with its leaf, so the list holds the leaves only. A new leaf
// state has to be added here, or its name is never answered.
const char* CLowerThreadObserver::getActiveLeafName() const noexcept {
  for (const oxf::OMState* state : {static_cast<const oxf::OMState*>(&locked_), static_cast<const oxf::OMState*>(&idle_),
                                    static_cast<const oxf::OMState*>(&polling_),
                                    static_cast<const oxf::OMState*>(&deactivated_),
                                    static_cast<const oxf::OMState*>(&motorStopped_),
                                    static_cast<const oxf::OMState*>(&motorRunning_),
                                    static_cast<const oxf::OMState*>(&deinitialized_)}) {
    if (state->isActive()) return state->getName();
  }
  return "";
}

bool CLowerThreadObserver::isMonitorOn() const {
  const PARI::TParameterConstPtr last = PARI::getLastParameterChanged(PARI::VYX_LOWER_THREAD_MONITOR_IS_ON);
  // The value is fetched only after its presence is confirmed; a last change without a TEMP value
  // counts as off.
  return PARI::hasParameterValue(last, PARI::TEMP, true) && last->getValue(PARI::TEMP, true)->getBool();
}

void CLowerThreadObserver::pollServiceSignals() {
  std::int32_t value = 0;
  TCSI::assertThat(signal_->getValue(value), kSource);
  // Both parameters go out together even when only one bit changed: going from 3 to 2 publishes A
  // as false and B as true again.
  if (value != lastSignal_) {
    lastSignal_ = value;
    PARI::CRwParamSet signals;
    signals.add(signalParameter(PARI::SRC_LOWER_THREAD_SIGNAL_A, (value & 1) != 0));
    signals.add(signalParameter(PARI::SRC_LOWER_THREAD_SIGNAL_B, (value & 2) != 0));
    CMsgPARParameterChangedSender::sendSet(signals);
  }
  // Set on every poll, changed or not. The timeout makes onPolling enter the state again, which
  // calls this method, so without this line polling would end after one reading.
  polling_.scheduleTimeout(ServicePollingRate);
}

// ---------------------------------------------------------------- messages

void CLowerThreadObserver::onMessage(PARI::CMsgPARParameterChanged& message) {
  const PARI::TParameterConstPtr parameter = message.getParameter();
  // A message without a parameter, with another id or without a TEMP value posts nothing and
  // leaves the chart where it is.
  if (parameter.isNull() || parameter->getId() != PARI::VYX_LOWER_THREAD_MONITOR_IS_ON) return;
  if (!PARI::hasParameterValue(parameter, PARI::TEMP, true)) return;
  if (parameter->getValue(PARI::TEMP, true)->getBool()) {
    LTOOM3::post(*this, new evLTOActivate());
  } else {
    LTOOM3::post(*this, new evLTODeactivate());
  }
}

void CLowerThreadObserver::onCMsgUMSDriveState(UMSI::CMsgUMSDriveState& message) {
  // State 0 posts a stop and any other value a start. A repeated start changes nothing in
  // MotorRunning, since only MotorStopped answers that event, so the detection is not restarted in
  // the middle of a run.
  if (message.getState() != 0) {
    LTOOM3::post(*this, new evLTOMmdStart());
  } else {
    LTOOM3::post(*this, new evLTOMmdStop());
  }
}

// ---------------------------------------------------------------- states

oxf::TakeEventStatus CLowerThreadObserver::onWorking(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(evLTODeInit_id)) return oxf::eEventNotConsumed;
  // The transition's action passes the token on to the detection. Deinitialized has no handler of
  // its own and lies outside Working, so no event leads out of it again.
  return transition(deinitialized_,
                    [&] { detection_->deinitialize(static_cast<evLTODeInit&>(ev).getToken()); });
}

// Locked, Service and Operational lead directly to one another, and each declines the event that
// names itself, so a repeated mode event restarts nothing.
oxf::TakeEventStatus CLowerThreadObserver::onLocked(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evLTOEnterOperational_id)) return transition(operational_);
  if (ev.isTypeOf(evLTOEnterService_id)) return transition(service_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CLowerThreadObserver::onService(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evLTOEnterOperational_id)) return transition(operational_);
  if (ev.isTypeOf(evLTOEnterLocked_id)) return transition(locked_);
  return oxf::eEventNotConsumed;
}

// No event leads from Polling back to Idle; polling ends when Service is left.
oxf::TakeEventStatus CLowerThreadObserver::onIdle(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evLTOStart_id)) return transition(polling_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CLowerThreadObserver::onPolling(oxf::OMEvent& ev) {
  // A transition to the state itself runs its entry action again, which reads the signals and sets
  // the next timeout.
  if (polling_.isTimeout(ev)) return transition(polling_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CLowerThreadObserver::onOperational(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evLTOEnterService_id)) return transition(service_);
  if (ev.isTypeOf(evLTOEnterLocked_id)) return transition(locked_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CLowerThreadObserver::onDeactivated(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evLTOActivate_id)) return transition(activated_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CLowerThreadObserver::onActivated(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evLTODeactivate_id)) return transition(deactivated_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CLowerThreadObserver::onMotorStopped(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evLTOMmdStart_id)) return transition(motorRunning_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CLowerThreadObserver::onMotorRunning(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evLTOMmdStop_id)) return transition(motorStopped_);
  return oxf::eEventNotConsumed;
}

void CLowerThreadObserver::enterService() {
  // No combination of the two signal bits gives -1, so the first poll after each entry to Service
  // publishes both signals, even if they are the same as at the last visit.
  lastSignal_ = -1;
  TCSI::assertThat(signal_->activate(), kSource);
}

void CLowerThreadObserver::exitService() { TCSI::assertThat(signal_->deactivate(), kSource); }

void CLowerThreadObserver::enterOperational() {
  // Locked and Service do not answer evLTOActivate, so a setting switched on meanwhile would be
  // lost without asking for it here. The event is queued instead of changing state during the
  // entry, and Deactivated answers it afterwards.
  if (isMonitorOn()) LTOOM3::post(*this, new evLTOActivate());
}

void CLowerThreadObserver::enterMotorRunning() {
  // The restart comes before the window is opened, so observation begins with a restarted
  // detection instead of carrying on from the previous run.
  detection_->restart();
  detection_->observeWindow(true);
}

// As the exit action of MotorRunning it covers each way out: a drive stop, a deactivation, a mode
// change and the deinitialisation.
void CLowerThreadObserver::exitMotorRunning() { detection_->observeWindow(false); }

}  // namespace LTOOM3
