// Needle-bar range fitting: before a needle position X goes to its axis, the
// coordinate distributor can move it into the needle bar's allowed ranges
// (VYX_ALLOWED_NEEDLE_BAR_RANGE, boundaries in ascending pairs) and keep it
// from crossing a barrier (VYX_NEEDLE_BAR_BARRIER, pairs of lower and upper
// positions within which the needle may move) from where it stands. Both
// lists are read from their last published value. Positions in mm.
//
// Threads: the sewing controller's thread.
#pragma once

#include "serialization/bti/range_vector.h"

namespace SWC {

class ISewingController;

// Fits the value into the allowed ranges when `adjust` is set, then limits
// it to the barrier around the needle's actual position once the controller
// says the ranges are fitted (which a running main drive makes so). The
// margin kept from a range's edge is the controller's restricted-range
// tolerance. `adjusted` tells whether the value moved; it is written only
// with `adjust`. Answers whether the value lies in an allowed range; false,
// the value kept, when there are no allowed ranges.
bool fitToNeedleBarRanges(ISewingController& controller, double& value, bool adjust, bool& adjusted);

// True, the value unchanged, when it lies in a range (within 0.00001);
// otherwise the value moves to the margin inside the nearest range (equal
// distances go to the earlier range; a range narrower than the margin takes
// its middle) and the answer is false.
bool fitIntoAllowedRanges(const BTI::CRangeVector<double>& ranges, double& value, double margin);

// Keeps the target (rounded to 0.01) 0.1 inside the barrier stretch that
// holds the current position, when it would leave it in the direction it
// moves; moves of 0.05 or less are left alone.
void limitToBarrier(double current, double& target);

}  // namespace SWC
