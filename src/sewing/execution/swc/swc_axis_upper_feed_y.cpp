/*
 * Sends the upper feed and its range as messages through the positioning helpers shared in
 * swc_positioning_axis.h. This class contributes the message types, the stored last value and the
 * limits in mm.
 */
#include "sewing/execution/swc/swc_axis_upper_feed_y.h"

#include "sewing/execution/swc/swc_positioning_axis.h"

namespace SWC {

namespace {
using TState = UFYI::CMsgUFYWorkFeedStateChanged;
using TMoveSender = UFYI::CMsgUFYSetWorkFeedMm::CMsgUFYSetWorkFeedMmSender;
using TRangeSender = UFYI::CMsgUFYSetMaxTraversingRangeMm::CMsgUFYSetMaxTraversingRangeMmSender;
}  // namespace

CSwcAxisUpperFeedY::CSwcAxisUpperFeedY() : CSwcLogicalAxis("CSwcAxisUpperFeedY") {
  setMessage(" !!! no UpperFeedY available !!!");
}

// Counts receivers at each call, so the answer follows their number instead of being fixed at
// construction.
bool CSwcAxisUpperFeedY::isAvailable() { return UFYI::CMsgUFYSetWorkFeedMm::getReceiverCount() != 0; }

void CSwcAxisUpperFeedY::doMove(float value) {
  // The class inherits two message senders, so each is named explicitly: the range goes through
  // one, the feed through the other.
  detail::movePositioningAxis(*this, value, myLastValue, static_cast<TRangeSender&>(*this),
                              [this](float feed) { TMoveSender::send(feed); });
}

void CSwcAxisUpperFeedY::sendMaxTraversingRange() {
  detail::sendStoredRange(*this, static_cast<TRangeSender&>(*this));
}

bool CSwcAxisUpperFeedY::readActualValue(float& value) {
  return detail::readFeedMm<TState>(value, myLastValue);
}

void CSwcAxisUpperFeedY::getMaxValueLowerMm(float& mm) {
  // The lower limit is the negated WorkFeedMinMm, whereas the upper limit passes WorkFeedMaxMm on
  // as it is.
  detail::answerLimit<TState>(*this, mm, -5.0F, [](const TState& s) { return detail::negated(s.WorkFeedMinMm); });
}
void CSwcAxisUpperFeedY::getMaxValueUpperMm(float& mm) {
  detail::answerLimit<TState>(*this, mm, 5.0F, [](const TState& s) { return s.WorkFeedMaxMm; });
}

}  // namespace SWC
