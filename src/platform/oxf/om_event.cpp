/*
 * Settles whether a kept event's owner or its last holder deletes it.
 */
#include "platform/oxf/om_event.h"

namespace oxf {

void OMEvent::releaseKept(OMEvent* ev) noexcept {
  if (ev == nullptr) return;
  // Flag and count change in one atomic word, so release and last drop cannot both delete.
  const std::uint16_t before = ev->state_.fetch_or(kReleased, std::memory_order_acq_rel);
  if ((before & kHeldMask) == 0) delete ev;
}

}  // namespace oxf
