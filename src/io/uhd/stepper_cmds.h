// The stepper commands an axis hands to its runner (io/uhd/stepper_cmd_runner.h):
// a move to a target position, a calibration travel, a strategy applied
// without moving (to switch the current off, say), a command script, and a
// composite that runs two commands as one.
//
// Merging: a command that waits in a runner may take over a later command of
// the same kind, trigger and executor (the later one is then dropped), so
// that an axis given targets faster than it moves only moves to the latest.
//
// Positions are the axis's step positions; the position variable belongs to
// the axis and is read when a command needs it (its steps to go are the
// target minus the position at that moment).
#pragma once

#include <cstdint>
#include <string>

#include "core/mmu/pooled.h"
#include "io/uhd/uhd_events.h"
#include "io/uhdi/stepper_cmd.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "system/sym/state_table.h"

namespace IOPI {
class CStepperRampTraversingTimeCalculator;
}

namespace UHD {

using UHDI::IStepperCmd;
using UHDI::IStepperCmdExecutor;
using UHDI::IStepperCmdTrigger;

// Moves the axis to the target with the strategy. Its expected time is the
// calculator's time for the distance, else the strategy's dry run against
// the trigger's budget (3000 µs without a trigger).
class CStepperCmdMove final : public IStepperCmd, public MMU::CPooled<CStepperCmdMove, "CStepperCmdMove"> {
 public:
  // The position variable and the calculator are not owned; the calculator
  // may be none.
  CStepperCmdMove(IStepperCmdTrigger* trigger, IStepperCmdExecutor* executor,
                  const IOPI::TStepperRampStrategyPtr& strategy, std::int32_t target, std::int32_t* position,
                  IOPI::CStepperRampTraversingTimeCalculator* calculator) noexcept;

  // A move of the same trigger and executor: its strategy, target and tag.
  bool merge(IStepperCmd* other) override;
  std::int32_t getTargetPosition() override { return target_; }
  std::int32_t calculateTimeUs() override;
  // The target minus the current position.
  std::int32_t getSteps() override;
  IOPI::TStepperRampStrategyPtr getStrategy() override { return strategy_; }

 private:
  std::int32_t* position_;
  IOPI::TStepperRampStrategyPtr strategy_;
  std::int32_t target_;
  IOPI::CStepperRampTraversingTimeCalculator* calculator_;
};

// Runs the calibration travel of the given steps; at its end it waits 10 ms
// and then puts the calibrated position into the position variable. Its
// expected time is 10000 µs plus the strategy's time (0 without a strategy).
class CStepperCmdCalibrate final : public IStepperCmd,
                                   public MMU::CPooled<CStepperCmdCalibrate, "CStepperCmdCalibrate"> {
 public:
  // An executor is required (assertion).
  CStepperCmdCalibrate(IStepperCmdTrigger* trigger, IStepperCmdExecutor* executor,
                       const IOPI::TStepperRampStrategyPtr& strategy, std::int32_t calibratedPosition,
                       std::int32_t steps, std::int32_t* position);

  // A calibration of the same trigger and executor: its strategy,
  // calibrated position, steps and tag.
  bool merge(IStepperCmd* other) override;
  std::int32_t getTargetPosition() override { return calibratedPosition_; }
  std::int32_t calculateTimeUs() override;
  std::int32_t getSteps() override { return steps_; }
  IOPI::TStepperRampStrategyPtr getStrategy() override { return strategy_; }
  void onExecuted() override;

 private:
  std::int32_t steps_;
  std::int32_t* position_;
  std::int32_t calibratedPosition_;
  IOPI::TStepperRampStrategyPtr strategy_;
};

// Runs the strategy with no step to go; never merges.
class CStepperCmdNoMove final : public IStepperCmd {
 public:
  CStepperCmdNoMove(IStepperCmdTrigger* trigger, IStepperCmdExecutor* executor,
                    const IOPI::TStepperRampStrategyPtr& strategy, std::int32_t* position) noexcept;

  bool merge(IStepperCmd*) override { return false; }
  std::int32_t getTargetPosition() override { return *position_; }
  std::int32_t calculateTimeUs() override { return 0; }
  std::int32_t getSteps() override { return 0; }
  IOPI::TStepperRampStrategyPtr getStrategy() override { return strategy_; }

 private:
  std::int32_t* position_;
  IOPI::TStepperRampStrategyPtr strategy_;
};

// Runs a command script ("archive|member") through its executor; it moves
// nothing itself.
class CStepperCmdScript final : public IStepperCmd {
 public:
  CStepperCmdScript(IStepperCmdTrigger* trigger, IStepperCmdExecutor* executor, std::string scriptName,
                    std::int32_t* position);

  // A script command of the same script, trigger and executor (nothing is
  // taken over).
  bool merge(IStepperCmd* other) override;
  std::int32_t getTargetPosition() override { return *position_; }
  std::int32_t calculateTimeUs() override { return 0; }
  std::int32_t getSteps() override { return 0; }
  IOPI::TStepperRampStrategyPtr getStrategy() override { return {}; }

  const std::string& getScriptName() const noexcept { return scriptName_; }

 private:
  std::int32_t* position_;
  std::string scriptName_;
};

// Runs the first command and then the second as one command started by its
// own trigger: preparing it prepares the first command; executing it runs
// the first, then prepares the second and runs it as soon as it is ready,
// without waiting for the trigger again; its end is the second's end. A
// failure of either ends it as failed. Its target is the second command's;
// it has no steps of its own.
//
// A statechart on the thread given: its sub-commands' reports may come on
// other threads and only send it events.
class CStepperCmdComposite final : public oxf::OMReactive,
                                   public IStepperCmd,
                                   public IStepperCmd::IStepperCmdCB {
 public:
  // Both commands (owned from now on) and the thread are required
  // (assertion); both commands get the composite's trigger. The statechart
  // starts at once.
  CStepperCmdComposite(IStepperCmdTrigger* trigger, IStepperCmd* first, IStepperCmd* second,
                       oxf::OMThread* thread);
  ~CStepperCmdComposite() override;

  // Another composite whose commands its own two take over, or a single
  // command that its first or else its second takes over.
  bool merge(IStepperCmd* other) override;
  std::int32_t getTargetPosition() override { return second_->getTargetPosition(); }
  std::int32_t calculateTimeUs() override;
  std::int32_t getSteps() override { return 0; }
  IOPI::TStepperRampStrategyPtr getStrategy() override { return {}; }
  void execute() override;
  void prepare() override;

  // The sub-commands' reports.
  void onCmdDone() override;
  void onCmdFailed() override;
  void onCmdPrepared() override;
  void onCmdTriggered() override {}

  IStepperCmd* getFirst() const noexcept { return first_; }
  IStepperCmd* getSecond() const noexcept { return second_; }

 private:
  using TState = SYM::TLeaf<CStepperCmdComposite>;

  // One per state, in the order of the states.
  oxf::TakeEventStatus inIdle(oxf::OMEvent& ev);
  oxf::TakeEventStatus inPreparingCmd1(oxf::OMEvent& ev);
  oxf::TakeEventStatus inCmd1Prepared(oxf::OMEvent& ev);
  oxf::TakeEventStatus inExecutingCmd1(oxf::OMEvent& ev);
  oxf::TakeEventStatus inPreparingCmd2(oxf::OMEvent& ev);
  oxf::TakeEventStatus inExecutingCmd2(oxf::OMEvent& ev);

  void post(oxf::OMEvent& ev);
  // A sub-command failed: the composite reports its own failure and ends.
  oxf::TakeEventStatus fail();

  oxf::OMKeptEvent<evStepperCmdDone> evDone_;
  oxf::OMKeptEvent<evStepperCmdPrepared> evPrepared_;
  oxf::OMKeptEvent<evStepperCmdTriggered> evTriggered_;
  oxf::OMKeptEvent<evStepperCmdFailed> evFailed_;
  IStepperCmd* first_;
  IStepperCmd* second_;

  oxf::OMComponentState root_{*this, "CStepperCmdComposite"};
  TState idle_{*this, "idle", root_, &CStepperCmdComposite::inIdle};
  TState preparingCmd1_{*this, "preparingCmd1", root_, &CStepperCmdComposite::inPreparingCmd1};
  TState cmd1Prepared_{*this, "cmd1Prepared", root_, &CStepperCmdComposite::inCmd1Prepared};
  TState executingCmd1_{*this, "executingCmd1", root_, &CStepperCmdComposite::inExecutingCmd1};
  TState preparingCmd2_{*this, "preparingCmd2", root_, &CStepperCmdComposite::inPreparingCmd2};
  TState executingCmd2_{*this, "executingCmd2", root_, &CStepperCmdComposite::inExecutingCmd2};
  TState done_{*this, "done", root_, nullptr};
};

}  // namespace UHD
