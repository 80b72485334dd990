// The stepper command runner: each stepper axis hands its commands
// (io/uhd/stepper_cmds.h) to one runner, which runs them strictly one after
// the other.
//
// The life of one command: the runner prepares it (its executor gets the
// motion ready), arms its trigger, executes it when the trigger releases it,
// waits for the end of the motion, reports the outcome to the axis, publishes
// the position reached and takes the next command. Meanwhile newer commands
// wait in a queue; a newer command that a waiting one takes over (merges) is
// dropped, and one that arrives while the current command waits for its
// trigger is absorbed into it (the current command is disarmed, prepared
// again with the new data and armed again), so an axis always moves to its
// latest target.
//
// Execution watchdog: a motion that takes far longer than expected (3200 ms
// when less than 10 ms is expected, else the expected time plus 200 ms) is
// traced; the runner keeps waiting for its end.
//
// Threads: the runner's statechart runs on the thread given to it, which must
// be the thread that constructs it (the axis's), where its watchdog expires
// too; the axis calls every operation on that thread and hears its callback
// there. A command's reports only send the runner events.
//
// Ownership: the runner owns every command handed to it, deletes it when it
// has ended, was discarded or was merged, and deletes the queued ones and
// the current one when it goes (the current one takes itself back from its
// executor and trigger then, so their late reports reach nobody).
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>

#include "core/msgi/timer_cb_mgr.h"
#include "core/ossi/os_service_mgr.h"
#include "io/uhd/uhd_events.h"
#include "io/uhdi/stepper_cmd.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "system/sym/state_table.h"
#include "system/tcsi/observables_admin.h"

namespace UHD {

using UHDI::IStepperCmd;

class CStepperCmdRunner final : public oxf::OMReactive,
                                public IStepperCmd::IStepperCmdCB,
                                public MSGI::CMsgTimerReceiver {
 public:
  // The axis: told on the runner's thread of every command that ended; the
  // command is deleted right after the call.
  class IStepperCmdRunnerCB {
   public:
    virtual ~IStepperCmdRunnerCB() = default;
    virtual void onCmdDone(IStepperCmd* cmd) = 0;
    // Nothing by default.
    virtual void onCmdFailed(IStepperCmd* /*cmd*/) {}
  };

  // A missing thread is an assertion failure. The position observable is
  // named after the constructing thread ("<thread>-Pos").
  explicit CStepperCmdRunner(oxf::OMThread* thread);
  ~CStepperCmdRunner() override;

  void setRunnerCB(IStepperCmdRunnerCB* cb) noexcept { runnerCB_ = cb; }
  // Hands the command over: it is merged into a waiting command, queued
  // behind the current one, or becomes the current one and is prepared.
  void enqueueCommand(IStepperCmd* cmd);
  // Deletes every queued command and discards the current one while it
  // waits for its trigger or is being prepared again (without a report);
  // one that executes runs to its end.
  void deleteAllCommands();
  bool isBusy() const noexcept { return current_ != nullptr; }
  // The queued commands and the current one.
  std::int32_t getCommandCount() const noexcept;
  // The axis position after the last completed command.
  std::int32_t getPosition() const noexcept { return position_->value; }
  const TCSI::CObservableLong& getPositionObservable() const noexcept { return *position_; }

  // The current command's reports.
  void onCmdDone() override;
  void onCmdFailed() override;
  void onCmdPrepared() override;
  void onCmdTriggered() override;

  // The execution watchdog.
  void onTimeout(MSGI::CMsgTimer& message) override;

 private:
  using TState = SYM::TLeaf<CStepperCmdRunner>;

  // Reactions, one per state.
  oxf::TakeEventStatus inIdle(oxf::OMEvent& ev);
  oxf::TakeEventStatus inRunning(oxf::OMEvent& ev);
  oxf::TakeEventStatus inPrepared(oxf::OMEvent& ev);
  oxf::TakeEventStatus inPendingPrepares(oxf::OMEvent& ev);
  oxf::TakeEventStatus inExecuting(oxf::OMEvent& ev);
  oxf::TakeEventStatus inAbortPending(oxf::OMEvent& ev);
  // Entry of `prepared`: look at what waits.
  void enterPrepared();

  // The guard of absorbing: the current command takes over the queued
  // commands it accepts, in queue order; true when it took any.
  bool absorbQueued();
  void startExecution();
  void onCurrentDone();
  void onCurrentFailed();
  // Drops the current command without a report, then takes the next.
  void startNextCommand();
  // The front of the queue becomes the current command and is prepared.
  void takeNextCommand();
  void post(oxf::OMEvent& ev);
  // µs since the start time stamp.
  std::int32_t sinceStartUs() const;

  oxf::OMKeptEvent<evStepperCmdAbort> evAbort_;
  oxf::OMKeptEvent<evStepperCmdCheckPendingCmd> evCheckPendingCmd_;
  oxf::OMKeptEvent<evStepperCmdDone> evDone_;
  oxf::OMKeptEvent<evStepperCmdFailed> evFailed_;
  oxf::OMKeptEvent<evStepperCmdPrepared> evPrepared_;
  oxf::OMKeptEvent<evStepperCmdTriggered> evTriggered_;
  std::int32_t calculatedTimeUs_ = 0;
  OSSI::TTimeStamp startTimeStamp_ = 0;
  // Written by the reports, read by trace lines only.
  std::atomic<std::int32_t> interruptTimeUs_{0};
  std::atomic<bool> awaitingDone_{false};
  IStepperCmd* current_ = nullptr;
  std::unique_ptr<TCSI::CObservableLong> position_;
  IStepperCmdRunnerCB* runnerCB_ = nullptr;
  std::deque<IStepperCmd*> queue_;

  oxf::OMComponentState root_{*this, "CStepperCmdRunner"};
  TState idle_{*this, "idle", root_, &CStepperCmdRunner::inIdle};
  SYM::TComposite<CStepperCmdRunner> running_{*this, "running", root_, &CStepperCmdRunner::inRunning};
  TState prepared_{*this, "prepared", running_, &CStepperCmdRunner::inPrepared,
                   &CStepperCmdRunner::enterPrepared};
  TState pendingPrepares_{*this, "pendingPrepares", running_, &CStepperCmdRunner::inPendingPrepares};
  TState executing_{*this, "executing", running_, &CStepperCmdRunner::inExecuting};
  TState abortPending_{*this, "abortPending", running_, &CStepperCmdRunner::inAbortPending};
};

}  // namespace UHD
