/*
 * Positions the needle in X by messages and reads the position and the limits back from the state
 * message published last. Moves, range messages and limit answers go through the shared
 * positioning-axis helpers, which are given this axis's senders, its defaults and its last value.
 * The reference value is separate from all this: it is only stored and handed back, and setting it
 * sends nothing.
 */
#include "sewing/execution/swc/swc_axis_needle_position_x.h"

#include "sewing/execution/swc/swc_positioning_axis.h"

namespace SWC {

namespace {
using TState = NPXI::CMsgNPXStateChanged;
using TMoveSender = NPXI::CMsgNPXMoveToPositionMm::CMsgNPXMoveToPositionMmSender;
using TRangeSender = NPXI::CMsgNPXSetMaxTraversingRangeMm::CMsgNPXSetMaxTraversingRangeMmSender;
}  // namespace

CSwcAxisNeedlePositionX::CSwcAxisNeedlePositionX() : CSwcLogicalAxis("CSwcAxisNeedlePositionX") {
  setMessage(" !!! no NeedlePositionX available !!!");
}

bool CSwcAxisNeedlePositionX::isAvailable() { return NPXI::CMsgNPXMoveToPositionMm::getReceiverCount() != 0; }

// The cast selects the range sender among the two sender bases; the lambda leaves it to the helper
// when to send the move and with which value.
void CSwcAxisNeedlePositionX::doMove(float value) {
  detail::movePositioningAxis(*this, value, myLastValue, static_cast<TRangeSender&>(*this),
                              [this](float mm) { TMoveSender::send(mm, 0); });
}

void CSwcAxisNeedlePositionX::sendMaxTraversingRange() {
  detail::sendStoredRange(*this, static_cast<TRangeSender&>(*this));
}

// Unlike the X feed, this read tests availability first: an unavailable axis answers 0 and false,
// whatever value was kept.
bool CSwcAxisNeedlePositionX::readActualValue(float& value) {
  if (!isAvailable()) {
    value = 0.0F;
    traceMessage();
    return false;
  }
  // The last value is the starting point, and it stays the answer when there is no state message,
  // no position in it, or steps that do not convert.
  getLastValue(value);
  const float before = value;
  const auto last = TState::getLastMessage();
  if (!last.isNull() && last->PositionSteps.has_value()) {
    if (const auto mm = TState::convertStepsToMm(*last->PositionSteps)) value = *mm;
  }
  // True only when the published position differs from the last value, so false can also mean that
  // the needle stands where it was sent.
  return detail::differs(before, value);
}

void CSwcAxisNeedlePositionX::getLastValue(float& value) {
  detail::answerLastValue(*this, value, myLastValue);
}

void CSwcAxisNeedlePositionX::getReferenceValue(float& value) { value = myReferenceValue; }
void CSwcAxisNeedlePositionX::setReferenceValue(const float& value) { myReferenceValue = value; }

void CSwcAxisNeedlePositionX::getMaxValueLowerSteps(std::int32_t& steps) {
  detail::answerLimit<TState>(*this, steps, -25, [](const TState& s) { return detail::negated(s.MinSteps); });
}
void CSwcAxisNeedlePositionX::getMaxValueLowerMm(float& mm) {
  detail::answerLimit<TState>(*this, mm, -4.5F, [](const TState& s) { return detail::negated(s.MinMm); });
}
// The upper limits take the published maximum without a change of sign: a MaxSteps of 20 is
// answered as 20 in place of the default 25. The lower ones read the Min fields, so the two sides
// are independent of each other.
void CSwcAxisNeedlePositionX::getMaxValueUpperSteps(std::int32_t& steps) {
  detail::answerLimit<TState>(*this, steps, 25, [](const TState& s) { return s.MaxSteps; });
}
void CSwcAxisNeedlePositionX::getMaxValueUpperMm(float& mm) {
  detail::answerLimit<TState>(*this, mm, 4.5F, [](const TState& s) { return s.MaxMm; });
}
// This and the three getters below answer 0 in either case, as their lambdas do not look at the
// message.
void CSwcAxisNeedlePositionX::getMinValueLowerSteps(std::int32_t& steps) {
  detail::answerLimit<TState>(*this, steps, 0, [](const TState&) { return 0; });
}
void CSwcAxisNeedlePositionX::getMinValueLowerMm(float& mm) {
  detail::answerLimit<TState>(*this, mm, 0.0F, [](const TState&) { return 0.0F; });
}
void CSwcAxisNeedlePositionX::getMinValueUpperSteps(std::int32_t& steps) {
  detail::answerLimit<TState>(*this, steps, 0, [](const TState&) { return 0; });
}
void CSwcAxisNeedlePositionX::getMinValueUpperMm(float& mm) {
  detail::answerLimit<TState>(*this, mm, 0.0F, [](const TState&) { return 0.0F; });
}

}  // namespace SWC
