/*
 * Moves a needle position into the published allowed ranges and then keeps it from crossing a
 * barrier. fitToNeedleBarRanges drives the sequence: it reads the ranges, lets
 * fitIntoAllowedRanges correct the value, applies limitToBarrier from the needle's actual
 * position, and finally tests the resulting value. The barrier step depends on a flag held by the
 * controller, so it can apply in one call and not in another.
 */
#include "sewing/execution/swc/swc_needle_bar_range_fit.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "core/helpers/helpers.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/variant.h"
#include "sewing/controller/swc/sewing_controller_interface.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/swc_axis_server.h"
#include "sewing/execution/swc/swc_logical_axis.h"

namespace SWC {

namespace {

constexpr double kRangeTolerance = 0.00001;
constexpr double kBarrierStep = 0.01;
constexpr double kBarrierDeadBand = 0.05;
constexpr double kBarrierClearance = 0.1;

// The published list of doubles of the id; none when it has no such value.
const std::vector<double>* publishedList(const PARI::TParameterConstPtr& parameter) {
  // The result points into the parameter's own value, so the caller must hold the parameter
  // pointer for as long as it uses the list.
  if (!hasValue(parameter)) return nullptr;
  const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
  if (!value->isDoubleVector()) return nullptr;
  return &value->getDoubleVector();
}

double rounded(double value, double step) {
  helpers::roundToMultiple(value, step);
  return value;
}

}  // namespace

bool fitToNeedleBarRanges(ISewingController& controller, double& value, bool adjust, bool& adjusted) {
  traceParts(TCSI::eTraceInfo, TCSI::eKindDefault,
             "CSwcCoordDistributor::fitToNeedleBarRanges()     Vor Anpassung   aValue = ", value);
  const PARI::TParameterConstPtr published =
      PARI::getLastParameterChanged(PARI::VYX_ALLOWED_NEEDLE_BAR_RANGE);
  BTI::CRangeVector<double> ranges;
  if (const std::vector<double>* boundaries = publishedList(published)) {
    ranges.assignBoundaries(*boundaries);
  }
  // This return leaves `adjusted` unwritten even with `adjust` set, so the caller must give it a
  // starting value.
  if (ranges.isEmpty()) return false;
  if (adjust) {
    const double margin = controller.getRestrictedRangeXTolerance();
    double fitted = value;
    // Reports the range fit alone; the barrier limit below may still change the value while this
    // stays false.
    adjusted = !fitIntoAllowedRanges(ranges, fitted, margin);
    if (adjusted) value = fitted;
    // The flag is only ever set here, so the barrier keeps applying after the drive stops until
    // the controller clears it.
    if (controller.isMainDriveRunning()) controller.setNeedleBarRangeFitted(true);
    if (controller.isNeedleBarRangeFitted()) {
      float actual = 0.0F;
      if (CSwcLogicalAxis* axis = CSwcAxisServer::getInstance()->getNeedlePositionX()) {
        axis->readActualValue(actual);
      }
      limitToBarrier(static_cast<double>(actual), value);
    }
  }
  // Tested last, because the barrier may have moved the value out of the allowed ranges again.
  const bool inside = ranges.contains(value, kRangeTolerance);
  traceParts(TCSI::eTraceInfo, TCSI::eKindDefault,
             "CSwcCoordDistributor::fitToNeedleBarRanges()     Nach Anpassung  aValue = ", value);
  return inside;
}

// Walks the edges in ascending order, with lo and hi holding the latest opening and closing
// positions. The ranges must not be empty, or both would stay 0 and the value would become 0.
// Example with ranges -3 to -1 and 2 to 4 and margin 0.5: 1 becomes 2.5, 0 becomes -1.5 and 5
// becomes 3.5.
bool fitIntoAllowedRanges(const BTI::CRangeVector<double>& ranges, double& value, double margin) {
  if (ranges.contains(value, kRangeTolerance)) return true;
  double lo = 0.0;
  double hi = 0.0;
  double previousEnd = value;
  bool first = true;
  bool havePrevious = false;
  const auto& edges = ranges.getEdges();
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const double position = edges[i].position;
    if (first) {
      lo = position;
      if (lo > value) {
        // Before the first range: its start, then the end step below.
        value = lo;
        // The closing edge has not been visited yet, so it is looked up ahead; the end step needs
        // the range's width.
        hi = i + 1 < edges.size() ? edges[i + 1].position : lo;
        break;
      }
    } else {
      // A negative step closes a range, any other opens one.
      if (edges[i].step < 0) {
        hi = position;
      } else {
        lo = position;
      }
      if (lo < value && value < hi) break;
    }
    if (havePrevious && lo > value) {
      // In the gap before this range: to the nearer side, the earlier range
      // on a tie.
      const double distance = std::fabs(value - previousEnd);
      value = lo - value < distance ? lo + margin : previousEnd - margin;
      return false;
    }
    previousEnd = hi;
    havePrevious = true;
    first = false;
  }
  // Example: past a last range of 2 to 2.3 with margin 0.5, the value becomes 2.15, since a full
  // margin would leave the range on its other side.
  if (hi - lo < margin) {
    value = lo + (hi - lo) / 2.0;
  } else if (value - lo < hi - value) {
    value = lo + margin;
  } else {
    value = hi - margin;
  }
  return false;
}

void limitToBarrier(double current, double& target) {
  const PARI::TParameterConstPtr published = PARI::getLastParameterChanged(PARI::VYX_NEEDLE_BAR_BARRIER);
  const std::vector<double>* barrier = publishedList(published);
  if (barrier == nullptr) return;
  const double position = rounded(current, kBarrierStep);
  // The target stays rounded even when the move is then left alone.
  helpers::roundToMultiple(target, kBarrierStep);
  if (barrier->empty() || std::fabs(position - target) <= kBarrierDeadBand) return;
  double lower = 0.0;
  double upper = 0.0;
  for (std::size_t i = 0; i < barrier->size(); i += 2) {
    lower = (*barrier)[i];
    // An unpaired last entry serves as both ends of its stretch.
    upper = i + 1 < barrier->size() ? (*barrier)[i + 1] : lower;
    if (lower <= position && position <= upper) break;
  }
  lower = rounded(lower, kBarrierStep);
  upper = rounded(upper, kBarrierStep);
  // Example for a stretch of 10 to 20 with the needle at 15: a target of 25 becomes 19.9 and one
  // of 5 becomes 10.1, while 20 itself is kept.
  if (target > position && target > upper) {
    target = upper - kBarrierClearance;
  } else if (target <= position && target < lower) {
    target = lower + kBarrierClearance;
  }
}

}  // namespace SWC
