/*
 * Works out how far stepper commands travel and how long they take, lets a waiting command take
 * over a later one, and runs two commands as one. Expected times come from a calculator or from a
 * dry run of the ramp strategy. A merge first checks kind, trigger and executor, then copies the
 * later command's data into the waiting one. The composite turns the calls from outside and the
 * reports of its two commands into events to itself, and its current state decides what an event
 * means.
 */
#include "io/uhd/stepper_cmds.h"

#include <limits>
#include <utility>

#include "io/iopi/stepper.h"
#include "platform/oxf/clock.h"
#include "system/tcsi/assertion.h"

namespace UHD {
namespace {

constexpr const char* kCalibrateSource = "uhd/defaultconfig/csteppercmdcalibrate";
constexpr const char* kCompositeSource = "uhd/defaultconfig/csteppercmdcomposite";

// The budget of a move that has no trigger to give it one.
constexpr std::int32_t kUntriggeredBudgetUs = 3000;
// A calibration's expected time beyond its strategy's, and the pause after
// its travel before the calibrated position holds.
constexpr std::int32_t kCalibrationAllowanceUs = 10000;
constexpr std::uint32_t kCalibrationSettleMs = 10;

// The time a dry run of the strategy takes for |steps| within the budget.
std::int32_t dryRunTimeUs(const IOPI::TStepperRampStrategyPtr& strategy, std::int32_t steps,
                          std::int32_t budgetUs) {
  // The run counts the time down from the budget, and what is missing afterwards is the time used:
  // 3000 with 800 left gives 2200. The rest may be negative: a budget of 0 that ends at -40000
  // gives 40000. The subtraction is done in 64 bits because subtracting a negative rest could
  // overflow 32.
  std::int32_t left = IOPI::absoluteSteps(steps);
  std::int32_t timeUs = budgetUs;
  strategy->run(left, timeUs, nullptr);
  return static_cast<std::int32_t>(static_cast<std::int64_t>(budgetUs) - timeUs);
}

// Whether both commands are started by the same trigger and run by the same
// executor: only such commands stand for each other.
bool sameAxisPath(const IStepperCmd& a, const IStepperCmd& b) {
  // Compared by address, so two commands that both have no trigger match as well.
  return a.getTrigger() == b.getTrigger() && a.getExecutor() == b.getExecutor();
}

}  // namespace

// --- move ---

CStepperCmdMove::CStepperCmdMove(IStepperCmdTrigger* trigger, IStepperCmdExecutor* executor,
                                 const IOPI::TStepperRampStrategyPtr& strategy, std::int32_t target,
                                 std::int32_t* position,
                                 IOPI::CStepperRampTraversingTimeCalculator* calculator) noexcept
    : IStepperCmd(trigger, executor),
      position_(position),
      strategy_(strategy),
      target_(target),
      calculator_(calculator) {}

// The cast gives null for another kind of command and for a null pointer, so both are refused with
// nothing changed. Position variable and calculator stay this command's own. The steps need no
// update, since `getSteps` works them out from the new target at each call.
bool CStepperCmdMove::merge(IStepperCmd* other) {
  auto* move = dynamic_cast<CStepperCmdMove*>(other);
  if (move == nullptr || !sameAxisPath(*this, *move)) return false;
  strategy_ = move->strategy_;
  target_ = move->target_;
  setTag(move->getTag());
  return true;
}

// Signed: target 100 at position 250 gives -150. The difference is taken in 64 bits and clamped,
// so target 2000000000 at position -1000000000 gives 2147483647 instead of wrapping round to a
// travel in the wrong direction.
std::int32_t CStepperCmdMove::getSteps() {
  const std::int64_t steps = static_cast<std::int64_t>(target_) - *position_;
  if (steps > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (steps < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(steps);
}

// The result depends on the moment of the call: the distance follows the position variable, and
// without a calculator the budget follows the trigger's last window time. A result of 0, as
// without calculator and strategy, makes the window-restricted trigger ask for no minimum time.
std::int32_t CStepperCmdMove::calculateTimeUs() {
  const std::int32_t steps = IOPI::absoluteSteps(getSteps());
  if (calculator_ != nullptr) return calculator_->getTimeUsWithinTable(steps);
  if (strategy_.isNull()) return 0;
  const std::int32_t budgetUs =
      getTrigger() != nullptr ? getTrigger()->getAvailableTimeUs() : kUntriggeredBudgetUs;
  return dryRunTimeUs(strategy_, steps, budgetUs);
}

// --- calibration ---

CStepperCmdCalibrate::CStepperCmdCalibrate(IStepperCmdTrigger* trigger, IStepperCmdExecutor* executor,
                                           const IOPI::TStepperRampStrategyPtr& strategy,
                                           std::int32_t calibratedPosition, std::int32_t steps,
                                           std::int32_t* position)
    : IStepperCmd(trigger, executor),
      steps_(steps),
      position_(position),
      calibratedPosition_(calibratedPosition),
      strategy_(strategy) {
  TCSI::assertThat(executor != nullptr, kCalibrateSource);
}

bool CStepperCmdCalibrate::merge(IStepperCmd* other) {
  auto* calibration = dynamic_cast<CStepperCmdCalibrate*>(other);
  if (calibration == nullptr || !sameAxisPath(*this, *calibration)) return false;
  // Only data that describes the travel is replaced; the result still goes to this command's own
  // position variable.
  strategy_ = calibration->strategy_;
  calibratedPosition_ = calibration->calibratedPosition_;
  steps_ = calibration->steps_;
  setTag(calibration->getTag());
  return true;
}

std::int32_t CStepperCmdCalibrate::calculateTimeUs() {
  if (strategy_.isNull()) return 0;
  // A calibration has no time limit to keep, so the dry run starts from a budget of 0: a strategy
  // that needs 40000 µs yields 50000 in all.
  return kCalibrationAllowanceUs + dryRunTimeUs(strategy_, steps_, 0);
}

// The settling pause blocks the thread that reports the end of the travel.
void CStepperCmdCalibrate::onExecuted() {
  // The axis stands still at its stop before its position counts.
  oxf::clock::sleepMs(kCalibrationSettleMs);
  *position_ = calibratedPosition_;
  // Passed on last: whoever hears of the end must already find the calibrated position in the
  // variable.
  IStepperCmd::onExecuted();
}

// --- no move ---

CStepperCmdNoMove::CStepperCmdNoMove(IStepperCmdTrigger* trigger, IStepperCmdExecutor* executor,
                                     const IOPI::TStepperRampStrategyPtr& strategy,
                                     std::int32_t* position) noexcept
    : IStepperCmd(trigger, executor), position_(position), strategy_(strategy) {}

// --- script ---

CStepperCmdScript::CStepperCmdScript(IStepperCmdTrigger* trigger, IStepperCmdExecutor* executor,
                                     std::string scriptName, std::int32_t* position)
    : IStepperCmd(trigger, executor), position_(position), scriptName_(std::move(scriptName)) {}

// A repeated request for the same script collapses into the waiting one; with a different name it
// stays a command of its own.
bool CStepperCmdScript::merge(IStepperCmd* other) {
  auto* script = dynamic_cast<CStepperCmdScript*>(other);
  return script != nullptr && script->scriptName_ == scriptName_ && sameAxisPath(*this, *script);
}

// --- composite ---

CStepperCmdComposite::CStepperCmdComposite(IStepperCmdTrigger* trigger, IStepperCmd* first,
                                           IStepperCmd* second, oxf::OMThread* thread)
    : OMReactive(thread), IStepperCmd(trigger, nullptr), first_(first), second_(second) {
  TCSI::assertThat(first != nullptr && second != nullptr && thread != nullptr, kCompositeSource);
  // With the same trigger as the composite, the two commands can also take over single commands
  // meant for that trigger, because merging compares triggers.
  first_->setTrigger(trigger);
  second_->setTrigger(trigger);
  // Started last, when both commands are set up; from then on the statechart is in `idle` and
  // accepts the first `prepare`.
  startBehavior();
}

CStepperCmdComposite::~CStepperCmdComposite() {
  delete first_;
  delete second_;
}

bool CStepperCmdComposite::merge(IStepperCmd* other) {
  if (auto* composite = dynamic_cast<CStepperCmdComposite*>(other)) {
    // The first keeps what it took over even when the second refuses.
    if (first_->merge(composite->first_) && second_->merge(composite->second_)) return true;
  }
  // The first command that accepts wins. In a composite of a calibration and a move, a later move
  // is refused by the calibration and replaces the target of the second command.
  return first_->merge(other) || second_->merge(other);
}

std::int32_t CStepperCmdComposite::calculateTimeUs() {
  return static_cast<std::int32_t>(static_cast<std::int64_t>(first_->calculateTimeUs()) +
                                   second_->calculateTimeUs());
}

void CStepperCmdComposite::execute() { post(*evTriggered_); }

// Sends the same event as `onCmdPrepared`. The state tells them apart: in `idle` and
// `cmd1Prepared` it is a request from outside, in `preparingCmd1` and `preparingCmd2` the report
// of a sub-command.
void CStepperCmdComposite::prepare() { post(*evPrepared_); }

void CStepperCmdComposite::onCmdDone() { post(*evDone_); }

void CStepperCmdComposite::onCmdFailed() { post(*evFailed_); }

void CStepperCmdComposite::onCmdPrepared() { post(*evPrepared_); }

void CStepperCmdComposite::post(oxf::OMEvent& ev) {
  // A full queue would lose a step of the command's life.
  TCSI::assertThat(send(&ev), kCompositeSource);
}

// Used by the states from `preparingCmd1` to `executingCmd2`. `done` has no reaction, so a further
// report of a sub-command is not passed on, and a composite runs once.
oxf::TakeEventStatus CStepperCmdComposite::fail() {
  return transition(done_, [this] { IStepperCmd::onFailed(); });
}

oxf::TakeEventStatus CStepperCmdComposite::inIdle(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(evStepperCmdPrepared_id)) return oxf::eEventNotConsumed;
  return transition(preparingCmd1_, [this] {
    // Set before `prepare`, since the command may report during that call.
    first_->setCmdCB(this);
    first_->prepare();
  });
}

oxf::TakeEventStatus CStepperCmdComposite::inPreparingCmd1(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evStepperCmdFailed_id)) return fail();
  if (!ev.isTypeOf(evStepperCmdPrepared_id)) return oxf::eEventNotConsumed;
  // Only the first command is ready here, yet the composite reports itself as prepared, so that
  // its trigger can be armed.
  return transition(cmd1Prepared_, [this] { IStepperCmd::onPrepared(); });
}

oxf::TakeEventStatus CStepperCmdComposite::inCmd1Prepared(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evStepperCmdFailed_id)) return fail();
  if (ev.isTypeOf(evStepperCmdTriggered_id)) {
    return transition(executingCmd1_, [this] { first_->execute(); });
  }
  // The runner prepares it again after it took over a later command.
  if (ev.isTypeOf(evStepperCmdPrepared_id)) {
    // The callback is still set from `idle`, so preparing is all that has to be repeated.
    return transition(preparingCmd1_, [this] { first_->prepare(); });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CStepperCmdComposite::inExecutingCmd1(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evStepperCmdFailed_id)) return fail();
  if (!ev.isTypeOf(evStepperCmdDone_id)) return oxf::eEventNotConsumed;
  return transition(preparingCmd2_, [this] {
    // Both commands report through the same callback and events; detached, the first can no longer
    // send a late report that would be taken for the second's.
    first_->setCmdCB(nullptr);
    second_->setCmdCB(this);
    // Prepared only now because its distance depends on where the first ended: if both share a
    // position variable, a move to 120 after a calibration to 0 has 120 steps to go.
    second_->prepare();
  });
}

oxf::TakeEventStatus CStepperCmdComposite::inPreparingCmd2(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evStepperCmdFailed_id)) return fail();
  if (!ev.isTypeOf(evStepperCmdPrepared_id)) return oxf::eEventNotConsumed;
  // No `onPrepared` here: a second report of that kind would look to the listener like a new
  // command phase, with the composite already running.
  return transition(executingCmd2_, [this] { second_->execute(); });
}

oxf::TakeEventStatus CStepperCmdComposite::inExecutingCmd2(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evStepperCmdFailed_id)) return fail();
  if (!ev.isTypeOf(evStepperCmdDone_id)) return oxf::eEventNotConsumed;
  // The end of the first command was kept inside; this is the one report of success that leaves
  // the composite.
  return transition(done_, [this] { IStepperCmd::onExecuted(); });
}

}  // namespace UHD
