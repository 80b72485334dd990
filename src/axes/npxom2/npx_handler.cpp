/*
 * Drives the stepper of the needle position X axis from messages. readConfiguration loads ranges,
 * strategies and thickness entries, builds executor, calculator and trigger, and publishes a first
 * state without a position, which gives others the mapping between mm and steps. From then on
 * moves and calibrations become commands in the runner, and its callback onCmdDone records and
 * publishes the position reached. target_ is the position last asked for, position_ the one last
 * known; configured_ and currentOff_ decide whether a move or calibration reaches the runner.
 */
#include "axes/npxom2/npx_handler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "axes/feed/axis_probe.h"
#include "axes/npxom2/npxom2_statics.h"
#include "core/helpers/number_text.h"
#include "io/uhd/stepper_cmds.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/clock.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/global_factory.h"
#include "storage/plai/persistence_mgr.h"

namespace NPXOM2 {

namespace {

// Clamps instead of wrapping: 4294967295, the widest distance between two int32 values, becomes
// 2147483647.
std::int32_t limitedToLong(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                             std::numeric_limits<std::int32_t>::max()));
}

std::string text(float value) { return helpers::formatFixed(static_cast<double>(value), 6); }

}  // namespace

// ---------------------------------------------------------------- configuration

SNPXHandlerValues::SNPXHandlerValues() : strategies(new IOPI::CStepperRampStrategyRoot()) {}

SNPXHandlerValues::~SNPXHandlerValues() { deleteThicknessEntries(); }

// This object owns the entries behind the raw pointers. Whoever holds a pointer to one must drop
// it before this call, as readConfiguration does with selected_.
void SNPXHandlerValues::deleteThicknessEntries() {
  for (CStepperCmdTriggerThickness* entry : thicknessEntries) delete entry;
  thicknessEntries.clear();
}

// An empty text means no fault. NaN is refused because it compares false with every number, which
// would break the order sortThicknessEntries needs and the limit tests in selectTriggerThickness.
std::string SNPXHandlerValues::checkThicknessEntries() const {
  if (thicknessEntries.empty()) return "no StepperCmdTriggerThickness is configured";
  for (std::size_t i = 0; i < thicknessEntries.size(); ++i) {
    const CStepperCmdTriggerThickness& entry = *thicknessEntries[i];
    if (std::isnan(entry.getFabricThicknessMin()) || std::isnan(entry.getFabricThicknessMax())) {
      return "the thickness of StepperCmdTriggerThickness " + std::to_string(i + 1) + " is no number";
    }
  }
  return {};
}

// Entries with equal minimum keep their loaded order, which matters because selectTriggerThickness
// takes the first one that reaches the thickness.
void SNPXHandlerValues::sortThicknessEntries() {
  std::stable_sort(thicknessEntries.begin(), thicknessEntries.end(), &CStepperCmdTriggerThickness::isLessByMinimum);
}

void SNPXHandlerValues::describeValues(SERI::ISerContext& context) {
  AXES::describeSimple(context, "LogicalUnitRangeMin", LogicalUnitRangeMin);
  AXES::describeSimple(context, "LogicalUnitRangeMax", LogicalUnitRangeMax);
  AXES::describeSimple(context, "LogicalUnitMappingOrigin", LogicalUnitMappingOrigin);
  AXES::describeSimple(context, "DeviceUnitRangeMin", DeviceUnitRangeMin);
  AXES::describeSimple(context, "DeviceUnitRangeMax", DeviceUnitRangeMax);
  AXES::describeSimple(context, "DeviceUnitMappingOrigin", DeviceUnitMappingOrigin);
  AXES::describeSimple(context, "CalibrationSteps", CalibrationSteps);
  AXES::describeSimple(context, "StepPositionAfterCalibration", StepPositionAfterCalibration);
  AXES::describeSimple(context, "UseStepperDiagnostic", UseStepperDiagnostic);
  SERI::CComplexCollection<CStepperCmdTriggerThickness> entries("StepperCmdTriggerThickness", &thicknessEntries,
                                                                &SERI::CGlobalFactory::getInstance());
  context.addCollection(entries);
  SERI::CComplexAttribute tree("StepperRampStrategies", strategies.get());
  context.addComplex(tree);
}

// ---------------------------------------------------------------- handler

CNPXHandler::CNPXHandler(oxf::OMThread* thread)
    : thread_(thread), runner_(std::make_unique<UHD::CStepperCmdRunner>(thread)) {
  runner_->setRunnerCB(this);
  // onParameterChanged acts on these two parameters; a further one needs both a filter here and a
  // branch there.
  CMsgPARParameterChangedReceiver::setParamFilter(PARI::VYX_PRESSER_FOOT_POSITION, true);
  CMsgPARParameterChangedReceiver::setParamFilter(PARI::VYX_NPX_STEPPER_STRATEGY, true);
}

CNPXHandler::~CNPXHandler() {
  // The commands go before the trigger and the executor they use.
  runner_.reset();
}

bool CNPXHandler::readConfiguration() {
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  // Cleared first, so that after a failed read moves and calibrations are refused until a later
  // read succeeds.
  configured_ = false;
  selected_ = nullptr;
  deleteThicknessEntries();
  if (persistence == nullptr || !persistence->loadObject(*this, kClassName)) {
    traceLine(TCSI::eTraceError, std::string(kClassName) + ": the configuration could not be read");
    return false;
  }
  default_ = strategies->findStrategy("Default");
  calibrate_ = strategies->findStrategy("Calibrate");
  currentOffStrategy_ = strategies->findStrategy("CurrentOff");
  reduceSwing_ = strategies->findStrategy("ReduceSwing");
  // ReduceSwing is left out of the test because it is optional: without it selectRampStrategy
  // falls back to default_.
  bool result = !default_.isNull() && !calibrate_.isNull() && !currentOffStrategy_.isNull();
  executor_ = std::make_unique<UHD::CStepperCmdExecutorMove>(kStepperName, UseStepperDiagnostic);
  calculator_ = std::make_unique<IOPI::CStepperRampTraversingTimeCalculator>();
  if (!result) {
    traceLine(TCSI::eTraceError,
              std::string(kClassName) + ": the strategies Default, Calibrate and CurrentOff are needed");
    return false;
  }
  // Without an entry no move would ever wait for a window.
  if (const std::string fault = checkThicknessEntries(); !fault.empty()) {
    traceLine(TCSI::eTraceError, std::string(kClassName) + ": " + fault);
    return false;
  }
  calculator_->calculate(reduceSwing_.isNull() ? default_ : reduceSwing_, getMaxStroke());
  probe_ = AXES::takeProbeOutput(kProbeName);
  // Sorting must precede the first selection, which takes the first entry reaching 0.0 and also
  // builds trigger_. probe_ is fetched before that, since a new trigger receives it there.
  sortThicknessEntries();
  selectTriggerThickness(0.0F);
  configured_ = true;
  // No command has finished yet, so the position goes out as null; ranges and mapping are enough
  // for the mm conversions to work once this state is delivered.
  publish(false);
  return true;
}

// The subtraction runs in 64 bits, since the distance may exceed int32. A range of -100 to 300
// with CalibrationSteps -450 gives max(400, 450) = 450.
std::int32_t CNPXHandler::getMaxStroke() const {
  const std::int64_t range = std::llabs(static_cast<std::int64_t>(DeviceUnitRangeMin) - DeviceUnitRangeMax);
  const std::int64_t calibration = std::llabs(static_cast<std::int64_t>(CalibrationSteps));
  return limitedToLong(std::max(range, calibration));
}

// ReduceSwing applies when a move starts within kReduceSwingSteps of an end and heads for that
// end. With a range of 0 to 1000 and a margin of, say, 50, a move from 30 to 10 gets it, one from
// 30 to 200 gets default_.
IOPI::TStepperRampStrategyPtr CNPXHandler::selectRampStrategy(std::int32_t position, std::int32_t target) const {
  if (reduceSwing_.isNull()) return default_;
  // The configured range may run downwards, so its ends are ordered first; 64 bits keep the margin
  // from overflowing.
  const std::int64_t lo = std::min(DeviceUnitRangeMin, DeviceUnitRangeMax);
  const std::int64_t hi = std::max(DeviceUnitRangeMin, DeviceUnitRangeMax);
  const bool towardsLow = target < position && position < lo + kReduceSwingSteps;
  const bool towardsHigh = target > position && position > hi - kReduceSwingSteps;
  return towardsLow || towardsHigh ? reduceSwing_ : default_;
}

// The selected entry stays while the thickness lies within it, limits included, so overlapping
// entries do not switch back and forth. With entries 0 to 2 and 1.5 to 4, a thickness of 1.8 keeps
// whichever of the two is selected, and 3 selects the second.
void CNPXHandler::selectTriggerThickness(float thickness) {
  if (selected_ != nullptr && selected_->getFabricThicknessMin() <= thickness &&
      thickness <= selected_->getFabricThicknessMax()) {
    return;
  }
  if (thicknessEntries.empty()) return;
  CStepperCmdTriggerThickness* chosen = nullptr;
  for (CStepperCmdTriggerThickness* entry : thicknessEntries) {
    // Only the maximum is tested, so a thickness in a gap takes the next entry: with 0 to 2 and 3
    // to 5, 2.5 chooses the second.
    if (entry->getFabricThicknessMax() >= thickness) {
      chosen = entry;
      break;
    }
  }
  if (chosen == nullptr) {
    // Beyond every entry: the window stays; the first choice takes the
    // entry of the thickest fabric.
    chosen = selected_ != nullptr ? selected_ : thicknessEntries.back();
    traceLine(TCSI::eTraceWarning, "NPX: no thickness entry reaches " + text(thickness) + ", the window stays " +
                                       chosen->getUMSWindow());
  }
  // The trigger is made once, with the window of the first entry chosen, and is handed to the
  // entries before one of them is activated below.
  if (!trigger_) {
    trigger_ = std::make_unique<UHD::CStepperCmdTriggerUMSRestricted>(chosen->getUMSWindow());
    if (probe_ != nullptr) trigger_->setProbeOutput(probe_);
    for (CStepperCmdTriggerThickness* entry : thicknessEntries) entry->setTrigger(trigger_.get());
  }
  if (chosen == selected_) return;
  selected_ = chosen;
  selected_->activate();
}

void CNPXHandler::doCalibrate(SYMI::TConfirmationTokenPtr /*token*/) {
  // The token goes with this call: the phase is done once the run is queued.
  calibrate(0);
}

// Behavior 0 makes the run wait for the trigger's window, any other value starts it without one.
// Commands already in the runner are dropped in both cases.
void CNPXHandler::calibrate(std::int32_t behavior) {
  if (currentOff_ || !configured_) return;
  runner_->deleteAllCommands();
  // Set at once, so that a move requested while the run is still queued picks its strategy from
  // the place where calibration ends.
  position_ = StepPositionAfterCalibration;
  // Neither part has a trigger of its own; the composite carries the one trigger for both.
  auto* run = new UHD::CStepperCmdCalibrate(nullptr, executor_.get(), calibrate_, StepPositionAfterCalibration,
                                            CalibrationSteps, &position_);
  // Takes the axis to target_ after the run, which includes a target that move only recorded while
  // the current was off.
  auto* back = new UHD::CStepperCmdMove(nullptr, executor_.get(), default_, target_, &position_, nullptr);
  runner_->enqueueCommand(new UHD::CStepperCmdComposite(behavior == 0 ? trigger_.get() : nullptr, run, back, thread_));
}

void CNPXHandler::switchCurrentOff() {
  runner_->deleteAllCommands();
  // Before a configuration was read there is neither strategy nor executor, and only the flag
  // below is set. It blocks moves and calibrations until onSetCurrent receives 0.
  if (!currentOffStrategy_.isNull() && executor_) {
    runner_->enqueueCommand(new UHD::CStepperCmdNoMove(nullptr, executor_.get(), currentOffStrategy_, &position_));
  }
  currentOff_ = true;
}

void CNPXHandler::onMoveToPositionMm(NPXI::CMsgNPXMoveToPositionMm& message) {
  // CCmdNPXMoveToPositionMm converts with the same function, so under an unchanged mapping the
  // target it waits for is the one moved to.
  const std::optional<std::int32_t> steps = NPXI::CMsgNPXStateChanged::convertMmToSteps(message.getMm());
  if (!steps) {
    // Before the first state there is no mapping; after it, only an empty
    // mm range (or a position beyond every step) has none.
    if (!NPXI::CMsgNPXStateChanged::getLastMessage().isNull()) {
      traceLine(TCSI::eTraceWarning, "NPX: " + text(message.getMm()) + " mm maps to no step");
    }
    return;
  }
  move(*steps, message.getBehavior());
}

void CNPXHandler::onMoveToPositionSteps(NPXI::CMsgNPXMoveToPositionSteps& message) {
  move(message.getPositionSteps(), message.getBehavior());
}

// The target is recorded before the gates, so a request made without current or configuration is
// not lost: the next calibration ends with a move to it. A repeat of the present target is
// ignored.
void CNPXHandler::move(std::int32_t requested, std::int32_t behavior) {
  if (requested == target_) return;
  target_ = requested;
  if (currentOff_ || !configured_) return;
  // While the runner is busy, position_ may not be where the axis ends up, so the move is queued
  // even if the two are equal.
  if (target_ == position_ && !runner_->isBusy()) return;
  // A behavior other than 0 replaces the commands in the runner and moves without a trigger; 0
  // queues behind them and waits for the window.
  if (behavior != 0) runner_->deleteAllCommands();
  runner_->enqueueCommand(new UHD::CStepperCmdMove(behavior == 0 ? trigger_.get() : nullptr, executor_.get(),
                                                   selectRampStrategy(position_, target_), target_, &position_,
                                                   calculator_.get()));
}

void CNPXHandler::onCalibrate(NPXI::CMsgNPXCalibrate& message) { calibrate(message.getBehavior()); }

void CNPXHandler::onSetCurrent(NPXI::CMsgNPXSetCurrent& message) {
  if (message.getCurrentSetting() != 0) {
    switchCurrentOff();
    return;
  }
  if (!currentOff_) return;
  // Cleared before the call, because calibrate returns at once while it is set.
  currentOff_ = false;
  calibrate(0);
}

void CNPXHandler::onSetMaxTraversingRangeMm(NPXI::CMsgNPXSetMaxTraversingRangeMm& message) {
  // configured_ also guarantees that trigger_ and calculator_ exist.
  if (!configured_) return;
  const std::optional<std::int32_t> converted = NPXI::CMsgNPXStateChanged::convertMmToSteps(message.getMaxStroke());
  if (!converted) return;
  // One step more, away from zero, and no more than the axis can go.
  const std::int64_t widened = *converted >= 0 ? std::int64_t{*converted} + 1 : std::int64_t{*converted} - 1;
  // Both 40 and -40 give 41 steps, unless getMaxStroke is smaller.
  const auto steps = static_cast<std::int32_t>(std::min<std::int64_t>(std::llabs(widened), getMaxStroke()));
  // A negative time is raised to 0, since the cast would turn it into a huge unsigned value.
  trigger_->setMinWindowTime(static_cast<std::uint32_t>(std::max(calculator_->getMaxTimeUs(steps), 0)));
}

void CNPXHandler::onParameterChanged(PARI::CMsgPARParameterChanged& message) {
  const PARI::TParameterConstPtr parameter = message.getParameter();
  // Null values are sorted out here, before the value pointer is used below.
  if (parameter.isNull() || parameter->isValueNull(PARI::TEMP, true)) return;
  const PARI::CVariant* const value = parameter->getValue(PARI::TEMP, true);
  if (parameter->getId() == PARI::VYX_PRESSER_FOOT_POSITION) {
    if (!configured_ || !(value->isFloat() || value->isLong() || value->isBool())) return;
    selectTriggerThickness(value->getFloat());
  } else if (parameter->getId() == PARI::VYX_NPX_STEPPER_STRATEGY && value->isString()) {
    onStrategyNamed(value->getString());
  }
}

void CNPXHandler::onStrategyNamed(const std::string& name) {
  const IOPI::TStepperRampStrategyPtr found = strategies->findStrategy(name);
  if (found.isNull()) {
    traceLine(TCSI::eTraceError, "NPX Strategy: " + name + " not found!");
    return;
  }
  // Naming the strategy already in use changes nothing and spares the recalculation.
  if (!default_.isNull() && default_->getStrategyName() == found->getStrategyName()) return;
  default_ = found;
  if (calculator_) calculator_->calculate(default_, getMaxStroke());
}

void CNPXHandler::onCmdDone(UHDI::IStepperCmd* cmd) {
  // The pause comes before publishing, so whoever waits for the reported target goes on only after
  // kSettleMs.
  oxf::clock::sleepMs(kSettleMs);
  // The position is the command's target, not a measured one.
  position_ = cmd->getTargetPosition();
  publish(true);
}

void CNPXHandler::publish(bool positionKnown) {
  (void)NPXI::CMsgNPXStateChanged::CMsgNPXStateChangedSender::send(
      positionKnown ? std::optional<std::int32_t>(position_) : std::nullopt, DeviceUnitRangeMin, DeviceUnitRangeMax,
      LogicalUnitRangeMin, LogicalUnitRangeMax, DeviceUnitMappingOrigin, LogicalUnitMappingOrigin);
}

}  // namespace NPXOM2
