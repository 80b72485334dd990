/*
 * Turns window entries and encoder positions into a shaft speed and publishes its changes. The
 * window callback counts entries while cyclic ticks count time; once the period is over, `measure`
 * combines both, hands the speed to the handler and keeps direction and position as the base of
 * the next measurement. Callbacks and ticks share the counters without a lock, so they must stay
 * on one thread.
 */
#include "maindrive/ums/speed_msg_handler.h"

#include "maindrive/ums/ums_trace.h"
#include "parameters/pari/param_cmd.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "system/tcsi/assertion.h"

namespace UMS {
namespace {

constexpr const char* kSourceFile = "ums/defaultconfig/cspeedmeasuring";

}  // namespace

// ---- CSpeedMeasuring ----

CSpeedMeasuring::CSpeedMeasuring(std::int32_t periodMs, ISpeedMeasureCB* receiver, oxf::OMThread* thread)
    : periodMs_(periodMs), receiver_(receiver) {
  CWindowEncoderManager* manager = CWindowEncoderManager::getInstanceForThread(thread);
  TCSI::assertThat(manager != nullptr, kSourceFile);
  setManager(manager);
  window_ = &manager->findWindow(kWindowName);
  encoderSize_ = manager->getEncoderSize();
  previousDirection_ = manager->getDirection();
  std::int32_t position = 0;
  // A failed read counts as position 0. Position and stamp form the base of the first measurement,
  // so they are taken before the ticks begin.
  previousPosition_ = manager->readPosition(position) ? static_cast<std::uint32_t>(position) : 0;
  OSSI::ossGetTimeStamp(stamps_[0]);
  registerAtWindow(*window_, true, false, nullptr);
  stampCounter_ = 1;
  startCyclic(kTickMs);
}

CSpeedMeasuring::~CSpeedMeasuring() {
  MSGI::CMsgTimerReceiver::stop();
  registerAtWindow(*window_, false, false, nullptr);
}

void CSpeedMeasuring::onWindow(const std::string&, bool inWindow, std::int32_t, std::int32_t,
                               UMSI::CWindow2ReceiverList*) {
  if (inWindow) ++rotations_;
}

void CSpeedMeasuring::onTimeout(MSGI::CMsgTimer&) {
  ++ticks_;
  // With a period of 500 the first three ticks raise `elapsed_` to 600 and the fourth measures,
  // with `ticks_` at 4. `measure` reads `ticks_`, so the reset has to follow it.
  if (elapsed_ < periodMs_) {
    elapsed_ += kTickMs;
    return;
  }
  measure();
  elapsed_ = 0;
  ticks_ = 0;
}

void CSpeedMeasuring::measure() {
  CWindowEncoderManager& manager = *getManager();
  const std::int32_t direction = manager.getDirection();
  std::int32_t read = 0;
  std::uint32_t position = manager.readPosition(read) ? static_cast<std::uint32_t>(read) : 0;
  std::int32_t correction = 0;
  std::int64_t iterations = 0;
  OSSI::ossGetTimeStamp(stamps_[stampCounter_ % 2]);
  const std::int32_t measureTimeUs =
      OSSI::ossGetTimeStampDiff(stamps_[(stampCounter_ + 1) % 2], stamps_[stampCounter_ % 2]);
  ++stampCounter_;
  // A direction of 0 at one end goes with the known one at the other; 1 against -1, or 0 at both
  // ends, is neither, and the speed becomes 0.
  const bool forward = (previousDirection_ == 1 && direction == 1) || (previousDirection_ == 0 && direction == 1) ||
                       (previousDirection_ == 1 && direction == 0);
  const bool backward = (previousDirection_ == -1 && direction == -1) ||
                        (previousDirection_ == 0 && direction == -1) || (previousDirection_ == -1 && direction == 0);
  if ((forward || backward) && encoderSize_ != 0) {
    // The window is entered forward where the shaft arrives at Start,
    // backward where it arrives at Stop: positions are reckoned from there in
    // the direction of travel, so that the turns are counted by the entries
    // alike in both directions.
    const std::int64_t size = encoderSize_;
    const std::int64_t origin = backward ? window_->getStop() : window_->getStart();
    const std::int64_t sign = backward ? -1 : 1;
    // The second `% size` brings negative remainders into 0 .. size - 1: for size 1000, origin 900
    // and position 100 going forward, -800 becomes 200.
    const std::int64_t now = ((sign * (static_cast<std::int64_t>(position) - origin)) % size + size) % size;
    const std::int64_t before = ((sign * (static_cast<std::int64_t>(previousPosition_) - origin)) % size + size) % size;
    // An entry the window has not reported yet.
    if (window_->contains(position) && !window_->isInWindow()) {
      ++rotations_;
      // The window's own report of this entry will add 1 later; the next count starts at -1 to
      // cancel it.
      correction = -1;
    }
    // Where `now` is not beyond `before`, one entry stands for the crossed origin: with size 1000,
    // going from 900 to 100 with one entry gives 200 positions, which over 800 ms is 15 rpm.
    iterations = now > before ? now - before + size * rotations_ : now + size - before + (rotations_ - 1) * size;
  }
  // The span is that of the ticks since the last measurement.
  const std::int64_t spanMs = static_cast<std::int64_t>(ticks_) * kTickMs;
  // Formed in 64 bits, since 35792 positions times 60000 already exceed a signed 32-bit value.
  // Fractions of an rpm are cut off, and a span of 0 gives 0.
  const std::int64_t speed =
      iterations > 0 && spanMs != 0 ? iterations * 60000 / (static_cast<std::int64_t>(encoderSize_) * spanMs) : 0;
  // A dropped value leaves `lastSpeed_` as it was and the receiver uncalled; the base for the next
  // measurement moves on regardless.
  if (speed > kHighestSpeed) {
    trace(getTraceSource(), TCSI::eTraceInfo, "Wrong Speed value: ", static_cast<std::uint32_t>(speed));
  } else if (receiver_ != nullptr) {
    lastSpeed_ = static_cast<std::uint32_t>(speed);
    receiver_->onSpeed(lastSpeed_);
  }
  if (lastSpeed_ >= 5) {
    trace(getTraceSource(), TCSI::eTraceInfo, "Drehzahl=", lastSpeed_, " rpm", " (iterations: ",
          static_cast<std::int32_t>(iterations), " measuretime: ", measureTimeUs, " actualPosition :", position,
          " position :", previousPosition_, " actualRotations :", rotations_);
  }
  previousDirection_ = direction;
  previousPosition_ = position;
  rotations_ = correction;
}

// ---- CSpeedMsgHandler ----

CSpeedMsgHandler::CSpeedMsgHandler(oxf::OMThread* thread)
    : thread_(thread), speed_("Speed (rpm)", getTraceSource(), 0) {}

CSpeedMsgHandler::~CSpeedMsgHandler() = default;

void CSpeedMsgHandler::start() {
  CWindowEncoderManager* manager = CWindowEncoderManager::getInstanceForThread(thread_);
  if (manager != nullptr && manager->hasWindow(CSpeedMeasuring::kWindowName)) {
    measuring_ = std::make_unique<CSpeedMeasuring>(kPeriodMs, this, thread_);
  } else {
    // The window set was refused when it was read.
    trace(getTraceSource(), TCSI::eTraceError, "No speed measuring without the window ",
          CSpeedMeasuring::kWindowName);
  }
  publish();
}

void CSpeedMsgHandler::onSpeed(std::uint32_t rpm) {
  const auto value = static_cast<std::int32_t>(rpm);
  speed_.value = value;
  // Changes within the hysteresis are not published, but the stand is: a
  // shaft that stops from 1 or 2 rpm would otherwise read as turning.
  if (value > last_ + kHysteresis || value < last_ - kHysteresis || (value == 0 && last_ != 0)) {
    // The comparison is with the last published value, so slow drift adds up: from 100, 102 is
    // held back and 103 is sent.
    last_ = value;
    publish();
  }
}

void CSpeedMsgHandler::publish() {
  send(PARI::makeParameter(PARI::VYX_CURRENT_SPEED, new PARI::CVariant(last_), new PARI::CVariant(std::int32_t{0}),
                           new PARI::CVariant(kSpeedMax)));
}

}  // namespace UMS
