/*
 * Drives the Y fabric feed by messages, with the shared positioning-axis helpers doing the moving,
 * the range sending, the reading back and the limit answers around the value kept in myLastValue.
 * The class itself supplies the message types, the fields to read and the defaults. Limits are
 * looked up at each call and not cached here, so a newly published state takes effect at the next
 * question.
 */
#include "sewing/execution/swc/swc_axis_fabric_feed_y.h"

#include "sewing/execution/swc/swc_positioning_axis.h"

namespace SWC {

namespace {
using TState = FFYI::CMsgFFYWorkFeedStateChanged;
using TMoveSender = FFYI::CMsgFFYSetWorkFeedMm::CMsgFFYSetWorkFeedMmSender;
using TRangeSender = FFYI::CMsgFFYSetMaxTraversingRangeMm::CMsgFFYSetMaxTraversingRangeMmSender;
}  // namespace

CSwcAxisFabricFeedY::CSwcAxisFabricFeedY() : CSwcLogicalAxis("CSwcAxisFabricFeedY") {
  setMessage(" !!! no FabricFeedY available !!!");
}

bool CSwcAxisFabricFeedY::isAvailable() { return FFYI::CMsgFFYSetWorkFeedMm::getReceiverCount() != 0; }

// This body decides nothing itself. A change to when or how a feed is sent belongs in
// movePositioningAxis, and there it also reaches the X feed and the needle position.
void CSwcAxisFabricFeedY::doMove(float value) {
  detail::movePositioningAxis(*this, value, myLastValue, static_cast<TRangeSender&>(*this),
                              [this](float feed) { TMoveSender::sendNewest(feed); });
}

void CSwcAxisFabricFeedY::sendMaxTraversingRange() {
  detail::sendStoredRange(*this, static_cast<TRangeSender&>(*this));
}

bool CSwcAxisFabricFeedY::readActualValue(float& value) {
  return detail::readFeedMm<TState>(value, myLastValue);
}

void CSwcAxisFabricFeedY::getLastValue(float& value) {
  detail::answerLastValue(*this, value, myLastValue);
}

// Both step limits come from WorkFeedMaxSteps, so the range in steps is symmetric: a published 80
// gives -80 here and 80 as the upper limit.
void CSwcAxisFabricFeedY::getMaxValueLowerSteps(std::int32_t& steps) {
  detail::answerLimit<TState>(*this, steps, -100, [](const TState& s) { return detail::negated(s.WorkFeedMaxSteps); });
}
void CSwcAxisFabricFeedY::getMaxValueLowerMm(float& mm) {
  detail::answerLimit<TState>(*this, mm, -5.0F, [](const TState& s) { return detail::negated(s.WorkFeedMinMm); });
}
void CSwcAxisFabricFeedY::getMaxValueUpperSteps(std::int32_t& steps) {
  detail::answerLimit<TState>(*this, steps, 100, [](const TState& s) { return s.WorkFeedMaxSteps; });
}
// In mm the two sides are read from separate fields, so unlike the range in steps this one need
// not be symmetric.
void CSwcAxisFabricFeedY::getMaxValueUpperMm(float& mm) {
  detail::answerLimit<TState>(*this, mm, 5.0F, [](const TState& s) { return s.WorkFeedMaxMm; });
}
void CSwcAxisFabricFeedY::getMinValueLowerSteps(std::int32_t& steps) {
  detail::answerLimit<TState>(*this, steps, 0, [](const TState&) { return 0; });
}
void CSwcAxisFabricFeedY::getMinValueLowerMm(float& mm) {
  detail::answerLimit<TState>(*this, mm, -5.0F, [](const TState&) { return 0.0F; });
}
void CSwcAxisFabricFeedY::getMinValueUpperSteps(std::int32_t& steps) {
  detail::answerLimit<TState>(*this, steps, 0, [](const TState&) { return 0; });
}
// The default and the answer from a published state are both 0, so it makes no difference here
// whether the stepper has published one.
void CSwcAxisFabricFeedY::getMinValueUpperMm(float& mm) {
  detail::answerLimit<TState>(*this, mm, 0.0F, [](const TState&) { return 0.0F; });
}

}  // namespace SWC
