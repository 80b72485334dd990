/*
 * Turns two bus messages into events for a small statechart that asks for the return mode when a
 * confirmation is followed by no mode request. The receivers trigger the chart directly, and
 * `onWaiting` or `onConfirmed` picks the transition. Entering `userConfirmed_` starts the time-out
 * and leaving it cancels it; expiry leads through `completeNotReset`, which sends the request on
 * the way back to waiting.
 */
#include "ui/service/uicsrc/test_mode_handler.h"

#include "system/tcsi/assertion.h"

namespace UICSrc {

namespace {
constexpr const char* kSource = "uicsrc/cuicsrcapp";
}  // namespace

CUICSrcApp::CTestModeHandler::CTestModeHandler(oxf::OMThread* thread)
    : OMReactive(thread) {
  TCSI::assertThat(startBehavior(), kSource);
}

CUICSrcApp::CTestModeHandler::~CTestModeHandler() { cancelTimeout(timeout_); }

bool CUICSrcApp::CTestModeHandler::isWaitingForUserConfirmation() const noexcept {
  return isIn(waitingForUserConfirmation_);
}

bool CUICSrcApp::CTestModeHandler::isUserConfirmed() const noexcept { return isIn(userConfirmed_); }

void CUICSrcApp::CTestModeHandler::onCMsgMACChangeSystemMode(MACI::CMsgMACChangeSystemMode& /*message*/) {
  oxf::OMEvent ev(kChangeSystemModeEvent);
  (void)takeTrigger(ev);
}

void CUICSrcApp::CTestModeHandler::onMessage(SRCI::CMsgSRCTestUserConfirmed& /*message*/) {
  oxf::OMEvent ev(kUserConfirmedEvent);
  (void)takeTrigger(ev);
}

oxf::TakeEventStatus CUICSrcApp::CTestModeHandler::onWaiting(oxf::OMEvent& ev) {
  switch (ev.getId()) {
    case kUserConfirmedEvent:
      return transition(userConfirmed_);
    // Consumed without a transition: with no confirmation outstanding there is no time-out to call
    // off.
    case kChangeSystemModeEvent:
      return oxf::eEventConsumed;
    default:
      return oxf::eEventNotConsumed;
  }
}

oxf::TakeEventStatus CUICSrcApp::CTestModeHandler::onConfirmed(oxf::OMEvent& ev) {
  switch (ev.getId()) {
    case kChangeSystemModeEvent:
      // Leaving the state runs `exitConfirmed`, so the pending time-out is cancelled and no
      // request of the handler's own follows.
      return transition(waitingForUserConfirmation_);
    case kUserConfirmedEvent:
      // The running time-out stays as it is.
      return oxf::eEventConsumed;
    default:
      if (!timeout_.isNull() && isTimeout(ev, timeout_)) {
        // The handle is cleared before the transition, because this time-out has already arrived
        // and `exitConfirmed` must not find it as pending.
        timeout_.reset();
        return transition(systemModeNotReset_);
      }
      return oxf::eEventNotConsumed;
  }
}

void CUICSrcApp::CTestModeHandler::enterConfirmed() { timeout_ = scheduleTimeout(kReturnDelayMs); }

void CUICSrcApp::CTestModeHandler::exitConfirmed() { cancelTimeout(timeout_); }

oxf::TakeEventStatus CUICSrcApp::CTestModeHandler::completeNotReset() {
  return transition(waitingForUserConfirmation_,
                    [this] { (void)CMsgMACChangeSystemModeSender::send(kReturnRunMode, kReturnSubMode); });
}

}  // namespace UICSrc
