#include "platform/oxf/om_event.h"

namespace oxf {

void OMEvent::releaseKept(OMEvent* ev) noexcept {
  if (ev == nullptr) return;
  const std::uint16_t before = ev->state_.fetch_or(kReleased, std::memory_order_acq_rel);
  if ((before & kHeldMask) == 0) delete ev;
}

void OMEvent::enterHold() noexcept { state_.fetch_add(1, std::memory_order_acq_rel); }

std::uint16_t OMEvent::dropHold() noexcept {
  std::uint16_t word = state_.load(std::memory_order_acquire);
  // An event that never entered (a runtime event, or one queued past
  // `OMReactive::send`) has nothing to drop.
  while ((word & kHeldMask) != 0 &&
         !state_.compare_exchange_weak(word, static_cast<std::uint16_t>(word - 1),
                                       std::memory_order_acq_rel, std::memory_order_acquire)) {
  }
  return word;
}

void OMEvent::leaveHold() noexcept {
  // Decided on the one word read by the drop: once it is dropped, an owner
  // that lets go on another thread may delete a kept event at any moment.
  const std::uint16_t before = dropHold();
  if ((before & kKept) == 0) {
    delete this;
  } else if ((before & kReleased) != 0 && (before & kHeldMask) <= 1) {
    delete this;
  }
}

}  // namespace oxf
