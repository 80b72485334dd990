/*
 * Walks a reference speed to its target, one clamped step per tick, and writes each value to the
 * drive. A request stores the values and raises the start event; `onInit` takes the first step and
 * starts the timer, `onAccelerate` takes the rest and stops the timer at the target or on request.
 */
#include "maindrive/ums/speed_ramp.h"

#include "maindrive/ums/drive.h"
#include "maindrive/ums/wrapping.h"

namespace UMS {

CSpeedRamp::CSpeedRamp(CDrive* owner, oxf::OMThread* thread) : OMReactive(thread), owner_(owner) {}

CSpeedRamp::~CSpeedRamp() { stop(); }

void CSpeedRamp::raise(oxf::OMEventId id) {
  oxf::OMEvent event(id);
  (void)takeTrigger(event);
}

void CSpeedRamp::startRamp(std::int32_t from, std::int32_t to, std::int32_t step) {
  if (to < kMinRampSpeed && from < kMinRampSpeed) {
    if (owner_ != nullptr) owner_->setReferenceSpeed(static_cast<std::uint32_t>(to));
    return;
  }
  start_ = from > kMinRampSpeed ? from : kMinRampSpeed;
  current_ = start_;
  target_ = to < kMinRampSpeed ? 0 : to;
  step_ = step;
  raise(toStartRamp_CSpeedRamp_Event);
}

void CSpeedRamp::stopRamp() { raise(toStopRamp_CSpeedRamp_Event); }

bool CSpeedRamp::getCurrent(std::int32_t* out) const {
  if (active_ && out != nullptr) *out = current_;
  return active_;
}

void CSpeedRamp::onTimeout(MSGI::CMsgTimer&) { raise(toTimer_CSpeedRamp_Event); }

bool CSpeedRamp::step() {
  bool done = false;
  // The direction comes from `start_`, not `current_`. A request from 0 to 250 with step 60 starts
  // at 100 and gives 160, 220 and 250, the last cut back from 280.
  if (start_ < target_) {
    current_ = wrappingAdd(current_, step_);
    if (current_ >= target_) {
      current_ = target_;
      done = true;
    }
  } else if (start_ > target_) {
    current_ = wrappingSubtract(current_, step_);
    if (current_ <= target_) {
      current_ = target_;
      done = true;
    }
  } else {
    current_ = target_;
    done = true;
  }
  if (owner_ != nullptr) owner_->setReferenceSpeed(static_cast<std::uint32_t>(current_));
  return done;
}

oxf::TakeEventStatus CSpeedRamp::onInit(oxf::OMEvent& ev) {
  if (ev.getId() != toStartRamp_CSpeedRamp_Event) return oxf::eEventNotConsumed;
  // The first step is taken at the request; only an unfinished ramp goes on.
  if (step()) return oxf::eEventConsumed;
  // A ramp done in one step never gets here: it starts no timer and `active_` stays false.
  startCyclic(kTickMs);
  return transition(accelerate_);
}

oxf::TakeEventStatus CSpeedRamp::onAccelerate(oxf::OMEvent& ev) {
  switch (ev.getId()) {
    case toStopRamp_CSpeedRamp_Event:
      // Nothing is written here, so the drive keeps the last speed it was given.
      stop();
      return transition(init_);
    case toTimer_CSpeedRamp_Event:
      if (!step()) return oxf::eEventConsumed;
      stop();
      return transition(init_);
    default:
      return oxf::eEventNotConsumed;
  }
}

}  // namespace UMS
