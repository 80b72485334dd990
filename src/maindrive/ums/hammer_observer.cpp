/*
 * Watches the machine position while the drive allows it and starts a pulser when the position
 * stands still inside the registered window. If the window is not left before the hammer time runs
 * out, the main drive is reported as blocked. The drive switches observation on and off, while the
 * timer and the window message arrive as callbacks and become internal events. The configuration
 * creates and owns the pulser, so it has to be loaded before initialize looks up the outputs; a
 * failure there clears InUse, and the drive's later calls then do nothing.
 */
#include "maindrive/ums/hammer_observer.h"

#include "io/iopi/io_point_kinds.h"
#include "maindrive/ums/drive.h"
#include "maindrive/ums/ums_config.h"
#include "maindrive/ums/ums_points.h"
#include "maindrive/ums/ums_trace.h"
#include "serialization/seri/complex_attribute.h"
#include "system/exmi/exception.h"
#include "system/exmi/exm_mgr.h"

namespace UMS {
namespace {

// The observer's trace source, shared with the configuration that reads it.
TCSI::CTraceSource& hammerTraceSource() {
  static TCSI::CTraceSource source("UMS_CHammerobserver", TCSI::eTraceWarning);
  return source;
}

// A digital output of the point manager, or null.
IOPI::IDigitalOutput* findOutput(const std::string& name) {
  return findPoint(name.c_str(), &IOPI::castToDigitalOutput);
}

void writeOutput(IOPI::IDigitalOutput* output, std::uint32_t value) {
  if (output != nullptr) (void)output->setValue(value);
}

}  // namespace

// ---- pulsers ----

void IPulser::describe(SERI::ISerContext& context) {
  describeOwn(context);
  addMandatory(context, "IntervalMs", &intervalMs_);
  addMandatory(context, "WeightMs", &weightMs_);
}

bool CPulseByFpga::initialize() {
  enable_ = findOutput("doPWMHammerMode5");
  if (enable_ != nullptr) (void)prepare(enable_);
  // Both times are converted to ticks and then split into a low and a high byte, one output for
  // each. For 1000 ticks the low part is 1000 % 256 = 232 and the high part 1000 >> 8 = 3, as 3 *
  // 256 + 232 = 1000.
  const std::uint32_t interval = toFpgaTicks(intervalMs_);
  const std::uint32_t weight = toFpgaTicks(weightMs_);
  bool found = enable_ != nullptr;
  for (const auto& [name, value] : {std::pair{"doPWMHammerIntervalL", interval % 256},
                                    std::pair{"doPWMHammerIntervalH", interval >> 8},
                                    std::pair{"doPWMHammerWeightL", weight % 256},
                                    std::pair{"doPWMHammerWeightH", weight >> 8}}) {
    IOPI::IDigitalOutput* reg = findOutput(name);
    if (reg == nullptr) {
      // The remaining registers are still written, but the false result makes the observer switch
      // hammering off.
      found = false;
      continue;
    }
    (void)prepare(reg);
    (void)reg->setValue(value);
    (void)reg->deactivate();
  }
  return found;
}

void CPulseByFpga::start() { writeOutput(enable_, 1); }

void CPulseByFpga::stop() { writeOutput(enable_, 0); }

// Gives the pulser a timer of its own, apart from the observer's. It stops itself when destroyed,
// so no tick reaches a pulser that is gone.
class ATickPulser::CTicker final : public MSGI::CMsgTimerReceiver {
 public:
  explicit CTicker(ATickPulser& pulser) : pulser_(pulser) {}
  ~CTicker() override { stop(); }
  void onTimeout(MSGI::CMsgTimer&) override { pulser_.onTick(); }

 private:
  ATickPulser& pulser_;
};

ATickPulser::ATickPulser(const char* className) : IPulser(className) {}

// Defined here because destroying ticker_ needs the complete CTicker.
ATickPulser::~ATickPulser() = default;

void ATickPulser::startTicks() {
  // Each start begins a new interval, and the output is first written at the first tick, not here.
  phase_ = 0;
  if (ticker_ == nullptr) ticker_ = std::make_unique<CTicker>(*this);
  ticker_->startCyclic(kTickMs);
}

void ATickPulser::stopTicks() {
  if (ticker_ != nullptr) ticker_->stop();
}

// The output is off for the first WeightMs of each interval and on for the rest. With a tick of
// 10, an interval of 100 and a weight of 60, phases 0 to 50 are off and 60 to 90 on, so 4 ticks in
// 10 are active. A weight equal to the interval or above it never switches on.
void ATickPulser::onTick() {
  phase_ += kTickMs;
  if (phase_ >= intervalMs_) phase_ = 0;
  setActive(phase_ >= weightMs_);
}

bool CPulseByBrake::initialize() {
  // The same point the drive uses as its brake; the drive's initialize prepares it before it
  // initializes the observer, so it is not prepared here.
  brake_ = findOutput("doMainMotorBrake");
  return brake_ != nullptr;
}

// The drive is not told, unlike with the digital output, so it stays in `noHammer` and keeps its
// reference speed.
void CPulseByBrake::start() { startTicks(); }

void CPulseByBrake::stop() {
  stopTicks();
  // The last tick may have left the brake on, so it is released explicitly.
  writeOutput(brake_, 0);
}

void CPulseByBrake::setActive(bool active) { writeOutput(brake_, active ? 1 : 0); }

void CPulseByDigitalOut::describeOwn(SERI::ISerContext& context) { addMandatory(context, "DigitalOut", &outputName_); }

bool CPulseByDigitalOut::initialize() {
  output_ = findOutput(outputName_);
  return output_ != nullptr;
}

void CPulseByDigitalOut::start() {
  // Called before the first tick, so that the drive has set its reference speed to 0 when the
  // pulses begin.
  if (drive_ != nullptr) drive_->startHammer();
  startTicks();
}

void CPulseByDigitalOut::stop() {
  stopTicks();
  // The output goes back to its minimum before the drive is told, because stopHammer starts its
  // way back to the target speed.
  setActive(false);
  if (drive_ != nullptr) drive_->stopHammer();
}

void CPulseByDigitalOut::setActive(bool active) {
  if (output_ == nullptr) return;
  (void)output_->setValue(static_cast<std::uint32_t>(active ? output_->getRangeMax() : output_->getRangeMin()));
}

// ---- the stored configuration ----

CHammerObserverConfiguration::~CHammerObserverConfiguration() { delete pulser_; }

// The cast holds because create makes nothing but IPulser classes.
IPulser* CHammerObserverConfiguration::getPulser() const noexcept { return static_cast<IPulser*>(pulser_); }

void CHammerObserverConfiguration::describe(SERI::ISerContext& context) {
  addMandatory(context, "InUse", &InUse);
  addMandatory(context, "TimeoutMs", &TimeoutMs);
  addMandatory(context, "TimeoutHammerMs", &TimeoutHammerMs);
  SERI::CComplexAttribute pulser("Pulser", &pulser_, this);
  context.addComplex(pulser);
}

SERI::IComplexType* CHammerObserverConfiguration::create(const std::string& className) {
  IPulser* made = nullptr;
  if (className == CPulseByFpga::kClassName) {
    made = new CPulseByFpga();
  } else if (className == CPulseByBrake::kClassName) {
    made = new CPulseByBrake();
  } else if (className == CPulseByDigitalOut::kClassName) {
    made = new CPulseByDigitalOut();
    // Only this pulser talks to the drive. The pointer must be set before the configuration is
    // read, which the observer's constructor takes care of.
    made->setDrive(drive_);
  } else {
    trace(hammerTraceSource(), TCSI::eTraceError, "Unknown pulser class: ", className);
    // Returns before the delete below, so an unknown class name leaves the existing pulser in
    // place.
    return nullptr;
  }
  // A pulser read again replaces the one before.
  delete pulser_;
  // Cleared at once, so the member does not point to the deleted pulser until the new one is
  // stored.
  pulser_ = nullptr;
  return made;
}

// ---- CHammerObserver ----

CHammerObserver::CHammerObserver(CDrive* drive, oxf::OMThread* thread)
    : OMReactive(thread), traceSource_(hammerTraceSource()) {
  config_.setDrive(drive);
}

CHammerObserver::~CHammerObserver() { MSGI::CMsgTimerReceiver::stop(); }

void CHammerObserver::initialize() {
  // A reference into the configuration: clearing it here switches off startObserve and stopObserve
  // as well.
  bool& inUse = config_.InUse;
  const bool stored = inUse;
  if (!inUse) return;
  IPulser* pulser = getPulser();
  if (pulser == nullptr) {
    trace(traceSource_, TCSI::eTraceWarning, "initialize: no pulser, hammering is off");
    inUse = false;
  } else {
    position_ = findPoint("IO_MachinePosition", &IOPI::castToMachinePosition);
    if (position_ != nullptr) {
      (void)prepare(position_);
      inUse = pulser->initialize();
    } else {
      inUse = false;
    }
  }
  // Depends on the stored setting, so the state machine also starts when initialization has just
  // turned hammering off. It then stays in its initial state, as startObserve raises nothing.
  if (stored) (void)startBehavior();
}

void CHammerObserver::raise(oxf::OMEventId id) {
  oxf::OMEvent event(id);
  (void)takeTrigger(event);
}

void CHammerObserver::startObserve() {
  if (config_.InUse) raise(toStartObserve_CHammerObserver_Event);
}

void CHammerObserver::stopObserve() {
  if (config_.InUse) raise(toStopObserve_CHammerObserver_Event);
}

void CHammerObserver::onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached& message) {
  // Stored before the event is raised. Entering the window raises none; the flag is simply read at
  // the next timer tick.
  inWindow_ = message.isInWindow();
  if (!inWindow_) raise(toWindowLeave_CHammerObserver_Event);
}

void CHammerObserver::onTimeout(MSGI::CMsgTimer&) { raise(toTimer_CHammerObserver_Event); }

// Compares the position with that of the previous call and then replaces it, so it must run just
// once per tick. Readings of 1200 and 1200 inside the window mean blocked; 1200 and 1201 do not. A
// failed read never counts as blocked.
bool CHammerObserver::isBlocked() {
  std::int32_t now = 0;
  const bool read = position_ != nullptr && position_->getPosition(now);
  const bool blocked = read && inWindow_ && now == lastPosition_;
  lastPosition_ = now;
  return blocked;
}

void CHammerObserver::reportBlocked() {
  EXMI::raise(new EXMI::CVYX_MainDriveBlocked("Blocked in HammerMode"));
  CMsgCCVConditionItemStateChangedSender::send(kMainDriveUnblockedItem, false, false);
  trace(traceSource_, TCSI::eTraceError, "Main Motor Blocked: Blocked in Hammer Mode");
}

oxf::TakeEventStatus CHammerObserver::onDeactivated(oxf::OMEvent& ev) {
  return ev.getId() == toStartObserve_CHammerObserver_Event ? transition(observe_) : oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CHammerObserver::onObserve(oxf::OMEvent& ev) {
  return ev.getId() == toStopObserve_CHammerObserver_Event ? transition(deactivated_) : oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CHammerObserver::onIdle(oxf::OMEvent& ev) {
  if (ev.getId() != toTimer_CHammerObserver_Event) return oxf::eEventNotConsumed;
  // While the shaft moves, the cyclic timer goes on and the next tick checks again.
  return isBlocked() ? transition(hammer_) : oxf::eEventConsumed;
}

oxf::TakeEventStatus CHammerObserver::onHammer(oxf::OMEvent& ev) {
  // The same timer event as in `idle`, but here it means that TimeoutHammerMs has passed without
  // leaving the window.
  if (ev.getId() == toTimer_CHammerObserver_Event) return transition(hammerTimeOut_);
  if (ev.getId() == toWindowLeave_CHammerObserver_Event) return transition(idle_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CHammerObserver::onHammerTimeOut(oxf::OMEvent& ev) {
  // No timer runs in this state, so the block is reported once per entry. Apart from leaving the
  // window, only the end of observation leads out.
  return ev.getId() == toWindowLeave_CHammerObserver_Event ? transition(idle_) : oxf::eEventNotConsumed;
}

void CHammerObserver::enterObserve() {
  trace(traceSource_, TCSI::eTraceInfo, "start Observe!");
  registerWindow(kWindowName, 0);
  std::int32_t now = 0;
  // Gives the first tick a fresh position to compare with, instead of one left from an earlier
  // observation.
  if (position_ != nullptr && position_->getPosition(now)) lastPosition_ = now;
}

void CHammerObserver::exitObserve() {
  trace(traceSource_, TCSI::eTraceInfo, "stop Observe");
  unregisterWindow(kWindowName);
}

void CHammerObserver::enterIdle() { startCyclic(config_.TimeoutMs); }

void CHammerObserver::exitIdle() { MSGI::CMsgTimerReceiver::stop(); }

void CHammerObserver::enterHammer() {
  trace(traceSource_, TCSI::eTraceInfo, "start Hammer!");
  // Needs no null check: initialize clears InUse when there is no pulser, and observation then
  // cannot begin.
  getPulser()->start();
  startCyclic(config_.TimeoutHammerMs);
}

void CHammerObserver::exitHammer() {
  trace(traceSource_, TCSI::eTraceInfo, "stop Hammer!");
  // Runs on every way out of hammering, be it the time-out, leaving the window or the drive ending
  // observation, so the pulses do not outlast the state.
  getPulser()->stop();
  MSGI::CMsgTimerReceiver::stop();
}

void CHammerObserver::enterHammerTimeOut() { reportBlocked(); }

}  // namespace UMS
