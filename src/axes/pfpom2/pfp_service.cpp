/*
 * Carries a bus command through to a pair of calibration values. The listener turns start and stop
 * into calls on the handler, which queues them as events for its own statechart. Entering getValue
 * asks the pressure object for its raw reading, and the answer arrives inside that same call. The
 * handler stores it and queues one more event, which leads back to waiting and compares the two
 * values.
 */
#include "axes/pfpom2/pfp_service.h"

#include "axes/pfpom2/pfp_events.h"
#include "axes/pfpom2/presser_foot_pressure.h"
#include "core/msbi/msg.h"
#include "core/msbi/msg_types.h"
#include "system/tcsi/assertion.h"

namespace PFPOM2 {
namespace {

constexpr const char* kHandlerSource = "pfpom2/defaultconfig/cpfpservicehandler";
constexpr const char* kListenerSource = "pfpom2/defaultconfig/cpfpservicelistener";

}  // namespace

// ---------------------------------------------------------------- handler

CPFPServiceHandler::CPFPServiceHandler(CPresserFootPressure* pressure, oxf::OMThread* thread)
    : oxf::OMReactive(thread), pressure_(pressure) {
  TCSI::assertThat(pressure != nullptr && thread != nullptr, kHandlerSource);
  TCSI::assertThat(startBehavior(), kHandlerSource);
}

// A refused event was not queued, so it is deleted here before the failure is reported.
void CPFPServiceHandler::post(oxf::OMEvent* ev) {
  if (send(ev)) return;
  delete ev;
  TCSI::assertionFailed(kHandlerSource, __LINE__);
}

void CPFPServiceHandler::enterCalibration() { post(new evPFPEnterCalibration()); }
void CPFPServiceHandler::startCalibration() { post(new evPFPStartCalibration()); }
void CPFPServiceHandler::stopCalibration() { post(new evPFPStopCalibration()); }

// Runs while getValue is still being entered, so it queues an event instead of changing state
// itself. The cast turns a negative reading into a huge number, -1 into 4294967295, which
// evaluate() then rejects as no value.
void CPFPServiceHandler::onActualPressure(std::int32_t value) {
  TCSI::assertThat(target_ != ETarget::eNone, kHandlerSource);
  (target_ == ETarget::eFirst ? first_ : second_) = static_cast<std::uint32_t>(value);
  post(new evPFPGetActualPressure());
}

void CPFPServiceHandler::evaluate() {
  if (first_ >= kNoValue || second_ >= kNoValue) return;
  // Subtracts the smaller from the larger, since unsigned values would wrap. 100 and 105 are 5
  // apart and ignored; 100 and 106 are accepted.
  const std::uint32_t distance = first_ > second_ ? first_ - second_ : second_ - first_;
  if (distance <= kMinDistance) return;
  pressure_->calibrationDone(static_cast<std::int32_t>(first_), static_cast<std::int32_t>(second_));
}

oxf::TakeEventStatus CPFPServiceHandler::onUninitialized(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(evPFPEnterCalibration_id)) return oxf::eEventNotConsumed;
  return transition(waiting_);
}

oxf::TakeEventStatus CPFPServiceHandler::onWaiting(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evPFPStartCalibration_id)) {
    // The target is set in the transition's action because getValue's entry delivers the reading
    // at once, and onActualPressure asserts a target.
    return transition(getValue_, [this] { target_ = ETarget::eFirst; });
  }
  if (ev.isTypeOf(evPFPStopCalibration_id)) {
    return transition(getValue_, [this] { target_ = ETarget::eSecond; });
  }
  return oxf::eEventNotConsumed;
}

void CPFPServiceHandler::enterGetValue() { pressure_->getActualAdValue(this); }

oxf::TakeEventStatus CPFPServiceHandler::onGetValue(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(evPFPGetActualPressure_id)) return oxf::eEventNotConsumed;
  return transition(waiting_, [this] { evaluate(); });
}

// ---------------------------------------------------------------- listener

CPFPServiceListener::CPFPServiceListener(CPFPServiceHandler* handler, oxf::OMThread* thread)
    : CMsgBusClient(thread), handler_(handler) {
  TCSI::assertThat(handler != nullptr, kListenerSource);
  TCSI::assertThat(startBehavior(), kListenerSource);
  CMsgHandler::subscribe(kBusPriority);
  enableMsgType(MSBI::eMsgSrcCommand, true);
}

void CPFPServiceListener::onMsgSrcCommand(MSBI::CMsgSrcCommand& msg) {
  // A command the bus posted before the listener stopped may still arrive.
  if (!listening_) return;
  switch (msg.getCommand()) {
    case MSBI::CMsgSrcCommand::eStart:
      handler_->startCalibration();
      break;
    case MSBI::CMsgSrcCommand::eStop:
      handler_->stopCalibration();
      break;
    default:
      break;
  }
}

void CPFPServiceListener::stopListening(SYMI::TConfirmationTokenPtr token) {
  // Stored before unsubscribing, because onUnsubscribed does nothing without a held token.
  token_ = std::move(token);
  listening_ = false;
  enableMsgType(MSBI::eMsgSrcCommand, false);
  CMsgHandler::unsubscribe();
}

void CPFPServiceListener::onUnsubscribed(bool removed) {
  if (token_.isNull()) return;
  if (!removed) token_->confirmFatalError();
  token_ = SYMI::TConfirmationTokenPtr();
}

}  // namespace PFPOM2
