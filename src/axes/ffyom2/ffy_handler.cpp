/*
 * Maps feed requests in mm to absolute steps and queues them as stepper commands. A feed runs from
 * onSetWorkFeedMm through mmToSteps to queueStep, which records targetSteps_ and enqueues a move;
 * when the runner reports a command done, onCmdDone takes over its position and publishes it.
 * targetSteps_ is the last position asked for and currentSteps_ the one the axis is taken to be
 * at; they differ while moves are queued or the current is off. readConfiguration must succeed
 * before requests arrive, since the mapping, the strategies and the traversing times come from it.
 */
#include "axes/ffyom2/ffy_handler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "axes/feed/axis_probe.h"
#include "axes/ffyom2/ffyom2_trace.h"
#include "io/uhd/stepper_cmds.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/clock.h"
#include "serialization/seri/complex_attribute.h"
#include "storage/plai/persistence_mgr.h"

namespace FFYOM2 {

namespace {
constexpr std::int32_t kBalanceFactor = 4;
constexpr std::uint32_t kSettleMs = 10;
constexpr std::int32_t kCalibrationButtonhole = 93;

// The attribute holds a pointer to the member, so the context works on the member itself and not
// on a copy.
template <class V>
void describeValue(SERI::ISerContext& context, const char* name, V& member) {
  SERI::CSimpleAttribute<V> attribute(name, &member);
  context.addSimple(attribute);
}

// Takes 64 bits so that neither a range difference nor the absolute value of the smallest int32
// overflows; a span of 4000000000 steps comes back as 2147483647.
std::int32_t absoluteSteps(std::int64_t steps) {
  return static_cast<std::int32_t>(std::min<std::int64_t>(std::llabs(steps), std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

// ---------------------------------------------------------------- configuration

SFFYHandlerValues::SFFYHandlerValues() : strategies(new IOPI::CStepperRampStrategyRoot()) {}

void SFFYHandlerValues::describeValues(SERI::ISerContext& context) {
  describeValue(context, "LogicalUnitRangeMin", LogicalUnitRangeMin);
  describeValue(context, "LogicalUnitRangeMax", LogicalUnitRangeMax);
  describeValue(context, "LogicalUnitMappingOrigin", LogicalUnitMappingOrigin);
  describeValue(context, "DeviceUnitRangeMin", DeviceUnitRangeMin);
  describeValue(context, "DeviceUnitRangeMax", DeviceUnitRangeMax);
  describeValue(context, "DeviceUnitMappingOrigin", DeviceUnitMappingOrigin);
  describeValue(context, "CalibrationSteps", CalibrationSteps);
  describeValue(context, "StepPositionAfterCalibration", StepPositionAfterCalibration);
  describeValue(context, "UseStepRemainder", UseStepRemainder);
  describeValue(context, "MaxSpeed", MaxSpeed);
  describeValue(context, "MaxSpeedStitchLength", MaxSpeedStitchLength);
  describeValue(context, "MaxSpeedSlope", MaxSpeedSlope);
  SERI::CComplexAttribute tree("StepperRampStrategies", strategies.get());
  context.addComplex(tree);
}

// ---------------------------------------------------------------- speed limit

CFFYHandler::CFFYMaxSpeed::CFFYMaxSpeed() { registerWindow(kWindowName, 0); }

// Only the larger magnitude of the two bounds counts, so -6..2 mm is a 6 mm stroke. With MaxSpeed
// 1000, MaxSpeedStitchLength 4 and MaxSpeedSlope 200, a longest stroke of 5.5 mm gives 1000 + 200
// * (4 - 5.5) = 700.
void CFFYHandler::CFFYMaxSpeed::onMessage(FFYI::CMsgFFYSetMaxTraversingRangeMm& message) {
  float lower = 0.0F;
  float upper = 0.0F;
  message.getBounds(lower, upper);
  const double longest = std::max(std::fabs(static_cast<double>(lower)), std::fabs(static_cast<double>(upper)));
  if (MaxSpeedStitchLength < longest) {
    const double speed = MaxSpeed + MaxSpeedSlope * (MaxSpeedStitchLength - longest);
    // A slope that would ask for less than standing still asks for that.
    const auto limit = static_cast<std::int32_t>(std::clamp(std::trunc(speed), 0.0, static_cast<double>(kNoLimit - 1)));
    // The drive hears only of changes. The clamp above ends at kNoLimit - 1, so a real limit is
    // never mistaken for the "no limit" mark.
    if (limit == lastLimit_) return;
    lastLimit_ = limit;
    (void)CMsgUMSPositionSetMaxSpeedSender::send(static_cast<std::uint32_t>(limit), kWindowName, false);
  } else if (lastLimit_ != kNoLimit) {
    lastLimit_ = kNoLimit;
    (void)CMsgUMSPositionSetMinWindowTimeSender::send(0, kWindowName, false);
  }
}

// ---------------------------------------------------------------- handler

CFFYHandler::CFFYHandler(oxf::OMThread* thread)
    : thread_(thread),
      maxSpeed_(std::make_unique<CFFYMaxSpeed>()),
      adjustment_(std::make_unique<CFFYStepperAdjustment>()),
      calculator_(std::make_unique<IOPI::CStepperRampTraversingTimeCalculator>()),
      packer_(std::make_unique<PARI::CPublicParamSetPacker>(kParameterSet)),
      executor_(std::make_unique<UHD::CStepperCmdExecutorMove>(kStepperName, false)),
      runner_(std::make_unique<UHD::CStepperCmdRunner>(thread)),
      trigger_(std::make_unique<UHD::CStepperCmdTriggerUMSRestricted>(kWindowName)) {
  // From here on the runner reports each finished command to onCmdDone.
  runner_->setRunnerCB(this);
  CMsgPARParameterChangedReceiver::setParamFilter(PARI::SEW_FEED_DOG_BALANCE_ADJUSTMENT, true);
}

// Members are destroyed in reverse order of declaration, which would take trigger_ before runner_;
// the explicit reset turns that round.
CFFYHandler::~CFFYHandler() {
  // The commands go before the trigger and the executor they use.
  runner_.reset();
}

IOPI::TStepperRampStrategyPtr CFFYHandler::findStrategy(const std::string& name) {
  return strategies->findStrategy(name);
}

// Still null when "Default" is missing too, which readConfiguration rules out by failing.
IOPI::TStepperRampStrategyPtr CFFYHandler::findOrDefault(const std::string& name) {
  IOPI::TStepperRampStrategyPtr found = findStrategy(name);
  return found.isNull() ? findStrategy("Default") : found;
}

// The order matters: loadObject fills the ranges and the strategy tree that the later steps read,
// and the time table needs both default_ and the ranges.
bool CFFYHandler::readConfiguration() {
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  if (persistence == nullptr || !persistence->loadObject(*this, kClassName)) {
    traceLine(TCSI::eTraceError, std::string(kClassName) + ": the configuration could not be read");
    return false;
  }
  // The limiter keeps its own copies, so they have to be handed over again after every load.
  maxSpeed_->MaxSpeed = MaxSpeed;
  maxSpeed_->MaxSpeedStitchLength = MaxSpeedStitchLength;
  maxSpeed_->MaxSpeedSlope = MaxSpeedSlope;
  if (!packer_->load()) {
    traceLine(TCSI::eTraceError, std::string("FFY: the parameter set could not be read"));
    return false;
  }
  (void)adjustment_->load();
  default_ = findStrategy("Default");
  calibrate_ = findStrategy("Calibrate");
  currentOffStrategy_ = findStrategy("CurrentOff");
  // "Forward" and "Back" are optional and fall back to "Default"; the three strategies checked
  // below have no substitute.
  forward_ = findOrDefault("Forward");
  back_ = findOrDefault("Back");
  if (default_.isNull() || calibrate_.isNull() || currentOffStrategy_.isNull()) {
    traceLine(TCSI::eTraceError, std::string(kClassName) + ": the strategies Default, Calibrate and CurrentOff are needed");
    return false;
  }
  applyStepperStrategy(default_);
  const PARI::TParameterConstPtr balance = packer_->getParameter(PARI::SEW_FEED_DOG_BALANCE_ADJUSTMENT);
  // Replaces whatever origin the configuration held: a balance of -3 gives -12 steps, a missing or
  // null balance gives 0.
  DeviceUnitMappingOrigin = balance.isNull() || balance->isValueNull(PARI::TEMP, true)
                                ? 0
                                : kBalanceFactor * balance->getValue(PARI::TEMP, true)->getLong();
  takeProbe();
  stepRemainderMm_ = 0.0;
  publish(false);
  return true;
}

// The probe output is optional; without one the trigger is left as it is.
void CFFYHandler::takeProbe() {
  probe_ = AXES::takeProbeOutput(kProbeName);
  if (probe_ != nullptr) trigger_->setProbeOutput(probe_);
}

// Covers the longer of the calibration run and the full range: CalibrationSteps -250 with a range
// of -100..100 gives max(250, 200) = 250. The range is subtracted in 64 bits, as int32 could
// overflow.
std::int32_t CFFYHandler::tableSteps() const {
  return std::max(absoluteSteps(CalibrationSteps),
                  absoluteSteps(static_cast<std::int64_t>(DeviceUnitRangeMax) - DeviceUnitRangeMin));
}

// A null strategy leaves the times calculated before in force.
void CFFYHandler::applyStepperStrategy(const IOPI::TStepperRampStrategyPtr& strategy) {
  if (strategy.isNull()) return;
  calculator_->calculate(strategy, tableSteps());
}

// With ranges of -5..5 mm and -100..100 steps, k is 20; 0.33 mm gives 6.6, rounded to 7, and a
// step origin of 12 makes it 19. The mm origin is taken off the caller's variable even when the
// result is false.
bool CFFYHandler::mmToSteps(double& mm, std::int32_t& steps) {
  mm -= LogicalUnitMappingOrigin;
  const double mmRange = static_cast<double>(LogicalUnitRangeMax) - LogicalUnitRangeMin;
  if (mmRange == 0.0) {
    traceLine(TCSI::eTraceWarning, "mmToSteps: the mm range is empty");
    return false;
  }
  const double k = (static_cast<double>(DeviceUnitRangeMax) - DeviceUnitRangeMin) / mmRange;
  const double x = k * mm;
  // Truncating after adding or taking half rounds alike on both sides of zero: 2.5 becomes 3 and
  // -2.5 becomes -3.
  const double rounded = x >= 0.0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5);
  // The device range may be stored with its ends swapped, which turns the direction of the axis;
  // std::clamp needs them in order.
  const double lo = std::min(DeviceUnitRangeMin, DeviceUnitRangeMax);
  const double hi = std::max(DeviceUnitRangeMin, DeviceUnitRangeMax);
  // A NaN feed goes nowhere: the lower end, as below the range.
  const double relative = std::isnan(rounded) ? lo : std::clamp(rounded, lo, hi);
  // The origin is added after the clamp, so absolute steps may lie beyond the device range: 100
  // with an origin of 12 gives 112. The second clamp only keeps the cast within int32.
  steps = static_cast<std::int32_t>(
      std::clamp(relative + DeviceUnitMappingOrigin, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                 static_cast<double>(std::numeric_limits<std::int32_t>::max())));
  return true;
}

// The table is relative to the step origin, so absolute step 19 with an origin of 12 looks up 7.
// On failure mm keeps its value.
bool CFFYHandler::stepsToMm(std::int32_t steps, double& mm) {
  double found = 0.0;
  if (!adjustment_->stepsToMm(steps - DeviceUnitMappingOrigin, found)) return false;
  mm = found + LogicalUnitMappingOrigin;
  return true;
}

void CFFYHandler::onSetWorkFeedMm(FFYI::CMsgFFYSetWorkFeedMm& message) {
  const double feedMm = message.getFeedMm();
  // Kept as a member because onParameterChanged maps it again when the step origin moves;
  // mmToSteps changes it in place.
  realMm_ = feedMm;
  if (UseStepRemainder) realMm_ += stepRemainderMm_;
  std::int32_t steps = 0;
  if (!mmToSteps(realMm_, steps)) return;
  stepRemainderMm_ = feedMm - realMm_ + stepRemainderMm_;
  if (isTraceEnabled(TCSI::eTraceInfo)) {
    TCSI::openTraceLine(getTraceSource(), TCSI::eTraceInfo, TCSI::eKindDefault)
        ->writeCString("FeedMm = ")
        .writeFloat(message.getFeedMm())
        .writeCString(" realMm = ")
        .writeDouble(realMm_)
        .writeCString(" Diff = ")
        .writeDouble(stepRemainderMm_);
  }
  queueStep(steps);
}

// A new balance shifts the step origin, so the last feed is mapped again: going from 2 to 3 moves
// the target from origin 8 to origin 12, four steps on. A null value keeps the old origin, unlike
// at configuration, where it means 0.
void CFFYHandler::onParameterChanged(PARI::CMsgPARParameterChanged& message) {
  const PARI::TParameterConstPtr parameter = message.getParameter();
  if (parameter.isNull() || parameter->getId() != PARI::SEW_FEED_DOG_BALANCE_ADJUSTMENT) return;
  if (parameter->isValueNull(PARI::TEMP, true)) return;
  DeviceUnitMappingOrigin = kBalanceFactor * parameter->getValue(PARI::TEMP, true)->getLong();
  std::int32_t steps = 0;
  if (!mmToSteps(realMm_, steps)) return;
  if (isTraceEnabled(TCSI::eTraceInfo)) {
    TCSI::openTraceLine(getTraceSource(), TCSI::eTraceInfo, TCSI::eKindDefault)
        ->writeCString("realMm = ")
        .writeDouble(realMm_)
        .writeCString(" Diff = ")
        .writeDouble(stepRemainderMm_);
  }
  queueStep(steps);
}

// A repeat of the current target queues nothing. The target is recorded before the check for the
// current, so a feed that arrives while it is off is reached by the calibration that follows
// switching it on.
void CFFYHandler::queueStep(std::int32_t s) {
  if (s == targetSteps_) return;
  targetSteps_ = s;
  if (currentOff_) return;
  // Equal positions need no move only when the runner is idle. If a move from 0 to 40 is still
  // under way and 0 is asked for, currentSteps_ may still read 0, yet the way back must be queued.
  if (targetSteps_ == currentSteps_ && !runner_->isBusy()) return;
  const IOPI::TStepperRampStrategyPtr& strategy = currentSteps_ < targetSteps_ ? forward_ : back_;
  runner_->enqueueCommand(new UHD::CStepperCmdMove(trigger_.get(), executor_.get(), strategy, targetSteps_,
                                                   &currentSteps_, calculator_.get()));
}

// The position is absolute and used as sent, without the clamping of mmToSteps. A non-zero
// behaviour drops the queued commands and moves without waiting for the window; zero queues behind
// it like a feed.
void CFFYHandler::onMoveToPositionSteps(FFYI::CMsgFFYMoveToPositionSteps& message) {
  if (message.getPositionSteps() == targetSteps_) return;
  targetSteps_ = message.getPositionSteps();
  if (currentOff_) return;
  if (targetSteps_ == currentSteps_ && !runner_->isBusy()) return;
  const bool atOnce = message.getBehavior() != 0;
  if (atOnce) runner_->deleteAllCommands();
  (void)stepsToMm(targetSteps_, realMm_);
  // A move by steps starts afresh, so no remainder from earlier feeds is carried past it.
  stepRemainderMm_ = 0.0;
  runner_->enqueueCommand(new UHD::CStepperCmdMove(atOnce ? nullptr : trigger_.get(), executor_.get(), default_,
                                                   targetSteps_, &currentSteps_, calculator_.get()));
}

// Setting 0 switches the current on, any other switches it off.
void CFFYHandler::onSetCurrent(FFYI::CMsgFFYSetCurrent& message) {
  if (message.getCurrentSetting() == 0) {
    if (!currentOff_) return;
    // Must be cleared first, as calibrate does nothing while it is set.
    currentOff_ = false;
    calibrate(false);
    return;
  }
  // Moves still waiting are dropped, but targetSteps_ keeps the last request for the calibration
  // after switching on.
  runner_->deleteAllCommands();
  if (!currentOffStrategy_.isNull()) {
    runner_->enqueueCommand(
        new UHD::CStepperCmdNoMove(nullptr, executor_.get(), currentOffStrategy_, &currentSteps_));
  }
  currentOff_ = true;
}

void CFFYHandler::onCalibrate(FFYI::CMsgFFYCalibrate& message) { calibrate(message.getBehavior() != 0); }

// Dropping the queue loses no request: the second part of the composite goes to targetSteps_,
// which already holds the latest one.
void CFFYHandler::calibrate(bool withoutWindow) {
  if (currentOff_) return;
  runner_->deleteAllCommands();
  currentSteps_ = StepPositionAfterCalibration;
  // Both parts carry no trigger of their own; the composite alone waits for the window, so the run
  // and the move back follow on one release.
  auto* run = new UHD::CStepperCmdCalibrate(nullptr, executor_.get(), calibrate_, StepPositionAfterCalibration,
                                            CalibrationSteps, &currentSteps_);
  auto* back = new UHD::CStepperCmdMove(nullptr, executor_.get(), default_, targetSteps_, &currentSteps_,
                                        calculator_.get());
  runner_->enqueueCommand(
      new UHD::CStepperCmdComposite(withoutWindow ? nullptr : trigger_.get(), run, back, thread_));
}

// currentSteps_ is the target of the command, not a measured position, and is set before publish
// reads it. The settling wait blocks the handler's thread, so further messages wait as well.
void CFFYHandler::onCmdDone(UHDI::IStepperCmd* cmd) {
  if (trigger_->isReady()) oxf::clock::sleepMs(kSettleMs);
  currentSteps_ = cmd->getTargetPosition();
  publish(true);
}

void CFFYHandler::publish(bool positionKnown) {
  (void)FFYI::CMsgFFYWorkFeedStateChanged::CMsgFFYWorkFeedStateChangedSender::send(
      positionKnown ? std::optional<std::int32_t>(currentSteps_) : std::nullopt,
      positionKnown ? std::optional<double>(realMm_) : std::nullopt, DeviceUnitRangeMin, DeviceUnitRangeMax,
      LogicalUnitRangeMin, LogicalUnitRangeMax, DeviceUnitMappingOrigin, LogicalUnitMappingOrigin);
}

// Changes default_ and the traversing times only; feeds go on using forward_ and back_. An unknown
// name selects "Default".
void CFFYHandler::onStepperStrategy(FFYI::CMsgFFYStepperStrategy& message) {
  default_ = findOrDefault(message.getStrategy());
  applyStepperStrategy(default_);
}

// Every mode change sets default_ anew and so replaces a strategy chosen through
// onStepperStrategy.
void CFFYHandler::onSystemModeChanged(MACI::CMsgMACSystemModeChanged& message) {
  default_ = findOrDefault(message.getSubMode() == kCalibrationButtonhole ? "LMSCalibration" : "Default");
  applyStepperStrategy(default_);
}

// Finds the largest step distance one stroke can need within the bounds and makes the window last
// at least that long. CFFYMaxSpeed answers the same message on its own with the speed limit.
void CFFYHandler::onSetMaxTraversingRangeMm(FFYI::CMsgFFYSetMaxTraversingRangeMm& message) {
  float lowerBound = 0.0F;
  float upperBound = 0.0F;
  message.getBounds(lowerBound, upperBound);
  const double stroke = message.getMaxStroke();
  if (stroke <= 0.0 || lowerBound == upperBound) {
    trigger_->setMinWindowTime(0);
    return;
  }
  double position = lowerBound;
  std::int32_t s0 = 0;
  if (!mmToSteps(position, s0)) return;
  std::int64_t maxDiff = 0;
  // Each pass moves one step on; the axis has no more steps than its table
  // (a table whose rows do not move the position on would walk for ever).
  const std::int64_t passes = static_cast<std::int64_t>(tableSteps()) + 1;
  double next = 0.0;
  std::int64_t pass = 0;
  // Tries the stroke from each start step: at 20 steps per mm with both origins 0, a 1 mm stroke
  // from 0 mm gives 20 - 0 = 20 steps. The table then supplies the mm of the next start. Without a
  // table, only the start at the lower bound is tried.
  do {
    next = position + stroke;
    std::int32_t s1 = 0;
    if (!mmToSteps(next, s1)) return;
    maxDiff = std::max<std::int64_t>(maxDiff, static_cast<std::int64_t>(s1) - s0);
    ++s0;
  } while (++pass < passes && upperBound > next && stepsToMm(s0, position));
  const std::int32_t distance = static_cast<std::int32_t>(std::min<std::int64_t>(maxDiff, tableSteps()));
  // Times may differ by direction, so the slower one sets the window.
  const std::int32_t timeUs = std::max(calculator_->getMaxTimeUs(distance), calculator_->getMaxTimeUs(-distance));
  trigger_->setMinWindowTime(static_cast<std::uint32_t>(std::max(timeUs, 0)));
}

}  // namespace FFYOM2
