// What the axes that position a stepper (fabric feed X and Y, upper feed Y,
// needle position X) share: the move of a stitch and the answer of a limit
// from the actuator's last published state.
#pragma once

#include <cstdint>

#include "core/helpers/helpers.h"
#include "sewing/execution/swc/swc_logical_axis.h"

namespace SWC::detail {

// A limit that is the negative of a field: the field times -1 when it is
// above 0, else the field itself.
template <class T>
T negated(T value) {
  return value > 0 ? static_cast<T>(-value) : value;
}

// Unavailable: the default, with the axis's message. Available: the value
// read from the last state message, or the output left alone while the
// actuator published none.
template <class TState, class TValue, class FRead>
void answerLimit(CSwcLogicalAxis& axis, TValue& out, TValue fallback, FRead read) {
  if (!axis.isAvailable()) {
    out = fallback;
    axis.traceMessage();
    return;
  }
  const auto last = TState::getLastMessage();
  if (!last.isNull()) out = read(*last);
}

// Whether a looked-up actual value differs from the one before the look-up.
inline bool differs(float before, float now) { return !helpers::floatEquals(before, now, 0.0001F); }

// The stored range to the actuator, which then knows it.
template <class TRangeSender>
void sendStoredRange(CSwcLogicalAxis& axis, TRangeSender& rangeSender) {
  rangeSender.send(axis.getMyMaxTraversingRangeMmLowerBound(), axis.getMyMaxTraversingRangeMmUpperBound(),
                   axis.getMyMaxStroke());
  axis.setMaxTraversingRangeHasChanged(false);
}

// The last value sent; unavailable: 0, with the axis's message.
inline void answerLastValue(CSwcLogicalAxis& axis, float& value, float lastValue) {
  if (axis.isAvailable()) {
    value = lastValue;
    return;
  }
  value = 0.0F;
  axis.traceMessage();
}

// A Y feed's actual value: the last value sent, or the "WorkFeedMm" of the
// last state while it knows where it stands.
template <class TState>
bool readFeedMm(float& value, float lastValue) {
  value = lastValue;
  const auto last = TState::getLastMessage();
  if (!last.isNull() && last->WorkFeedSteps.has_value() && last->WorkFeedMm.has_value()) {
    value = static_cast<float>(*last->WorkFeedMm);
  }
  return differs(lastValue, value);
}

// The move of a stitch: nothing while the actuator cannot be reached (its
// message), nothing while the axes may not move, nothing when the actuator
// stands at the value already; else the range first when it changed, then
// the move with the value limited to the actuator's range, which becomes
// the last value.
template <class TRangeSender, class FSendMove>
void movePositioningAxis(CSwcLogicalAxis& axis, float value, float& lastValue, TRangeSender& rangeSender,
                         FSendMove sendMove) {
  if (!axis.isAvailable()) {
    axis.traceMessage();
    return;
  }
  float last = lastValue;
  const bool changed = axis.readActualValue(last);
  if (!CSwcLogicalAxis::getAxesMayMove()) return;
  if (!changed && helpers::floatEquals(last, value, 0.001F)) return;
  if (axis.getMaxTraversingRangeHasChanged()) sendStoredRange(axis, rangeSender);
  CSwcLogicalAxis::clampToMaxValueRange(value, &axis);
  sendMove(value);
  lastValue = value;
}

}  // namespace SWC::detail
