/*
 * Runs two parts that meet in addBrakeTime. The PWM turns start, stop and its timer tick into
 * events for its statechart, whose entry and exit actions switch the output and load the
 * countdown. Each tick handled in BrakeOn adds time to the observer's current slot. The observer's
 * own slower tick sums the slots, moves on to the next one and decides whether an over-heat is
 * reported.
 */
#include "maindrive/ums/brake_pwm.h"

#include <numeric>

#include "io/iopi/io_point_kinds.h"
#include "maindrive/ums/ums_trace.h"
#include "system/exmi/exception.h"
#include "system/exmi/exm_mgr.h"

namespace UMS {

// ---- CBrakePWM ----

CBrakePWM::CBrakePWM(oxf::OMThread* thread) : OMReactive(thread) {}

// The qualified name is needed: the class's own stop() would only raise an event and leave the
// timer running.
CBrakePWM::~CBrakePWM() { MSGI::CMsgTimerReceiver::stop(); }

void CBrakePWM::raise(oxf::OMEventId id) {
  oxf::OMEvent event(id);
  (void)takeTrigger(event);
}

void CBrakePWM::start(std::int32_t dutyPercent) {
  // Integer division drops the remainder: 35 percent gives 3 on ticks. 100 percent gives 10, a
  // full cycle, which selects the continuous brake.
  onTicks_ = dutyPercent / 10;
  raise(toStartBrake_CBrakePWM_Event);
}

void CBrakePWM::stop() { raise(toStopBrake_CBrakePWM_Event); }

void CBrakePWM::onTimeout(MSGI::CMsgTimer&) { raise(toTimer_CBrakePWM_Event); }

void CBrakePWM::setBrake(std::uint32_t value) {
  if (output_ != nullptr) output_->setValue(value);
}

// Tests before it decrements, so a loaded count of 3 ends the phase on the fourth tick.
bool CBrakePWM::countDown() {
  if (remaining_ == 0) return true;
  --remaining_;
  return false;
}

oxf::TakeEventStatus CBrakePWM::onNotBraking(oxf::OMEvent& ev) {
  return ev.getId() == toStartBrake_CBrakePWM_Event ? transition(braking_) : oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CBrakePWM::onBraking(oxf::OMEvent& ev) {
  return ev.getId() == toStopBrake_CBrakePWM_Event ? transition(notBraking_) : oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CBrakePWM::onBrakeOn(oxf::OMEvent& ev) {
  if (ev.getId() != toTimer_CBrakePWM_Event) return oxf::eEventNotConsumed;
  // Reported before the countdown, so the tick that ends the phase counts too: 3 on ticks give
  // four reports, 40 ms per cycle.
  if (observer_ != nullptr) observer_->addBrakeTime(static_cast<std::int32_t>(kTickMs));
  return countDown() ? transition(brakeOff_) : oxf::eEventConsumed;
}

oxf::TakeEventStatus CBrakePWM::onBrakeOff(oxf::OMEvent& ev) {
  if (ev.getId() != toTimer_CBrakePWM_Event) return oxf::eEventNotConsumed;
  return countDown() ? transition(brakeOn_) : oxf::eEventConsumed;
}

void CBrakePWM::enterBraking() {
  // With a full cycle no tick arrives, so nothing can end BrakeOn but the stop event.
  if (onTicks_ < kCycleTicks) startCyclic(kTickMs);
}

void CBrakePWM::exitBraking() {
  if (onTicks_ < kCycleTicks) MSGI::CMsgTimerReceiver::stop();
}

void CBrakePWM::enterBrakeOn() {
  setBrake(1);
  remaining_ = onTicks_;
}

// Releases the output at the end of a phase and also on a stop, since leaving Braking leaves its
// active leaf as well.
void CBrakePWM::exitBrakeOn() { setBrake(0); }

void CBrakePWM::enterBrakeOff() { remaining_ = kCycleTicks - onTicks_; }

// ---- CBrakeObserver ----

CBrakeObserver::CBrakeObserver() { startCyclic(kTickMs); }

CBrakeObserver::~CBrakeObserver() { stop(); }

bool CBrakeObserver::checkConfiguration() { return config_.check(traceSource_); }

void CBrakeObserver::addBrakeTime(std::int32_t ms) {
  slots_[static_cast<std::size_t>(current_)] += ms;
}

void CBrakeObserver::onTimeout(MSGI::CMsgTimer&) {
  // A configuration that failed its check keeps the observer on the whole
  // ring rather than outside it.
  const std::int32_t window = config_.ObservingTimeS;
  const std::int32_t observed = window >= 1 && window <= kSlotCount ? window : kSlotCount;
  // Includes the slot filled during the second just ended; it must be summed before the index
  // moves.
  const std::int32_t sum = std::accumulate(slots_.begin(), slots_.begin() + observed, 0);
  brakeTime_.value = sum;
  if (current_ + 1 >= observed) {
    current_ = 0;
    trace(traceSource_, TCSI::eTraceInfo, "BrakeTime: ", sum, ", ", window);
  } else {
    ++current_;
  }
  // Empties the slot that is filled next, which drops the oldest second from the window. Without
  // this, new time would pile up on the time of the previous round.
  slots_[static_cast<std::size_t>(current_)] = 0;
  if (sum <= config_.MaxBrakeTimeMs) {
    overHeated_ = false;
  } else if (!overHeated_) {
    overHeated_ = true;
    reportOverheat();
  }
}

void CBrakeObserver::onCMsgUMSDriveState(UMSI::CMsgUMSDriveState&) {
  if (overHeated_) reportOverheat();
}

void CBrakeObserver::reportOverheat() {
  EXMI::raise(new EXMI::CVYX_MainDriveBlocked("Brake OverHeat"));
  trace(traceSource_, TCSI::eTraceError, "Main Motor Blocked: Brake Overheat");
}

}  // namespace UMS
