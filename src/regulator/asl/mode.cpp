/*
 * Keeps the run mode as a statechart and ties its mode changes to calls on the bus client. The
 * public requests post events, and the active state decides which of them it takes. There is no
 * direct way from one mode to the other: both are left by a prepare-mode-change to modeChanging,
 * and from there either can be entered. The bus client must be set before the first such change is
 * dispatched.
 */
#include "regulator/asl/mode.h"

#include "platform/oxf/om_thread.h"
#include "regulator/asl/asl_events.h"
#include "regulator/asl/asl_msg_bus_client.h"
#include "regulator/asl/asl_trace.h"
#include "system/tcsi/assertion.h"

namespace ASL {
namespace {

constexpr const char* kModeSource = "asl/defaultconfig/cmode";

template <class T>
bool is(const oxf::OMEvent& ev) noexcept {
  return ev.isTypeOf(T::kId);
}

}  // namespace

CMode::CMode(oxf::OMThread* thread) : OMReactive(thread) {
  TCSI::assertThat(thread != nullptr && thread != &oxf::OMThread::getMainThread(), kModeSource);
}

void CMode::start(SYMI::TConfirmationTokenPtr token) {
  if (startBehavior()) return;
  traceLine(TCSI::eTraceInfo, "CMode: startBehavior failed");
  if (!token.isNull()) token->confirmFatalError();
}

void CMode::enterStitchRegulatorMode(SYMI::TConfirmationTokenPtr token) {
  postSelf(new evASLDoEnterStitchRegulatorMode(token));
}
void CMode::testKlvSensor(SYMI::TConfirmationTokenPtr token) { postSelf(new evASLTestKlvSensor(token)); }
void CMode::prepareModeChange(SYMI::TConfirmationTokenPtr token) { postSelf(new evASLDoPrepareModeChange(token)); }

void CMode::prepareTerminate(SYMI::TConfirmationTokenPtr token) {
  // The order matters: of the mode states, modeChanging alone takes the terminate event. From a
  // mode, the first event leads to modeChanging and the second from there to the end; between
  // modes the first finds no taker and the second works directly.
  postSelf(new evASLDoPrepareModeChange(token));
  postSelf(new evASLDoPrepareTerminate(token));
}

void CMode::getMode(IModeCB* callback) { postSelf(new evASLGetMode(callback)); }

void CMode::postSelf(oxf::OMEvent* event) { ASL::post(*this, event, kModeSource); }

CASLMsgBusClient& CMode::busClient() const {
  TCSI::assertThat(busClient_ != nullptr, kModeSource);
  return *busClient_;
}

// Common tail of the three mode handlers: the caller passes the member function that names its own
// state, so the asker hears the mode at dispatch, not at the time of getMode.
oxf::TakeEventStatus CMode::inMode(oxf::OMEvent& ev, void (IModeCB::*answer)()) {
  if (is<evASLGetMode>(ev)) {
    IModeCB* const callback = static_cast<evASLGetMode&>(ev).modeCB;
    TCSI::assertThat(callback != nullptr, kModeSource);
    (callback->*answer)();
    return oxf::eEventConsumed;
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CMode::onModeChanging(oxf::OMEvent& ev) {
  if (is<evASLTestKlvSensor>(ev)) {
    // The action captures its own copy of the token and does not reach back into the event.
    const SYMI::TConfirmationTokenPtr token = static_cast<evASLTestKlvSensor&>(ev).token;
    return transition(testKlvSensorMode_, [this, token] { busClient().enterSensorTestMode(token); });
  }
  if (is<evASLDoEnterStitchRegulatorMode>(ev)) {
    const SYMI::TConfirmationTokenPtr token = static_cast<evASLDoEnterStitchRegulatorMode&>(ev).token;
    return transition(stitchRegulatorMode_, [this, token] { busClient().enterRegulatorMode(token); });
  }
  if (is<evASLDoPrepareTerminate>(ev)) return transition(terminationPrepared_);
  return inMode(ev, &IModeCB::onModeChanging);
}

oxf::TakeEventStatus CMode::onTestKlvSensorMode(oxf::OMEvent& ev) {
  if (is<evASLDoPrepareModeChange>(ev)) {
    const SYMI::TConfirmationTokenPtr token = static_cast<evASLDoPrepareModeChange&>(ev).token;
    return transition(modeChanging_, [this, token] { busClient().leaveMode(token); });
  }
  return inMode(ev, &IModeCB::onTestKlvSensorMode);
}

oxf::TakeEventStatus CMode::onStitchRegulatorMode(oxf::OMEvent& ev) {
  if (is<evASLDoPrepareModeChange>(ev)) {
    const SYMI::TConfirmationTokenPtr token = static_cast<evASLDoPrepareModeChange&>(ev).token;
    return transition(modeChanging_, [this, token] { busClient().leaveMode(token); });
  }
  return inMode(ev, &IModeCB::onStitchRegulatorMode);
}

}  // namespace ASL
