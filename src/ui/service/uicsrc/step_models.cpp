/*
 * Keeps the state of the running test as the bus reports it and turns widget input into start,
 * step and stop commands. Sending a command leaves the stored state alone; only a response or
 * `reset` changes it, and both notify the observers.
 */
#include "ui/service/uicsrc/step_models.h"

#include "core/msbi/msg_bus_mgr.h"
#include "ui/service/uicsrc/uicsrc_life.h"
#include "ui/service/uicsrc/uicsrc_trace.h"

namespace UICSrc {

using MSBI::CMsgSrcCommand;
using MSBI::CMsgSrcResponse;

CUICSrcModelState::CUICSrcModelState() : CUICSrcModelState("CUICSrcModelState") {}
CUICSrcModelState::CUICSrcModelState(const char* className) : UICI::IUIReactiveAndMsgHandler(className) {}
CUICSrcModelState::~CUICSrcModelState() = default;

bool CUICSrcModelState::isTestActive() const noexcept {
  return testState_ == CMsgSrcResponse::eTestRunning || testState_ == CMsgSrcResponse::eTestStepping;
}

// Local only: no stop command is sent, so a later response overwrites this state.
void CUICSrcModelState::reset() {
  testState_ = CMsgSrcResponse::eTestNotYetStarted;
  notifyChanged();
}

void CUICSrcModelState::onMsgSrcResponse(CMsgSrcResponse& msg) {
  testState_ = msg.getResponse();
  notifyChanged();
}

// This reference keeps the model alive without any widget until `terminate` releases it.
bool CUICSrcModelState::create() {
  UIF::CUIFValueModel::addRef();
  return true;
}

void CUICSrcModelState::terminate() { UIF::CUIFValueModel::release(); }

void CUICSrcModelState::activate(UICI::CUIConfirmationTokenPtr token) {
  // Enabled before the token is let go, so responses are subscribed to once the phase is
  // confirmed.
  enableMsgType(MSBI::eMsgSrcResponse, true);
  token = {};
}

void CUICSrcModelState::deactivate(UICI::CUIConfirmationTokenPtr token) { token = {}; }

void CUICSrcModelState::onLastRelease() { terminateAndDelete(*this); }

void CUICSrcModelState::sendCommand(std::int32_t command) {
  MSBI::sendOnBus(new CMsgSrcCommand(command), traceSource());
}

CUICSrcModelStartStep::CUICSrcModelStartStep() : CUICSrcModelState("CUICSrcModelStartStep") {}

float CUICSrcModelStartStep::getValue() {
  switch (getTestState()) {
    case CMsgSrcResponse::eTestRunning:
      return 1.0f;
    case CMsgSrcResponse::eTestStepping:
      return 2.0f;
    default:
      return 0.0f;
  }
}

void CUICSrcModelStartStep::setValue(float /*value*/) {
  // The value is ignored and the last reported state decides: not yet started sends start, running
  // or stepping sends step. A second press before the first response therefore sends start again.
  sendCommand(isTestActive() ? CMsgSrcCommand::eStep : CMsgSrcCommand::eStart);
}

CUICSrcModelStartStop::CUICSrcModelStartStop() : CUICSrcModelState("CUICSrcModelStartStop") {}

void CUICSrcModelStartStop::setValue(float value) {
  // Any non-zero value starts, so 0.5 does as well as 1.
  sendCommand(value != 0.0f ? CMsgSrcCommand::eStart : CMsgSrcCommand::eStop);
}

CUICSrcModelStep::CUICSrcModelStep() : CUICSrcModelState("CUICSrcModelStep") {}

void CUICSrcModelStep::setValue(float /*value*/) { sendCommand(CMsgSrcCommand::eStep); }

}  // namespace UICSrc
