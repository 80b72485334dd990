/*
 * Keeps the last feed and the last range bounds in function-local statics, one set per message
 * class. The public static readers and resets take the lock of the class's channel around them,
 * because lastFeedMm and current hand out bare references without locking.
 */
#include "axes/ufyi/ufy_messages.h"

#include "serialization/bti/mutex.h"

namespace UFYI {

float& CMsgUFYSetWorkFeedMm::lastFeedMm() {
  static float last = 0.0F;
  return last;
}

float CMsgUFYSetWorkFeedMm::getLastFeedMm() {
  BTI::CMutexGuard guard(channel().getLock());
  return lastFeedMm();
}

void CMsgUFYSetWorkFeedMm::forgetLast() {
  BTI::CMutexGuard guard(channel().getLock());
  lastFeedMm() = 0.0F;
}

CMsgUFYSetMaxTraversingRangeMm::SBounds& CMsgUFYSetMaxTraversingRangeMm::current() {
  static SBounds bounds;
  return bounds;
}

void CMsgUFYSetMaxTraversingRangeMm::describe(SERI::ISerContext& context) {
  TSetMaxTraversingRangeMm::describe(context);
  BTI::CMutexGuard guard(channel().getLock());
  AXES::describeSimple(context, "CurrentMaxTraversingRangeMmLowerBound", current().lower);
  AXES::describeSimple(context, "CurrentMaxTraversingRangeMmUpperBound", current().upper);
}

// Takes no lock itself, though the readers guard these bounds with the channel's lock, so the
// caller has to hold it.
void CMsgUFYSetMaxTraversingRangeMm::keepOnDelivery() {
  current() = SBounds{MaxTraversingRangeMmLowerBound, MaxTraversingRangeMmUpperBound};
}

void CMsgUFYSetMaxTraversingRangeMm::getCurrentMaxTraversingRange(float& lower, float& upper) {
  BTI::CMutexGuard guard(channel().getLock());
  lower = current().lower;
  upper = current().upper;
}

void CMsgUFYSetMaxTraversingRangeMm::forgetLast() {
  BTI::CMutexGuard guard(channel().getLock());
  current() = SBounds{};
}

}  // namespace UFYI
