// The script commands that drive a stepper point directly, without an axis:
// set its ramp strategy from a strategy file, move it by a number of steps
// (optionally until an edge of a digital input), move it until a sensor edge
// and keep the steps that were left, and run a motion with a step count and
// a time budget.
//
// The points are looked up by name when a command is initialised (and again
// while not found); a missing point shows as a failure when the command
// runs. Step counts and budgets given as text are the value of the session
// variable of that name, or the integer written there. Every failure is
// traced ("<class>: <text>", level Error) and ends the command as failed.
//
// A motion command ends when the stepper reports the end of its motion, or
// fails after 5000 ms without it; it never stops the motion itself. The
// stepper reports on its own thread: the command's reactive (a statechart
// on the session's thread) only posts an event there, and the command ends
// on the session's thread. A reactive whose command lets go of it (an abort,
// the command's end of life) while its motion still runs stays alive until
// that motion has reported, then deletes itself.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "io/iopi/io_point_kinds.h"
#include "io/iopi/iopi_events.h"
#include "io/iopi/stepper.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "scripts/cmdi/cmd.h"

namespace IOPI {

class ACmdIOPStepperMotion;

// The statechart of a motion command: carries the end of a motion from the
// stepper's thread onto the session's.
class CStepperMotionReactive : public oxf::OMReactive {
 public:
  // The class name names the states ("<name>_ROOT", "<name>_working").
  CStepperMotionReactive(oxf::OMThread* thread, const char* className, ACmdIOPStepperMotion& command);
  ~CStepperMotionReactive() override;

  // On the session's thread, around the start of a motion: its end is
  // awaited from now on / the stepper refused it.
  void expectMotionEnd() noexcept { motionPending_ = true; }
  void cancelMotionEnd() noexcept { motionPending_ = false; }
  // The command lets go: deleted now, or when the motion it awaits ends.
  static void discard(CStepperMotionReactive* reactive);

  // Handles the end of the motion in `_working`.
  oxf::TakeEventStatus handleMotionEnd();

 protected:
  // On the stepper's thread.
  void postMotionEnd();

 private:
  class CWorking final : public oxf::OMLeafState {
   public:
    CWorking(CStepperMotionReactive& reactive, oxf::OMOrState& parent)
        : OMLeafState("working", parent), reactive_(reactive) {}
    oxf::TakeEventStatus handle(oxf::OMEvent& ev) override;

   private:
    CStepperMotionReactive& reactive_;
  };

  ACmdIOPStepperMotion* command_;
  // Posted again for every motion; handed to the runtime to delete when an
  // orphaned reactive ends.
  evIOPIOnStepperMotorInterrupt* motionEnd_;
  bool motionPending_ = false;
  bool orphaned_ = false;
  oxf::OMComponentState root_;
  CWorking working_{*this, root_};
};

// What the four commands share: the stepper point and how numbers are read.
class ACmdIOPStepper : public CMDI::ICmd {
 protected:
  // Looks the stepper up while there is none and brings it up.
  void findStepper(const std::string& name);
  // Looks the digital input up while there is none; with bringUp also
  // initialises and activates it.
  void findInput(const std::string& name, bool bringUp);
  // The session variable of that name (truncated), else the integer at the
  // start of the text; else 0 and "<label>-Variable: <text> not defined!".
  std::int32_t readNumber(const std::string& text, const char* label);
  // "Invalid Stepper <name>" and the failure.
  void failInvalidStepper(const std::string& name);
  // The failure with its text.
  void failWith(const std::string& text);

  IStepper* stepper_ = nullptr;
  IDigitalInput* input_ = nullptr;
};

// The three commands that run a motion and wait for its end.
class ACmdIOPStepperMotion : public ACmdIOPStepper {
 public:
  ~ACmdIOPStepperMotion() override;

  // The end of the motion, on the session's thread.
  virtual void onMotionEnded() = 0;

 protected:
  static constexpr std::int32_t kMotionTimeoutMs = 5000;

  // Creates the reactive on the session's thread when there is none.
  void onPrepare() override;
  // Lets go of the reactive; a later preparation makes a new one.
  void onAbort() override;
  virtual CStepperMotionReactive* createReactive(oxf::OMThread* thread) = 0;
  // The reactive, made now when an abort took it away.
  CStepperMotionReactive& reactive();
  // Prepares the motion; false (traced, failed) when the stepper refuses it
  // or cannot hold so many steps.
  bool prepareMotion(const std::string& stepperName, std::int64_t steps, std::int32_t timeUs);
  // After the start: refused -> traced and failed; else the time-out runs.
  void motionStarted(bool started, const std::string& stepperName);
  // "Stepper: <name> reached timeout!" and the failure; the motion goes on.
  void failTimedOut(const std::string& stepperName);

  CStepperMotionReactive* reactive_ = nullptr;
};

// "Name", "QuaterSteps", "MotionMode" (not used), "Forward" (false negates
// the steps), "EndCondition" ("PositiveEdge", "NegativeEdge", "BothEdges";
// anything else: no stop edge), "DigitalInput" (the input watched, or "").
class CCmdIOPStepperMove final : public ACmdIOPStepperMotion {
 public:
  class CStepperMove final : public CStepperMotionReactive,
                             public IInterruptCB,
                             public IStepper::IStepperMotionDoneCB {
   public:
    CStepperMove(oxf::OMThread* thread, ACmdIOPStepperMotion& command)
        : CStepperMotionReactive(thread, "CStepperMove", command) {}
    void onInterrupt() override { postMotionEnd(); }
    void onMotionDone(bool, std::int32_t) override { postMotionEnd(); }
  };

  const char* getClassName() const override { return "CCmdIOPStepperMove"; }
  void describe(SERI::ISerContext& context) override;
  void onInitialize() override;
  void doExecute() override;
  void onTimeout() override;
  void onMotionEnded() override;

  std::string Name;
  std::int32_t QuaterSteps = 0;
  std::string MotionMode;
  bool Forward = true;
  std::string EndCondition;
  std::string DigitalInput;

 private:
  CStepperMotionReactive* createReactive(oxf::OMThread* thread) override;
};

// "StepperName", "Steps", "EndCondition" (one of the three edges, else the
// command fails), "DigitalInput" (the sensor), "RemainingStepsToSensor" (the
// variable that receives the steps the stepper reports as left).
class CCmdIOPStepperMoveToSensor final : public ACmdIOPStepperMotion {
 public:
  class CStepperMotionToSensorCB final : public CStepperMotionReactive,
                                         public IStepper::IStepperMotionDoneCB {
   public:
    CStepperMotionToSensorCB(oxf::OMThread* thread, ACmdIOPStepperMotion& command)
        : CStepperMotionReactive(thread, "CStepperMotionToSensorCB", command) {}
    void onMotionDone(bool, std::int32_t remaining) override {
      remaining_ = remaining;
      postMotionEnd();
    }
    std::int32_t getRemainingSteps() const noexcept { return remaining_; }

   private:
    std::atomic<std::int32_t> remaining_{0};
  };

  const char* getClassName() const override { return "CCmdIOPStepperMoveToSensor"; }
  void describe(SERI::ISerContext& context) override;
  void onInitialize() override;
  void doExecute() override;
  void onTimeout() override;
  void onMotionEnded() override;

  std::string StepperName;
  std::string Steps;
  std::string EndCondition;
  std::string DigitalInput;
  std::string RemainingStepsToSensor;

 private:
  CStepperMotionReactive* createReactive(oxf::OMThread* thread) override;
};

// "StepperName", "Steps", "MaxTimeUs" (the budget).
class CCmdIOPStepperExecuteMotion final : public ACmdIOPStepperMotion {
 public:
  class CStepperMotionCB final : public CStepperMotionReactive, public IInterruptCB {
   public:
    CStepperMotionCB(oxf::OMThread* thread, ACmdIOPStepperMotion& command)
        : CStepperMotionReactive(thread, "CStepperMotionCB", command) {}
    void onInterrupt() override { postMotionEnd(); }
  };

  const char* getClassName() const override { return "CCmdIOPStepperExecuteMotion"; }
  void describe(SERI::ISerContext& context) override;
  void onInitialize() override;
  void doExecute() override;
  void onTimeout() override;
  void onMotionEnded() override;

  std::string StepperName;
  std::string Steps;
  std::string MaxTimeUs;

 private:
  CStepperMotionReactive* createReactive(oxf::OMThread* thread) override;
};

// "StepperName", "FileName" (a strategy file under "V:"), "StrategyName":
// gives the stepper the strategy of that name from the file, read anew each
// time.
class CCmdIOPStepperSetMotionStrategy final : public ACmdIOPStepper {
 public:
  const char* getClassName() const override { return "CCmdIOPStepperSetMotionStrategy"; }
  void describe(SERI::ISerContext& context) override;
  void onInitialize() override;
  void doExecute() override;

  std::string StepperName;
  std::string FileName;
  std::string StrategyName;
};

}  // namespace IOPI
