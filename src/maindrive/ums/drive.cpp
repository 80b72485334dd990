/*
 * Decides what the drive does with a speed request and carries it out on the motor outputs.
 * setSpeed stores the target, direction and ramp first and then raises one internal event; the
 * states' handlers, entries and exits read those stored values, so the fields must be complete
 * before the event. Speeds that go through the calibration pass setReferenceSpeed and speedToDac
 * on their way to setDac, while a reversal and the power-down callback write the DAC directly.
 * createParts has to run before readConfiguration and initialize, because both use the companions
 * without checking them for null.
 */
#include "maindrive/ums/drive.h"

#include <limits>
#include <utility>

#include "maindrive/ums/brake_pwm.h"
#include "maindrive/ums/hammer_observer.h"
#include "maindrive/ums/speed_ramp.h"
#include "maindrive/ums/ums_points.h"
#include "maindrive/ums/ums_trace.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_set_packer.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/om_thread.h"
#include "sensors/pdoi/power_down_observer_mgr.h"
#include "storage/plai/persistence_mgr.h"
#include "system/tcsi/assertion.h"

namespace UMS {
namespace {

constexpr std::int32_t kHammerMinSpeed = 100;

}  // namespace

CDrive::CDrive(oxf::OMThread* thread)
    : OMReactive(thread), calibration_(std::make_unique<PARI::CPublicParamSetPacker>(kCalibrationSetName)) {}

CDrive::~CDrive() {
  if (PDOI::IPowerDownObserverMGR* powerDown = PDOI::IPowerDownObserverMGR::instance()) {
    if (PDOI::IPowerDownObserver* observer = powerDown->getPowerDownObserver()) observer->unregisterPowerDown(this);
  }
  stop();
  // The companions call the drive; they go first.
  hammer_.reset();
  brakePwm_.reset();
  ramp_.reset();
  // Released after the brake PWM, which was handed a plain pointer to it in initialize.
  brakeObserver_.reset();
}

bool CDrive::createParts() {
  oxf::OMThread* const thread = getReactiveThread();
  ramp_ = std::make_unique<CSpeedRamp>(this, thread);
  hammer_ = std::make_unique<CHammerObserver>(this, thread);
  brakePwm_ = std::make_unique<CBrakePWM>(thread);
  brakeObserver_ = std::make_unique<CBrakeObserver>();
  // The configuration gets plain pointers to these two, so this must happen before
  // readConfiguration loads the nested objects.
  config_.setNested(hammer_.get(), brakeObserver_.get());
  return true;
}

bool CDrive::readConfiguration() {
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  bool loaded = persistence != nullptr && persistence->loadObject(*this, kClassName);
  if (!loaded) trace(traceSource_, TCSI::eTraceError, "readConfiguration: \"", kClassName, "\" could not be read");
  // The check stands on the left of && so that it runs, and traces its findings, even when loading
  // has already failed. The two lines after it keep the same order for the same reason.
  loaded = config_.check(traceSource_) && loaded;
  loaded = brakeObserver_->checkConfiguration() && loaded;
  return calibration_->load() && loaded;
}

void CDrive::initialize(SYMI::TConfirmationTokenPtr token) {
  directionOut_ = findPoint("doMainMotorDirection", &IOPI::castToDigitalOutput);
  brakeOut_ = findOptionalPoint("doMainMotorBrake", &IOPI::castToDigitalOutput);
  dacOut_ = findPoint("aoMainMotor", &IOPI::castToAnalogOutput);
  speedIn_ = findPoint("diSpeed2", &IOPI::castToDigitalInput);
  if (directionOut_ != nullptr && dacOut_ != nullptr && speedIn_ != nullptr) {
    (void)prepare(directionOut_);
    // Only the output gets a defined level here. direction_ stays at -1, so the first request
    // other than 0 differs from it and takes the direction change: setSpeed(300, 0) compares 1
    // with -1.
    directionOut_->setValue(1);
    // Stays false without a brake output or when preparing it fails. setSpeed then uses the
    // acceleration event where it would otherwise brake.
    if (brakeOut_ != nullptr) brakeUsable_ = prepare(brakeOut_);
    (void)prepare(dacOut_);
    (void)prepare(speedIn_);
    speedLowOut_ = findOptionalPoint("doMainMotorSpeedLow", &IOPI::castToDigitalOutput);
    lowSpeedHighCurrentOut_ = findOptionalPoint("doLowSpeedHighCurrent", &IOPI::castToDigitalOutput);
    for (IOPI::IDigitalOutput* low : {speedLowOut_, lowSpeedHighCurrentOut_}) {
      if (low == nullptr) continue;
      (void)prepare(low);
      low->setValue(0);
    }
    if (IOPI::IDigitalOutput* pulse = findOptionalPoint("doABPosPulseLength", &IOPI::castToDigitalOutput)) {
      (void)prepare(pulse);
      pulse->setValue(kPulseLength);
    }
  } else {
    // Initialization carries on after this, with any of the points possibly null. That is why the
    // setters further down test their output before each write.
    trace(traceSource_, TCSI::eTraceError, "initialize: a required I/O point is missing");
    if (!token.isNull()) token->confirmFatalError();
  }
  (void)ramp_->startBehavior();
  hammer_->initialize();
  // Output and observer are handed over before the PWM's behaviour starts. The output is null when
  // the optional brake point does not exist.
  brakePwm_->setOutput(brakeOut_);
  brakePwm_->setObserver(brakeObserver_.get());
  (void)brakePwm_->startBehavior();
  if (PDOI::IPowerDownObserverMGR* powerDown = PDOI::IPowerDownObserverMGR::instance()) {
    PDOI::IPowerDownObserver* const observer = powerDown->getPowerDownObserver();
    TCSI::assertThat(observer != nullptr, kSourceFile);
    observer->registerPowerDown(this);
  }
}

bool CDrive::startBehavior() {
  oxf::OMThread* const thread = getReactiveThread();
  TCSI::assertThat(thread != nullptr && thread != &oxf::OMThread::getMainThread(), kSourceFile);
  return OMReactive::startBehavior();
}

void CDrive::raise(oxf::OMEventId id) {
  oxf::OMEvent event(id);
  (void)takeTrigger(event);
}

std::int32_t CDrive::setSpeed(std::int32_t speed, std::uint32_t ramp) {
  // Read before target_ is overwritten: without a running ramp getCurrentSpeed returns target_, so
  // a later call would give the new request instead of the old speed. speedAtRequest_ below
  // depends on the same order.
  const std::uint32_t current = getCurrentSpeed();
  const std::int32_t oldDirection = direction_;
  trace(traceSource_, TCSI::eTraceInfo, "onSetSpeed: ", speed, " ramp: ", ramp, " oldSpeed: ", current);
  speedRef_.value = speed;
  speedAtRequest_ = getCurrentSpeed();
  // A request of 0 keeps the direction, so a stop followed by a start the same way needs no
  // reversal.
  if (speed < 0) {
    direction_ = 0;
  } else if (speed > 0) {
    direction_ = 1;
  }
  // The magnitude of the smallest value does not fit: it wraps, as the
  // unsigned target it becomes.
  target_ = speed < 0 ? 0u - static_cast<std::uint32_t>(speed) : static_cast<std::uint32_t>(speed);
  // The signed speed is compared, so only forward requests allow hammering: 100 does, 99 and -500
  // do not.
  hammerAllowed_ = speed >= kHammerMinSpeed;
  rampStep_ = ramp;
  // The order of the cases matters. A stop wins over everything, and a new direction is tested
  // before standstill, so starting the other way from rest also runs the timed reversal.
  if (target_ == 0) {
    raise(toStopDrive_CDrive_Event);
    trace(traceSource_, TCSI::eTraceInfo, "toStopDrive");
  } else if (direction_ != oldDirection) {
    raise(toStartChangeDir_CDrive_Event);
  } else if (current == 0) {
    raise(toStartDrive_CDrive_Event);
  } else if (toleratedSpeed() < current && ramp == 0) {
    raise(brakeUsable_ ? toStartBrake_CDrive_Event : toStartAcc_CDrive_Event);
  } else if (target_ != current) {
    raise(toStartAcc_CDrive_Event);
  } else if (ramp != 0) {
    // A ramp to the speed it has: nothing to do.
  } else if (isSpeedWithinTolerance()) {
    trace(traceSource_, TCSI::eTraceInfo, "nicht bremsen!?");
  } else {
    trace(traceSource_, TCSI::eTraceInfo, "bremsen!");
    raise(brakeUsable_ ? toStartBrake_CDrive_Event : toStartAcc_CDrive_Event);
  }
  return 0;
}

std::uint32_t CDrive::getCurrentSpeed() const {
  std::int32_t current = 0;
  if (ramp_ != nullptr && ramp_->getCurrent(&current)) return static_cast<std::uint32_t>(current);
  return target_;
}

std::uint32_t CDrive::toleratedSpeed() const noexcept {
  const auto tolerance = static_cast<std::uint32_t>(config_.values.BrakeTolerance);
  // The division truncates: a target of 55 with a tolerance of 5 gives 55 + 275 / 100 = 57.
  return target_ + target_ * tolerance / 100u;
}

bool CDrive::isSpeedWithinTolerance() {
  // Without a speed input this preset stays, and so large a value counts as too fast rather than
  // as slow enough. A negative reading becomes a large unsigned number below, with the same
  // result.
  std::int32_t measured = std::numeric_limits<std::int32_t>::max();
  if (speedIn_ != nullptr) (void)speedIn_->getValue(measured);
  const auto value = static_cast<std::uint32_t>(measured);
  // The second test takes the tolerance as an absolute speed, for targets so small that the
  // percentage vanishes. With target 5 and tolerance 10 the first limit is 5 + 50 / 100 = 5, yet a
  // measured 8 still passes because it is below 10.
  return value <= toleratedSpeed() || value < static_cast<std::uint32_t>(config_.values.BrakeTolerance);
}

void CDrive::changeSpeed() {
  trace(traceSource_, TCSI::eTraceInfo, "Change Speed to ", target_);
  applySpeed();
}

void CDrive::resetSpeed() {
  // The brake is released before the speed is applied; changeSpeed differs only in leaving the
  // brake alone.
  setBrake(0);
  trace(traceSource_, TCSI::eTraceInfo, "Reset Speed ", target_);
  applySpeed();
}

void CDrive::applySpeed() {
  if (rampStep_ < 2) {
    setReferenceSpeed(target_);
    ramp_->stopRamp();
  } else {
    // Starts from the speed saved in setSpeed. target_ already holds the new value by now and
    // could not serve as the starting point.
    ramp_->startRamp(static_cast<std::int32_t>(speedAtRequest_), static_cast<std::int32_t>(target_),
                     static_cast<std::int32_t>(rampStep_));
  }
}

void CDrive::stopDrive(bool applyBrake) {
  trace(traceSource_, TCSI::eTraceInfo, "Stop Drive Speed ", target_);
  // The ramp ends first so that no further step of it can replace the zero reference. The brake
  // follows once the DAC has been lowered.
  ramp_->stopRamp();
  setReferenceSpeed(0);
  if (applyBrake) setBrake(1);
}

void CDrive::setDirectionOutput() {
  // direction_ is 0 or 1 by the time this runs, since both events that lead here are raised only
  // for a request other than 0. The initial -1 would turn into a huge unsigned value.
  if (directionOut_ != nullptr) directionOut_->setValue(static_cast<std::uint32_t>(direction_));
}

void CDrive::setBrake(std::uint32_t value) {
  if (brakeOut_ != nullptr) brakeOut_->setValue(value);
}

// Writes the raw value, past the calibration, and leaves reference_ as it was.
void CDrive::setDac(std::uint32_t value) {
  if (dacOut_ != nullptr) dacOut_->setValue(value);
}

void CDrive::setReferenceSpeed(std::uint32_t speed) {
  // Keeps the speed as passed in, before the limit to MaxSpeed that the conversion applies.
  reference_ = speed;
  trace(traceSource_, TCSI::eTraceInfo, "Reference Speed: ", speed);
  std::uint32_t dac = speedToDac(speed);
  if (dacOut_ != nullptr) {
    // Only calibration values that do not fit the output lead here.
    const auto maximum = static_cast<std::uint32_t>(dacOut_->getRangeMax());
    if (dac > maximum) {
      trace(traceSource_, TCSI::eTraceError, "DAC value ", dac, " above the output's maximum ", maximum);
      // With a maximum of 4095, a value of 5000 is written as 4095. The "Speed DAC" observable was
      // set in speedToDac and still shows 5000.
      dac = maximum;
    }
  }
  setDac(dac);
}

IOPI::IDigitalOutput* CDrive::lowSpeedOutput() const noexcept {
  return config_.values.LowSpeedLowCurrent ? speedLowOut_ : lowSpeedHighCurrentOut_;
}

std::int32_t CDrive::calibrationValue(std::int32_t id) const {
  const PARI::TParameterConstPtr parameter = calibration_->getParameter(id);
  // A missing parameter, a missing value and one that is not numeric all read as 0, without a
  // trace.
  if (parameter.isNull()) return 0;
  const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
  return value != nullptr && value->isNumeric() ? value->getLong() : 0;
}

// More than a conversion: it also switches the low-speed output and updates the observable, so
// calling it has an effect even if the result is never written to the DAC.
std::uint32_t CDrive::speedToDac(std::uint32_t speed) {
  const SSpeedCalibration calibration{calibrationValue(PARI::SRC_CALIBRATION_SPEED_FACTOR),
                                      calibrationValue(PARI::SRC_CALIBRATION_SPEED_DIVISOR),
                                      calibrationValue(PARI::SRC_CALIBRATION_SPEED_OFFSET),
                                      calibrationValue(PARI::SRC_CALIBRATION_SPEED_55RPM_VALUE)};
  const SConfiguration& values = config_.values;
  SDac dac = speedToDacValue(values, calibration, speed);
  IOPI::IDigitalOutput* const low = lowSpeedOutput();
  if (dac.range == SDac::eHigh) {
    // lowSpeedActive_ remembers what was last written, so the output is touched only when the
    // range changes. Without a selected output the flag stays false.
    if (lowSpeedActive_ && low != nullptr) {
      low->setValue(0);
      lowSpeedActive_ = false;
      if (values.LowSpeedLowCurrent) lowCurrentLowSpeed_ = false;
    }
    trace(traceSource_, TCSI::eTraceInfo, "aSpeed: ", dac.speed, " cSpeed: ", dac.speed);
  } else if (dac.range == SDac::eLow && !lowSpeedActive_ && low != nullptr) {
    low->setValue(1);
    lowSpeedActive_ = true;
    if (values.LowSpeedLowCurrent) lowCurrentLowSpeed_ = true;
  }
  if (!dac.calculated || dac.value < 0) {
    trace(traceSource_, TCSI::eTraceError, "Calculation Error valueDAC");
    // A negative value must not reach the cast below: -5 would become 4294967291, which
    // setReferenceSpeed would then limit to the full output.
    dac.value = 0;
  }
  trace(traceSource_, TCSI::eTraceInfo, "AusgangsSpannung: ", dac.value);
  speedDac_.value = dac.value;
  return static_cast<std::uint32_t>(dac.value);
}

// Taken only in `noHammer`; in the other states the event has no handler and is dropped. The
// counterpart below is likewise taken only in `Hammer`.
void CDrive::startHammer() { raise(toStartHammer_CDrive_Event); }
void CDrive::stopHammer() { raise(toStopHammer_CDrive_Event); }

// Only the DAC goes to 0; the brake, the reference and the active state stay as they are.
void CDrive::onPowerDown() { setDac(0); }

// `postHammer` and `braking` share this one timer, and the active state decides what a tick means.
// Each of them therefore stops it on exit.
void CDrive::onTimeout(MSGI::CMsgTimer&) { raise(toTimer_CDrive_Event); }

std::string CDrive::getActiveLeafName() const {
  for (const oxf::OMState* leaf : std::initializer_list<const oxf::OMState*>{
           &stopped_, &noHammer_, &hammer_state_, &postHammer_, &braking_, &preChangeDir_, &changeDir_,
           &postChangeDir_, &endChangeDir_}) {
    if (leaf->isActive()) return leaf->getName();
  }
  return {};
}

// ---- states ----

oxf::TakeEventStatus CDrive::onStopped(oxf::OMEvent& ev) {
  switch (ev.getId()) {
    case toStartDrive_CDrive_Event:
      return transition(running_, [this] {
        // The output can differ from direction_ here. Take a reversal from 1 to 0 whose output is
        // already switched, then a request forward again and then a stop: the drive ends in
        // `stopped` with direction_ 1 and the output at 0. The next forward start is no change of
        // direction, so it has to write the output itself.
        setDirectionOutput();
        resetSpeed();
      });
    case toStartChangeDir_CDrive_Event:
      return transition(changeDirection_);
    default:
      return oxf::eEventNotConsumed;
  }
}

oxf::TakeEventStatus CDrive::onRunning(oxf::OMEvent& ev) {
  switch (ev.getId()) {
    case toStopDrive_CDrive_Event:
      return transition(stopped_, [this] { stopDrive(true); });
    case toStartChangeDir_CDrive_Event:
      return transition(changeDirection_);
    default:
      return oxf::eEventNotConsumed;
  }
}

oxf::TakeEventStatus CDrive::onIdle(oxf::OMEvent& ev) {
  if (ev.getId() != toStartBrake_CDrive_Event) return oxf::eEventNotConsumed;
  return transition(braking_);
}

oxf::TakeEventStatus CDrive::onNoHammer(oxf::OMEvent& ev) {
  switch (ev.getId()) {
    case toStartAcc_CDrive_Event:
      changeSpeed();
      return oxf::eEventConsumed;
    case toStartHammer_CDrive_Event:
      return transition(hammer_state_);
    default:
      return oxf::eEventNotConsumed;
  }
}

oxf::TakeEventStatus CDrive::onHammer(oxf::OMEvent& ev) {
  if (ev.getId() != toStopHammer_CDrive_Event) return oxf::eEventNotConsumed;
  return transition(postHammer_);
}

oxf::TakeEventStatus CDrive::onPostHammer(oxf::OMEvent& ev) {
  if (ev.getId() != toTimer_CDrive_Event) return oxf::eEventNotConsumed;
  return transition(noHammer_);
}

oxf::TakeEventStatus CDrive::onBraking(oxf::OMEvent& ev) {
  if (ev.getId() != toTimer_CDrive_Event) return oxf::eEventNotConsumed;
  // Not slow enough yet: the cyclic timer keeps running and the next tick measures again. The test
  // uses the current target_, so a request made during braking counts from the next tick on.
  if (!isSpeedWithinTolerance()) return oxf::eEventConsumed;
  return transition(idle_);
}

// The sequence is not interrupted; the latest of these three requests decides what follows it.
// Other events fall through, but their new target_ is still applied when `endChangeDir` is
// entered.
oxf::TakeEventStatus CDrive::onChangeDirection(oxf::OMEvent& ev) {
  switch (ev.getId()) {
    case toStartChangeDir_CDrive_Event:
      followUp_ = eDirectionChangeAgain;
      return oxf::eEventConsumed;
    case toStartDrive_CDrive_Event:
      followUp_ = eDirectionChangeRun;
      return oxf::eEventConsumed;
    case toStopDrive_CDrive_Event:
      followUp_ = eDirectionChangeStop;
      return oxf::eEventConsumed;
    default:
      return oxf::eEventNotConsumed;
  }
}

oxf::TakeEventStatus CDrive::onPreChangeDir(oxf::OMEvent& ev) {
  return preChangeDir_.isTimeout(ev) ? transition(changeDir_) : oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CDrive::onChangeDir(oxf::OMEvent& ev) {
  return changeDir_.isTimeout(ev) ? transition(postChangeDir_) : oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CDrive::onPostChangeDir(oxf::OMEvent& ev) {
  return postChangeDir_.isTimeout(ev) ? transition(endChangeDir_) : oxf::eEventNotConsumed;
}

void CDrive::enterRunning() {
  if (!hammerAllowed_) hammer_->stopObserve();
}

// If the observer is hammering with a digital output, this call comes back into stopHammer while
// the drive is still leaving `running`.
void CDrive::exitRunning() { hammer_->stopObserve(); }

void CDrive::enterIdle() {
  if (hammerAllowed_) {
    hammer_->startObserve();
  } else {
    hammer_->stopObserve();
  }
}

void CDrive::exitIdle() {
  // With hammering allowed, observation goes on while the drive moves from `idle` to `braking`;
  // leaving `running` ends it in either case.
  if (!hammerAllowed_) hammer_->stopObserve();
}

// target_ keeps its value, which lets the exit of `postHammer` bring the speed back.
void CDrive::enterHammer() { setReferenceSpeed(0); }

void CDrive::enterPostHammer() { startCyclic(kPostHammerMs); }

// Also runs when a stop, brake or reversal request cuts the pause short, and then applies the
// target of that request.
void CDrive::exitPostHammer() {
  stop();
  changeSpeed();
}

void CDrive::enterBraking() {
  // With the ramp ended, getCurrentSpeed answers with the target from here on. The reference is
  // lowered before the brake starts to pulse.
  ramp_->stopRamp();
  startCyclic(static_cast<std::uint32_t>(config_.values.BrakeRateMs));
  setReferenceSpeed(target_);
  brakePwm_->start(100);
}

void CDrive::exitBraking() {
  stop();
  // The PWM works on the same output that resetSpeed releases, so it has to stop first.
  brakePwm_->stop();
  resetSpeed();
}

// Presets the normal outcome, which holds unless another request arrives during the sequence. It
// also clears a repeat request when the state is entered anew.
void CDrive::enterChangeDirection() { followUp_ = eDirectionChangeRun; }

void CDrive::enterPreChangeDir() {
  setBrake(config_.values.UseBrakeAtDirChange ? 1 : 0);
  setDac(0);
  preChangeDir_.scheduleTimeout(kPreChangeDirMs);
}

void CDrive::enterChangeDir() {
  setDirectionOutput();
  // Braked here whatever UseBrakeAtDirChange says; that setting covers only the phase before.
  setBrake(1);
  changeDir_.scheduleTimeout(kChangeDirMs);
}

void CDrive::enterPostChangeDir() {
  setBrake(0);
  setDac(0);
  postChangeDir_.scheduleTimeout(kPostChangeDirMs);
}

void CDrive::CEndChangeDir::entry() { owner_.resetSpeed(); }

oxf::TakeEventStatus CDrive::CEndChangeDir::completion() {
  switch (owner_.followUp_) {
    case eDirectionChangeRun:
      return owner_.transition(owner_.running_);
    case eDirectionChangeStop:
      // No stopDrive here: the stop request set target_ to 0 and the entry has already applied it,
      // with the brake released.
      return owner_.transition(owner_.stopped_);
    default:
      // A further reversal came in, so the whole sequence runs again with the newest direction.
      return owner_.transition(owner_.changeDirection_);
  }
}

}  // namespace UMS
