/*
 * Holds the last control-unit switch in one process-wide flag, which both public functions access
 * under the channel's lock.
 */
#include "axes/pfpi/pfp_messages.h"

#include "serialization/bti/mutex.h"

namespace PFPI {

bool& CMsgPFPControlUnit::lastActive() {
  static bool last = false;
  return last;
}

bool CMsgPFPControlUnit::getLastActive() {
  BTI::CMutexGuard guard(channel().getLock());
  return lastActive();
}

void CMsgPFPControlUnit::forgetLast() {
  BTI::CMutexGuard guard(channel().getLock());
  lastActive() = false;
}

}  // namespace PFPI
