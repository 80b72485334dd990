/*
 * Gathers changed parameters in a set and sends the whole set each time its cyclic timer expires;
 * an expiry with an empty set sends and traces nothing.
 */
#include "sewing/controller/swc/swc_msg_parameter_changed_queue.h"

#include <string>

#include "sewing/controller/swc/swc_trace.h"

namespace SWC {

CSewingController::CSwcMsgParameterChangedQueue::CSwcMsgParameterChangedQueue(
    std::uint16_t periodMs) {
  setPeriod(periodMs);
}

void CSewingController::CSwcMsgParameterChangedQueue::setPeriod(std::uint16_t periodMs) {
  myPeriod = periodMs;
  restart();
}

void CSewingController::CSwcMsgParameterChangedQueue::restart() {
  // The running cycle is ended before the new one starts, so the next publication counts from this
  // call.
  MSGI::CMsgTimerReceiver::stop();
  startCyclic(myPeriod);
}

void CSewingController::CSwcMsgParameterChangedQueue::stop() { MSGI::CMsgTimerReceiver::stop(); }

void CSewingController::CSwcMsgParameterChangedQueue::add(const PARI::TParameterConstPtr& parameter) {
  myParameters.addSharedParameterPtr(parameter);
}

void CSewingController::CSwcMsgParameterChangedQueue::publish() {
  // Taken before the set is emptied, because the trace line at the end still reports it.
  const std::int32_t count = myParameters.size();
  if (count == 0) return;
  sendSetChanged(myParameters);
  myParameters.detachAll();
  traceLine(TCSI::eTraceInfo, "CMsgPARParameterChanged ---> parameter queue published with " +
                                  std::to_string(count) + " elements");
}

void CSewingController::CSwcMsgParameterChangedQueue::onTimeout(MSGI::CMsgTimer&) { publish(); }

}  // namespace SWC
