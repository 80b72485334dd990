#include "scripts/cmdi/cmd_reactive.h"

#include <utility>

namespace CMDI {

ACmdReactive::~ACmdReactive() {
  for (oxf::OMEvent* ev : deferred_) ev->leaveHold();
}

void ACmdReactive::post(oxf::OMEvent* ev) {
  {
    std::lock_guard lk(m_);
    if (!deferred_.empty()) {
      ev->enterHold();
      deferred_.push_back(ev);
      return;
    }
  }
  // Once the event is queued this object may be gone (its own thread may
  // take the event and end it): nothing of it is touched after a send that
  // went through.
  if (send(ev)) return;
  std::lock_guard lk(m_);
  ev->enterHold();
  deferred_.push_back(ev);
  if (retry_.isNull()) retry_ = scheduleTimeout(0);
}

oxf::TakeEventStatus ACmdReactive::handleEvent(oxf::OMEvent& ev) {
  std::deque<oxf::OMEvent*> due;
  bool retry = false;
  if (ev.getId() == oxf::OMTimeoutEventId) {
    std::lock_guard lk(m_);
    retry = !retry_.isNull() && isTimeout(ev, retry_);
    if (retry) {
      due.swap(deferred_);
      retry_.reset();
    }
  }
  if (!retry) return OMReactive::handleEvent(ev);
  for (oxf::OMEvent* waiting : due) {
    if (!waiting->isReleased()) takeTrigger(*waiting);
    waiting->leaveHold();
  }
  return oxf::eEventConsumed;
}

std::size_t ACmdReactive::getDeferredCount() {
  std::lock_guard lk(m_);
  return deferred_.size();
}

}  // namespace CMDI
