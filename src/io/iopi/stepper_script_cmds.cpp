/*
 * Script commands that run stepper motions and wait for their end, and one that gives a stepper a
 * new ramp strategy. A motion command finds its I/O points on initialization, prepares the motion,
 * announces to its reactive that an end is expected, and starts the stepper with that reactive as
 * callback. The end comes back as an event on the reactive's thread and reaches the command
 * through onMotionEnded(), unless the timeout comes first. The reactive may outlive its command:
 * while an end is still expected it is orphaned and deletes itself once that end has arrived.
 */
#include "io/iopi/stepper_script_cmds.h"

#include <limits>

#include "core/helpers/number_text.h"
#include "io/iopi/io_point_casts.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopi/stepper_ramp_strategy.h"
#include "system/tcsi/assertion.h"

namespace IOPI {
namespace {

constexpr const char* kReactiveSource = "iopi/defaultconfig/cstepperreactive";

// An end condition by its script name; 0 (none) for any other text.
std::int32_t endConditionOf(const std::string& text) {
  if (text == "PositiveEdge") return IStepper::eEndConditionPositiveEdge;
  if (text == "NegativeEdge") return IStepper::eEndConditionNegativeEdge;
  if (text == "BothEdges") return IStepper::eEndConditionBothEdges;
  return IStepper::eEndConditionNone;
}

}  // namespace

// --- reactive ---

CStepperMotionReactive::CStepperMotionReactive(oxf::OMThread* thread, const char* className,
                                               ACmdIOPStepperMotion& command)
    : OMReactive(thread),
      command_(&command),
      motionEnd_(new evIOPIOnStepperMotorInterrupt()),
      root_(*this, className) {
  TCSI::assertThat(startBehavior(), kReactiveSource);
}

// The event is kept for the reactive's whole life instead of being deleted after a dispatch;
// handleMotionEnd() gives it up earlier for an orphan.
CStepperMotionReactive::~CStepperMotionReactive() { oxf::OMEvent::releaseKept(motionEnd_); }

void CStepperMotionReactive::discard(CStepperMotionReactive* reactive) {
  if (reactive == nullptr) return;
  // With no end expected nothing will call the reactive any more, so it can go at once.
  if (!reactive->motionPending_) {
    delete reactive;
    return;
  }
  // The stepper still holds it as its callback.
  reactive->orphaned_ = true;
  // The command may be in its destructor, so the pointer must not be used again; handleMotionEnd()
  // tests orphaned_ before it touches command_.
  reactive->command_ = nullptr;
}

// Does no more than queue the event, so the command's reaction runs in the dispatch on the
// reactive's thread and not in the caller.
void CStepperMotionReactive::postMotionEnd() { TCSI::assertThat(send(motionEnd_), kReactiveSource); }

oxf::TakeEventStatus CStepperMotionReactive::handleMotionEnd() {
  // Cleared for both branches, as the callback the stepper owed has now arrived.
  motionPending_ = false;
  if (orphaned_) {
    // The runtime deletes the event once this dispatch is over, after us.
    motionEnd_->setDeleteAfterConsume(true);
    // Forgotten here, so that the destructor does not release an event that is still being
    // dispatched.
    motionEnd_ = nullptr;
    // Set before endBehavior(), since it is the end of the behavior that this deletion hangs on.
    setDeleteAfterEnd(true);
    endBehavior();
    return oxf::eEventConsumed;
  }
  command_->onMotionEnded();
  return oxf::eEventConsumed;
}

oxf::TakeEventStatus CStepperMotionReactive::CWorking::handle(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(evIOPIOnStepperMotorInterrupt_id)) return oxf::eEventNotConsumed;
  return reactive_.handleMotionEnd();
}

// --- shared ---

void ACmdIOPStepper::findStepper(const std::string& name) {
  // A stepper found once is kept. A failed search is not reported here: stepper_ stays null and
  // doExecute() fails the command.
  if (stepper_ != nullptr) return;
  IIOPoint* const point = findRegisteredIOPoint(name);
  stepper_ = castToStepper(point);
  // A point that is no stepper is left as it is, neither initialized nor activated.
  if (stepper_ == nullptr) return;
  (void)point->initialize();
  (void)point->activate();
}

void ACmdIOPStepper::findInput(const std::string& name, bool bringUp) {
  // The input is optional: with an empty name input_ stays null and is handed to the stepper like
  // that.
  if (input_ != nullptr || name.empty()) return;
  IIOPoint* const point = findRegisteredIOPoint(name);
  input_ = castToDigitalInput(point);
  if (input_ == nullptr || !bringUp) return;
  (void)point->initialize();
  (void)point->activate();
}

std::int32_t ACmdIOPStepper::readNumber(const std::string& text, const char* label) {
  std::int32_t value = 0;
  const CMDI::CVariableContext* variables = getVariableContext(false);
  // A variable of that name comes before the text read as a number: "400" gives 400 unless a
  // variable called "400" exists. Text that is neither is traced and gives 0, and the command goes
  // on with that value.
  if (variables != nullptr && variables->getIntValue(text, value)) return value;
  std::int64_t scanned = 0;
  if (helpers::scanSigned(text.data(), text.data() + text.size(), std::numeric_limits<std::int32_t>::min(),
                          std::numeric_limits<std::int32_t>::max(), scanned) == 0) {
    traceMessage(std::string(label) + "-Variable: " + text + " not defined!", TCSI::eTraceError);
    return 0;
  }
  // Loses nothing, because the scan was bounded to the 32-bit range.
  return static_cast<std::int32_t>(scanned);
}

void ACmdIOPStepper::failInvalidStepper(const std::string& name) { failWith("Invalid Stepper " + name); }

// Ends the command but not the calling method, so callers return right after it.
void ACmdIOPStepper::failWith(const std::string& text) {
  traceMessage(text, TCSI::eTraceError);
  notifyFailed();
}

// --- motion commands ---

ACmdIOPStepperMotion::~ACmdIOPStepperMotion() { CStepperMotionReactive::discard(reactive_); }

void ACmdIOPStepperMotion::onPrepare() {
  // Does nothing when a reactive exists, so reactive() can call it at any time.
  if (reactive_ == nullptr) reactive_ = createReactive(getSession()->getThread());
}

void ACmdIOPStepperMotion::onAbort() {
  CStepperMotionReactive::discard(reactive_);
  // The next execution then gets a new reactive, while an orphaned one waits for its own motion to
  // end.
  reactive_ = nullptr;
}

CStepperMotionReactive& ACmdIOPStepperMotion::reactive() {
  // Makes up for a missing onPrepare(), for example after an abort, so the reference returned is
  // backed by an object.
  if (reactive_ == nullptr) onPrepare();
  return *reactive_;
}

bool ACmdIOPStepperMotion::prepareMotion(const std::string& stepperName, std::int64_t steps,
                                         std::int32_t timeUs) {
  // The count arrives in 64 bits and is narrowed only when it fits. 2147483648 is one above the
  // largest 32-bit value, so it fails here without the stepper being asked. Callers must have
  // checked stepper_ for null.
  const bool fits =
      steps >= std::numeric_limits<std::int32_t>::min() && steps <= std::numeric_limits<std::int32_t>::max();
  if (fits && stepper_->doPrepareMotion(static_cast<std::int32_t>(steps), timeUs)) return true;
  failWith("doPrepareMotion for Stepper " + stepperName + " failed");
  return false;
}

void ACmdIOPStepperMotion::motionStarted(bool started, const std::string& stepperName) {
  if (!started) {
    // A motion that did not start reports no end. Without taking the expectation back, discard()
    // would orphan the reactive to wait for one.
    reactive().cancelMotionEnd();
    failWith("doExecuteMotion for Stepper " + stepperName + " failed");
    return;
  }
  // Started after the motion, so a refused start leaves no timeout running.
  startTimeout(kMotionTimeoutMs);
}

void ACmdIOPStepperMotion::failTimedOut(const std::string& stepperName) {
  failWith("Stepper: " + stepperName + " reached timeout!");
}

// --- move ---

void CCmdIOPStepperMove::describe(SERI::ISerContext& context) {
  describeValue(context, "Name", Name);
  describeValue(context, "QuaterSteps", QuaterSteps);
  describeValue(context, "MotionMode", MotionMode);
  describeValue(context, "Forward", Forward);
  describeValue(context, "EndCondition", EndCondition);
  describeValue(context, "DigitalInput", DigitalInput);
}

CStepperMotionReactive* CCmdIOPStepperMove::createReactive(oxf::OMThread* thread) {
  // doExecute() casts the reactive back to this class without a check, so the two must agree. The
  // same holds for the other motion commands.
  return new CStepperMove(thread, *this);
}

void CCmdIOPStepperMove::onInitialize() {
  findStepper(Name);
  findInput(DigitalInput, false);
}

void CCmdIOPStepperMove::doExecute() {
  // An unknown text is no error here; the move is then made without an end condition.
  const std::int32_t mode = endConditionOf(EndCondition);
  auto& motion = static_cast<CStepperMove&>(reactive());
  if (stepper_ == nullptr) {
    failInvalidStepper(Name);
    return;
  }
  // Widened before the sign is changed, so the negation cannot overflow; prepareMotion() checks
  // the range. 400 with Forward off becomes -400.
  const std::int64_t steps = Forward ? std::int64_t{QuaterSteps} : -std::int64_t{QuaterSteps};
  if (!prepareMotion(Name, steps, 0)) return;
  // Announced before the start, because a short motion may end before doExecuteMotion() returns,
  // and its end must find the expectation already set.
  motion.expectMotionEnd();
  motionStarted(stepper_->doExecuteMotion(mode, input_, &motion), Name);
}

void CCmdIOPStepperMove::onMotionEnded() {
  // An end that arrives after the command was failed by its timeout is ignored, so the result is
  // reported once.
  if (!isExecuting()) return;
  // The stop edge is the motion's only.
  stepper_->setSensor(IStepper::eEndConditionNone, nullptr);
  notifySuccessful();
}

void CCmdIOPStepperMove::onTimeout() {
  if (!isExecuting()) return;
  // Taken off here as well, so that the stop edge of this move does not stay set on the stepper.
  stepper_->setSensor(IStepper::eEndConditionNone, nullptr);
  failTimedOut(Name);
}

// --- move to sensor ---

void CCmdIOPStepperMoveToSensor::describe(SERI::ISerContext& context) {
  describeValue(context, "StepperName", StepperName);
  describeValue(context, "Steps", Steps);
  describeValue(context, "EndCondition", EndCondition);
  describeValue(context, "DigitalInput", DigitalInput);
  describeValue(context, "RemainingStepsToSensor", RemainingStepsToSensor);
}

CStepperMotionReactive* CCmdIOPStepperMoveToSensor::createReactive(oxf::OMThread* thread) {
  return new CStepperMotionToSensorCB(thread, *this);
}

void CCmdIOPStepperMoveToSensor::onInitialize() {
  findStepper(StepperName);
  // Unlike the move command, this one also initializes and activates the input.
  findInput(DigitalInput, true);
}

void CCmdIOPStepperMoveToSensor::doExecute() {
  auto& motion = static_cast<CStepperMotionToSensorCB&>(reactive());
  const std::int32_t mode = endConditionOf(EndCondition);
  // Tested before the stepper, so when both are wrong the message is about the end condition.
  if (mode == IStepper::eEndConditionNone) {
    failWith("Invalid Endcondition for " + StepperName);
    return;
  }
  if (stepper_ == nullptr) {
    failInvalidStepper(StepperName);
    return;
  }
  if (!prepareMotion(StepperName, readNumber(Steps, "Steps"), 0)) return;
  motion.expectMotionEnd();
  motionStarted(stepper_->doExecuteMotion(mode, input_, &motion), StepperName);
}

void CCmdIOPStepperMoveToSensor::onMotionEnded() {
  if (!isExecuting()) return;
  const auto& motion = static_cast<const CStepperMotionToSensorCB&>(reactive());
  // RemainingStepsToSensor holds the name of the variable to set, not a number. The value is
  // stored before success is reported, so it is there for whatever runs next. A timeout leaves the
  // variable untouched.
  getVariableContext(true)->setValue(RemainingStepsToSensor, motion.getRemainingSteps());
  notifySuccessful();
}

void CCmdIOPStepperMoveToSensor::onTimeout() {
  if (isExecuting()) failTimedOut(StepperName);
}

// --- execute motion ---

void CCmdIOPStepperExecuteMotion::describe(SERI::ISerContext& context) {
  describeValue(context, "StepperName", StepperName);
  describeValue(context, "Steps", Steps);
  describeValue(context, "MaxTimeUs", MaxTimeUs);
}

CStepperMotionReactive* CCmdIOPStepperExecuteMotion::createReactive(oxf::OMThread* thread) {
  return new CStepperMotionCB(thread, *this);
}

void CCmdIOPStepperExecuteMotion::onInitialize() { findStepper(StepperName); }

void CCmdIOPStepperExecuteMotion::doExecute() {
  auto& motion = static_cast<CStepperMotionCB&>(reactive());
  if (stepper_ == nullptr) {
    failInvalidStepper(StepperName);
    return;
  }
  const std::int32_t steps = readNumber(Steps, "Steps");
  // The time budget for the strategy, in µs; the other two motion commands pass 0, which means no
  // budget.
  const std::int32_t budgetUs = readNumber(MaxTimeUs, "MaxTimeUs");
  if (!prepareMotion(StepperName, steps, budgetUs)) return;
  motion.expectMotionEnd();
  // This form takes neither an end condition nor an input.
  motionStarted(stepper_->doExecuteMotion(&motion), StepperName);
}

void CCmdIOPStepperExecuteMotion::onMotionEnded() {
  if (isExecuting()) notifySuccessful();
}

void CCmdIOPStepperExecuteMotion::onTimeout() {
  if (isExecuting()) failTimedOut(StepperName);
}

// --- set motion strategy ---

void CCmdIOPStepperSetMotionStrategy::describe(SERI::ISerContext& context) {
  describeValue(context, "StepperName", StepperName);
  describeValue(context, "FileName", FileName);
  describeValue(context, "StrategyName", StrategyName);
}

void CCmdIOPStepperSetMotionStrategy::onInitialize() { findStepper(StepperName); }

void CCmdIOPStepperSetMotionStrategy::doExecute() {
  // Checked before the file is read. The command finishes within this method and needs neither a
  // reactive nor a timeout.
  if (stepper_ == nullptr) {
    failInvalidStepper(StepperName);
    return;
  }
  auto* root = new CStepperRampStrategyRoot();
  // Takes the root before load(), so that each return below lets go of it and counted pointers
  // made in between cannot be its last.
  const TStepperRampStrategyPtr holder(root);
  if (!root->load(FileName.c_str())) {
    failWith("Invalid Stepper StrategyFile " + FileName);
    return;
  }
  // The root takes part in the search under its own StrategyName, so a file's whole tree can be
  // chosen as well as a part of it.
  const TStepperRampStrategyPtr strategy = root->findStrategy(StrategyName);
  if (strategy.isNull()) {
    failWith("Invalid Stepper Strategy " + StrategyName);
    return;
  }
  // The pointer keeps the strategy, and what it owns or refers to, alive.
  stepper_->setMotionStrategy(strategy);
  notifySuccessful();
}

}  // namespace IOPI
