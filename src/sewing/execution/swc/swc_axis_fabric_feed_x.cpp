/*
 * Drives the X fabric feed by messages: moves and range changes go out through two sender bases,
 * and the state message published last is read back for the actual feed and the limits. Moving,
 * sending the range and answering limits run through the shared positioning-axis helpers, to which
 * this class hands its message types, its defaults and its last value. That last value is also
 * what the feed read back is compared with.
 */
#include "sewing/execution/swc/swc_axis_fabric_feed_x.h"

#include "sewing/execution/swc/swc_positioning_axis.h"

namespace SWC {

namespace {
using TState = FFXI::CMsgFFXWorkFeedStateChanged;
using TMoveSender = FFXI::CMsgFFXSetWorkFeedMm::CMsgFFXSetWorkFeedMmSender;
using TRangeSender = FFXI::CMsgFFXSetMaxTraversingRangeMm::CMsgFFXSetMaxTraversingRangeMmSender;
}  // namespace

CSwcAxisFabricFeedX::CSwcAxisFabricFeedX() : CSwcLogicalAxis("CSwcAxisFabricFeedX") {
  setMessage(" !!! no FabricFeedX available !!!");
}

// The receivers of the move message are counted at each call, so the answer follows receivers that
// come or go later.
bool CSwcAxisFabricFeedX::isAvailable() { return FFXI::CMsgFFXSetWorkFeedMm::getReceiverCount() != 0; }

void CSwcAxisFabricFeedX::doMove(float value) {
  detail::movePositioningAxis(*this, value, myLastValue, static_cast<TRangeSender&>(*this),
                              [this](float feed) { TMoveSender::sendNewest(feed); });
}

void CSwcAxisFabricFeedX::sendMaxTraversingRange() {
  detail::sendStoredRange(*this, static_cast<TRangeSender&>(*this));
}

// Returns whether the feed read back differs from myLastValue, not whether the read succeeded.
// With no state message, no steps in it, or steps that do not convert, value stays myLastValue and
// there is no difference to report.
bool CSwcAxisFabricFeedX::readActualValue(float& value) {
  value = myLastValue;
  const float before = value;
  const auto last = TState::getLastMessage();
  if (!last.isNull() && last->WorkFeedSteps.has_value()) {
    if (const auto mm = TState::stepsToMm(*last->WorkFeedSteps)) value = *mm;
  }
  return detail::differs(before, value);
}

void CSwcAxisFabricFeedX::getLastValue(float& value) {
  detail::answerLastValue(*this, value, myLastValue);
}

// One published maximum serves both sides, negated for the lower one: a WorkFeedMaxSteps of 40
// gives -40 here and 40 as the upper limit.
void CSwcAxisFabricFeedX::getMaxValueLowerSteps(std::int32_t& steps) {
  detail::answerLimit<TState>(*this, steps, -48, [](const TState& s) { return detail::negated(s.WorkFeedMaxSteps); });
}
void CSwcAxisFabricFeedX::getMaxValueLowerMm(float& mm) {
  detail::answerLimit<TState>(*this, mm, -1.08F, [](const TState& s) { return detail::negated(s.WorkFeedMaxMm); });
}
void CSwcAxisFabricFeedX::getMaxValueUpperSteps(std::int32_t& steps) {
  detail::answerLimit<TState>(*this, steps, 48, [](const TState& s) { return s.WorkFeedMaxSteps; });
}
void CSwcAxisFabricFeedX::getMaxValueUpperMm(float& mm) {
  detail::answerLimit<TState>(*this, mm, 1.08F, [](const TState& s) { return s.WorkFeedMaxMm; });
}
// The smallest feed is 0 with or without a published state, since the lambda ignores the message;
// the same holds for the three getters below.
void CSwcAxisFabricFeedX::getMinValueLowerSteps(std::int32_t& steps) {
  detail::answerLimit<TState>(*this, steps, 0, [](const TState&) { return 0; });
}
void CSwcAxisFabricFeedX::getMinValueLowerMm(float& mm) {
  detail::answerLimit<TState>(*this, mm, 0.0F, [](const TState&) { return 0.0F; });
}
void CSwcAxisFabricFeedX::getMinValueUpperSteps(std::int32_t& steps) {
  detail::answerLimit<TState>(*this, steps, 0, [](const TState&) { return 0; });
}
void CSwcAxisFabricFeedX::getMinValueUpperMm(float& mm) {
  detail::answerLimit<TState>(*this, mm, 0.0F, [](const TState&) { return 0.0F; });
}

}  // namespace SWC
