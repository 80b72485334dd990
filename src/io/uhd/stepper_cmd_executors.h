// The executors of stepper commands: the move executor, which hands a
// command's strategy, steps and budget to a stepper point and runs the
// motion, and the script executor, which runs a command script instead.
//
// Threads: an executor is used on its axis's thread (the runner's). A stepper
// reports the end of a motion on its own thread; the move executor only
// posts that to a small statechart of its own on the thread that executed
// the motion, where the command hears `onExecuted`. A script ends on the
// thread that prepared it, where the script executer runs.
//
// Lifetime: an executor outlives the commands that use it and must not go
// while a motion or script it started is still running.
#pragma once

#include <memory>
#include <string>

#include "io/iopi/diagnostic_stepper.h"
#include "io/iopi/io_point.h"
#include "io/iopi/stepper.h"
#include "io/uhd/uhd_events.h"
#include "io/uhdi/stepper_cmd.h"
#include "platform/oxf/om_reactive.h"
#include "scripts/cmdi/cmd_executer.h"

namespace UHD {

using UHDI::IStepperCmd;
using UHDI::IStepperCmdExecutorCB;
using UHDI::IStepperCmdTriggerCB;

class CStepperCmdExecutorMove final : public UHDI::IStepperCmdExecutor, public IOPI::IInterruptCB {
 public:
  // Finds the stepper point of the name and brings it up; with diagnostics,
  // every prepared motion is also published by a diagnostic stepper. A
  // missing point manager or stepper is an assertion failure.
  CStepperCmdExecutorMove(const std::string& stepperName, bool withDiagnostics);
  ~CStepperCmdExecutorMove() override;

  // Hands the stepper the command's strategy, steps and available time less
  // 8000 µs, and reports `onPrepared` before it returns. A motion the stepper
  // cannot prepare (more steps than it holds, say) is traced
  // "DoPrepareMotion failed!!!!" and reported `onFailed`.
  void prepare(IStepperCmd* cmd, IStepperCmdExecutorCB* cb) override;
  // Starts the prepared motion; cb hears its end. A motion the stepper
  // refuses is traced "DoExecuteMotion failed!!!!" and reported `onFailed`.
  void execute(IStepperCmdTriggerCB* cmd, IStepperCmdExecutorCB* cb) override;
  void setStrategy(const IOPI::TStepperRampStrategyPtr& strategy) override;

  // The end of the motion, on the stepper's thread.
  void onInterrupt() override;

  IOPI::IStepper* getStepper() const noexcept { return stepper_; }
  IOPI::CIOPDiagnosticStepper* getDiagnosticStepper() const noexcept { return diagnostic_.get(); }

 private:
  // Carries the end of a motion onto the executing thread.
  class CMotionEnd final : public oxf::OMReactive {
   public:
    explicit CMotionEnd(CStepperCmdExecutorMove& executor) : executor_(executor) {}
    // Binds it to the calling framework thread, once.
    void bindToCurrentThread();
    void post();
    oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override;

   private:
    CStepperCmdExecutorMove& executor_;
    oxf::OMKeptEvent<evStepperCmdDone> ended_;
  };

  // On the executing thread.
  void onMotionEnded();

  std::string stepperName_;
  std::unique_ptr<IOPI::CIOPDiagnosticStepper> diagnostic_;
  IOPI::IStepper* stepper_ = nullptr;
  CMotionEnd motionEnd_{*this};
};

class CStepperCmdExecutorScript final : public UHDI::IStepperCmdExecutor,
                                        public CMDI::CCmdExecuter::ICmdExecuterCB {
 public:
  CStepperCmdExecutorScript() = default;
  // Ends a script that was loaded and never run.
  ~CStepperCmdExecutorScript() override;

  // Loads the script of a script command into a new executer on the calling
  // thread (one loaded before and not run goes); `onPrepared` when it
  // loaded, `onFailed` when it did not or the command is no script command.
  void prepare(IStepperCmd* cmd, IStepperCmdExecutorCB* cb) override;
  // Runs the loaded script; cb hears how it ended. Without one: `onFailed`.
  void execute(IStepperCmdTriggerCB* cmd, IStepperCmdExecutorCB* cb) override;

  void onCmdExecuterFailed() override;
  void onCmdExecuterSuccessful() override;

  bool hasLoadedScript() const noexcept { return executer_ != nullptr; }

 private:
  void dropLoaded();

  CMDI::CCmdExecuter* executer_ = nullptr;
};

}  // namespace UHD
