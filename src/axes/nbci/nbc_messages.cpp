/*
 * Keeps the last delivered basting magnet request in a function-local static, which is read and
 * reset under the channel's lock.
 */
#include "axes/nbci/nbc_messages.h"

#include "serialization/bti/mutex.h"

namespace NBCI {

std::int32_t& CMsgNBCSetBastingMagnet::lastOn() {
  static std::int32_t last = -1;
  return last;
}

std::int32_t CMsgNBCSetBastingMagnet::getLastBastingMagnetOn() {
  BTI::CMutexGuard guard(channel().getLock());
  return lastOn();
}

void CMsgNBCSetBastingMagnet::forgetLast() {
  BTI::CMutexGuard guard(channel().getLock());
  lastOn() = -1;
}

}  // namespace NBCI
