/*
 * Reports whether a condition item is fulfilled, dropping a report equal to the last one sent by
 * any instance in the process.
 */
#include "sewing/controller/swc/swc_condition_item_state_changed_sender.h"

namespace SWC {

std::int32_t& CSewingController::CSwcConditionItemStateChangedSender::lastSent() noexcept {
  // Starts at a value that matches neither reported state, so the first `setFulfilled` sends even
  // when the item is not fulfilled.
  static std::int32_t state = eNothingSent;
  return state;
}

void CSewingController::CSwcConditionItemStateChangedSender::setFulfilled(bool fulfilled) {
  const std::int32_t state = fulfilled ? eSentFulfilled : eSentNotFulfilled;
  if (lastSent() == state) return;
  myFulfilled = fulfilled;
  lastSent() = state;
  send(myConditionItem, myFulfilled, false);
}

}  // namespace SWC
