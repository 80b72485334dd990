// Stepper commands: one unit of work for one stepper axis (a move, a
// calibration, a strategy applied without moving, a script, or two of these
// one after the other), with the interfaces of the two helpers every command
// uses: its executor, which gets the motion ready and runs it, and its
// trigger, which says when the motion may start.
//
// Every command goes through three phases, each ended by a report to its
// command callback (the runner, or a composite command):
//   1. `prepare`: the executor gets the motion ready -> `onCmdPrepared`;
//   2. `activateTrigger(true)`: the trigger waits until the motion may start
//      (a command without a trigger starts at once) -> `onCmdTriggered`;
//   3. `execute`: the executor starts the motion -> `onCmdDone` at its end,
//      or `onCmdFailed` when it cannot be run.
// A command holds no motion logic: it forwards to its executor and trigger
// and passes their reports on. It is the callback of both.
//
// Ownership: whoever runs a command owns it; executors, triggers, position
// variables and strategies outlive the commands that refer to them. A
// command that goes while its executor or trigger still holds it as their
// pending callback takes itself back from them, so a late report reaches
// nobody.
//
// Threads: a command is used on the thread of whoever runs it; executors and
// triggers report on that thread too (a stepper's own callbacks only post
// events, io/uhd/stepper_cmd_executors.h).
#pragma once

#include <cstdint>

#include "io/iopi/stepper_ramp_strategy.h"

namespace UHDI {

class IStepperCmd;

// Told when the trigger lets the motion start.
class IStepperCmdTriggerCB {
 public:
  virtual ~IStepperCmdTriggerCB() = default;
  virtual void onTriggered() = 0;
};

// Told of the executor's results.
class IStepperCmdExecutorCB {
 public:
  virtual ~IStepperCmdExecutorCB() = default;
  // The motion has ended.
  virtual void onExecuted() = 0;
  // The motion could not be prepared or run. Nothing by default.
  virtual void onFailed() {}
  // The motion is ready.
  virtual void onPrepared() = 0;
};

// Gets a command's motion ready and runs it; one executor serves every
// command of an axis, one at a time.
class IStepperCmdExecutor {
 public:
  virtual ~IStepperCmdExecutor() = default;
  // Starts the prepared motion; cb hears its end.
  virtual void execute(IStepperCmdTriggerCB* cmd, IStepperCmdExecutorCB* cb) = 0;
  // Gets the command's motion ready; cb hears when it is.
  virtual void prepare(IStepperCmd* cmd, IStepperCmdExecutorCB* cb) = 0;
  // Gives the stepper a strategy directly. Only executors that drive a
  // stepper point accept one: the default is an impossible request.
  virtual void setStrategy(const IOPI::TStepperRampStrategyPtr& strategy);

  // Forgets the callback when it is the pending one (a command that goes).
  void dropCallback(const IStepperCmdExecutorCB* cb) noexcept;

 protected:
  IStepperCmdExecutorCB* getPendingCallback() const noexcept { return pendingCallback_; }
  void setPendingCallback(IStepperCmdExecutorCB* cb) noexcept { pendingCallback_ = cb; }

 private:
  IStepperCmdExecutorCB* pendingCallback_ = nullptr;
};

// Says when a command's motion may start. One trigger serves the commands of
// an axis, one armed at a time.
class IStepperCmdTrigger {
 public:
  virtual ~IStepperCmdTrigger() = default;
  // Forgets the armed command; the trigger is idle again.
  virtual void disarm() = 0;
  // The command released by this trigger has ended (done, failed or
  // discarded).
  virtual void onCmdFinished(IStepperCmd* cmd) = 0;
  // The time budget in µs that a motion started now has.
  virtual std::int32_t getAvailableTimeUs() = 0;
  // Whether a motion armed now would start at once.
  virtual bool isReady() = 0;
  // Waits for the start of the command's motion; cb hears it.
  virtual void arm(IStepperCmd* cmd, IStepperCmdTriggerCB* cb) = 0;

  // Forgets the callback when it is the pending one (a command that goes).
  void dropCallback(const IStepperCmdTriggerCB* cb) noexcept;

 protected:
  IStepperCmdTriggerCB* getPendingCallback() const noexcept { return pendingCallback_; }
  void setPendingCallback(IStepperCmdTriggerCB* cb) noexcept { pendingCallback_ = cb; }

 private:
  IStepperCmdTriggerCB* pendingCallback_ = nullptr;
};

class IStepperCmd : public IStepperCmdTriggerCB, public IStepperCmdExecutorCB {
 public:
  // Whoever runs the command hears its reports here.
  class IStepperCmdCB {
   public:
    virtual ~IStepperCmdCB() = default;
    virtual void onCmdDone() = 0;
    // Nothing by default.
    virtual void onCmdFailed() {}
    virtual void onCmdPrepared() = 0;
    virtual void onCmdTriggered() = 0;
  };

  IStepperCmd() = default;
  // Neither is owned; the trigger may be none.
  IStepperCmd(IStepperCmdTrigger* trigger, IStepperCmdExecutor* executor) noexcept
      : executor_(executor), trigger_(trigger) {}
  // Takes itself back from its executor and trigger.
  ~IStepperCmd() override;
  IStepperCmd(const IStepperCmd&) = delete;
  IStepperCmd& operator=(const IStepperCmd&) = delete;

  // The trigger released the command: tells the command callback.
  void onTriggered() override;
  // Has the executor start the motion (an executor is required).
  virtual void execute();
  // The end of the command, whatever it was: tells the trigger.
  virtual void finish();
  // Takes over a later command's data; true when it did (the later command
  // is then dropped).
  virtual bool merge(IStepperCmd* other) = 0;
  // Where the axis stands after the command.
  virtual std::int32_t getTargetPosition() = 0;
  // The expected execution time in µs.
  virtual std::int32_t calculateTimeUs() = 0;
  // The time budget in µs: the trigger's, 0 without one.
  virtual std::int32_t getAvailableTimeUs();
  // The signed number of steps to move.
  virtual std::int32_t getSteps() = 0;
  // The ramp strategy of the motion; may be empty.
  virtual IOPI::TStepperRampStrategyPtr getStrategy() = 0;
  // Has the executor get the motion ready (an executor is required).
  virtual void prepare();
  // true: arms the trigger (without one, the command is released at once);
  // false: disarms it.
  virtual void activateTrigger(bool active);

  // The executor's reports, passed on to the command callback.
  void onExecuted() override;
  void onFailed() override;
  void onPrepared() override;

  // The trigger's `isReady`; true without a trigger.
  bool isTriggerReady();

  bool isMergeable() const noexcept { return mergeable_; }
  void setMergeable(bool mergeable) noexcept { mergeable_ = mergeable; }
  std::int32_t getTag() const noexcept { return tag_; }
  void setTag(std::int32_t tag) noexcept { tag_ = tag; }
  IStepperCmdCB* getCmdCB() const noexcept { return cmdCB_; }
  void setCmdCB(IStepperCmdCB* cb) noexcept { cmdCB_ = cb; }
  IStepperCmdTrigger* getTrigger() const noexcept { return trigger_; }
  void setTrigger(IStepperCmdTrigger* trigger) noexcept { trigger_ = trigger; }
  IStepperCmdExecutor* getExecutor() const noexcept { return executor_; }

 private:
  bool mergeable_ = true;
  std::int32_t tag_ = 0;
  IStepperCmdCB* cmdCB_ = nullptr;
  IStepperCmdExecutor* executor_ = nullptr;
  IStepperCmdTrigger* trigger_ = nullptr;
};

}  // namespace UHDI
