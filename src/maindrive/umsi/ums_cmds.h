// The script commands of the main drive for service, test and action
// scripts: a window's state into a session variable, a wait for the start
// inhibit, a start delay while nested commands run, a speed limit for a
// window, and the start inhibit of a script session.
//
// - `CCmdUMSWindowStateToVariable` ("WindowName", "Variable",
//   "UpdatePermanently"): writes 1 (in the window) or 0 into the variable at
//   the window's next message; permanently also at every later one.
// - `CCmdUMSCheckDriveDisable` ("TimeoutMs", "Set"): waits until the start
//   inhibit is in the state Set.
// - `CCmdUMSDelayStart` ("TimeoutMs", "Commands"): a before-start voter
//   while its nested command runs; a start asked for meanwhile waits for the
//   nested command's end (at most TimeoutMs after the request); a start
//   still waiting when the command is aborted is refused.
// - `CCmdUMSPositionSetMaxSpeed` ("WindowName", "MaxSpeed", "UseBrake",
//   "Permanent"): the speed limit in the window, a number or a variable.
// - `CCmdUMSDisableStart` ("Disable"): holds or releases the start inhibit
//   for the session and, when holding, waits for the position controller's
//   answer.
//
// - `CCmdUMSCheckDriveState` ("TimeoutMs", "State"): checks or waits for the
//   drive state (1 moving towards a target, 0 otherwise).
// - `CCmdUMSBeforeStart` ("TimeoutMs", "CommandBeforeStart"): a before-start
//   voter; the next start runs the nested command first and proceeds only
//   when it succeeds.
// - `CCmdUMSLockDrive` ("TimeoutMs", "NestedCommands"): disables starts,
//   waits until the shaft is at rest, runs the nested command and releases
//   the starts again. Without a nested command it releases and succeeds at
//   rest. A start that was pending when the disable arrived and is then
//   refused never moves the shaft, so its end (a move result while the
//   drive state is 0) also counts as rest.
//
// Moves and window waits, with two contexts per session that carry state
// from one command to the next:
// - `CCmdUMSMoveToWindow` (WindowName, SoftStop, Direction, Rotations,
//   Speed, TimeoutMs): sends a move request and waits for its end.
// - `CCmdUMSStartMoveToWindow` (the same): sends the request through the
//   session's `CUMSCmdContext` and waits only for the start; the window name
//   "VYX_SSU_SLIDER_POS" runs without a window at a speed scaled by the
//   speed slider.
// - `CCmdUMSCheckResult` ("Result", "TimeoutMs"): compares the state of the
//   session's last move, or waits for its next result.
// - `CCmdUMSPositionWindowReached` ("WindowName", "InWindow", "Direction",
//   "TimeoutMs"): waits for one edge of one window.
// - `CCmdUMSContextWindowRegister` ("WindowName", "Register") and
//   `CCmdUMSContextWindowReached` ("InWindow", "TimeoutMs"): subscribe the
//   session's `CUMSCmdWindowContext` to windows, then wait for an edge of
//   any of them.
// A command that waits on a context is its callback until it ends, is
// aborted or goes: no later result or edge reaches it.
//
// Speed calibration, none of which waits:
// - `CCmdUMSCalibrationGetSpeed` ("Name", "RefSpeed"): records a point, the
//   session variables <Name>_refspeed, <Name>_realspeed (the measured speed)
//   and <Name>_dac (the output value the calibration gives RefSpeed).
// - `CCmdUMSCalibrationCalculate` ("Name1", "Name2"): fits factor and offset
//   through two points and asks for them as the new calibration.
// - `CCmdUMSCalibration55rpm` ("Increment"): moves the value for 55 rpm.
// A parameter not published yet, a divisor of 0, a missing point variable
// or a value beyond 32 bits fails the command with a trace line that names
// the cause.
//
// A "TimeoutMs" above 0 limits a wait, below 0 it waits without limit, 0
// compares (or, for the delay, refuses to delay; for the moves it is taken
// as 10).
//
// Threads: everything runs on the session's thread. The receivers built
// with a command are moved to the session's thread when the command is
// prepared, so a script loaded on another thread is served where it runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "maindrive/umsi/drive_command_msgs.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "maindrive/umsi/start_msgs.h"
#include "parameters/pari/param_messages.h"
#include "scripts/cmdi/cmd.h"
#include "scripts/cmdi/cmd_session.h"

namespace UMSI {

class CCmdUMSWindowStateToVariable final : public CMDI::ICmd {
 public:
  // Follows the window for the command, on the thread that made it.
  class CPositionWindowReachedReceiver final
      : public CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver {
   public:
    explicit CPositionWindowReachedReceiver(CCmdUMSWindowStateToVariable& command) : command_(command) {}
    void onCMsgUMSPositionWindowReached(CMsgUMSPositionWindowReached& message) override {
      command_.onWindowState(message.isInWindow());
    }

   private:
    CCmdUMSWindowStateToVariable& command_;
  };

  CCmdUMSWindowStateToVariable();
  ~CCmdUMSWindowStateToVariable() override;
  const char* getClassName() const override { return "CCmdUMSWindowStateToVariable"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onAbort() override;
  void onWindowState(bool inWindow);

  std::string WindowName;
  std::string Variable;
  bool UpdatePermanently = false;

 private:
  void dropReceiver();

  std::unique_ptr<CPositionWindowReachedReceiver> receiver_;
};

class CCmdUMSCheckDriveDisable final : public CMDI::ICmd,
                                       public CMsgUMSDisableStart::CMsgUMSDisableStartReceiver {
 public:
  // Detached until it waits.
  CCmdUMSCheckDriveDisable();
  const char* getClassName() const override { return "CCmdUMSCheckDriveDisable"; }
  void describe(SERI::ISerContext& context) override;
  void onPrepare() override;
  void doExecute() override;
  void onTimeout() override;
  void onCMsgUMSDisableStart(CMsgUMSDisableStart& message) override;

  std::int32_t TimeoutMs = 0;
  bool Set = false;

 private:
  void listen(bool on);

  bool listening_ = false;
};

// A before-start voter that runs one nested command (owned, may be absent)
// in its session: the base of the start delay and the before-start command.
class CNestedCommandVoter : public CMDI::ICmd,
                            public CMDI::ICmdCB,
                            public CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartReceiver {
 public:
  void onPrepare() override;
  void onInitialize() override;
  void onAbort() override;

  // The nested command's end, on the session's thread: the start is
  // confirmed or refused and the command ends alike.
  oxf::OMThread* getCallbackThread() override;
  void onCmdSuccessful() override;
  void onCmdFailed() override;

  bool isVoting() const noexcept { return voting_; }

 protected:
  virtual CMDI::ICmd* getNested() const = 0;
  // Becomes a voter (nothing when it is one).
  void joinVote();
  // Confirms or refuses and leaves the vote (nothing when not in it).
  void leaveVote(bool confirm);

  bool voting_ = false;
  // A start asked for since the voter joined waits for it.
  bool startWaits_ = false;
};

class CCmdUMSDelayStart final : public CNestedCommandVoter {
 public:
  ~CCmdUMSDelayStart() override;
  const char* getClassName() const override { return "CCmdUMSDelayStart"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onTimeout() override;
  // A start is asked for.
  void onCMsgUMSImmediatelyBeforeStart(CMsgUMSImmediatelyBeforeStart& message) override;

  std::int32_t TimeoutMs = 0;
  CMDI::ICmd* Commands = nullptr;  // owned, may be absent

 private:
  CMDI::ICmd* getNested() const override { return Commands; }
};

class CCmdUMSPositionSetMaxSpeed final
    : public CMDI::ICmd,
      public CMsgUMSPositionSetMaxSpeed::CMsgUMSPositionSetMaxSpeedSender,
      public CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver {
 public:
  const char* getClassName() const override { return "CCmdUMSPositionSetMaxSpeed"; }
  void describe(SERI::ISerContext& context) override;
  void onPrepare() override;
  void onInitialize() override;
  void doExecute() override;
  void onAbort() override;
  // The window is followed only so that the encoder reports it.
  void onCMsgUMSPositionWindowReached(CMsgUMSPositionWindowReached& /*message*/) override {}

  std::string WindowName;
  std::string MaxSpeed;
  bool UseBrake = false;
  bool Permanent = false;

 private:
  // The limit from the session variable named MaxSpeed, else from its text.
  bool findLimit(double& limit) const;
};

// The session's one requester of the start inhibit.
class CUMSDisableStartContext final : public CMDI::ICmdContext,
                                      public CMsgUMSDisableStart::CMsgUMSDisableStartSender {};

class CCmdUMSDisableStart final : public CMDI::ICmd,
                                  public CMsgUMSDisableStartResult::CMsgUMSDisableStartResultReceiver {
 public:
  // Detached until it waits.
  CCmdUMSDisableStart();
  const char* getClassName() const override { return "CCmdUMSDisableStart"; }
  void describe(SERI::ISerContext& context) override;
  void onPrepare() override;
  void doExecute() override;
  void onCMsgUMSDisableStartResult(CMsgUMSDisableStartResult& message) override;

  // The session's context, made and added when it has none (none without a
  // session).
  CUMSDisableStartContext* getContext();

  bool Disable = false;

 private:
  void listen(bool on);

  std::int32_t requestId_ = 0;
  bool listening_ = false;
};

class CCmdUMSCheckDriveState final : public CMDI::ICmd, public CMsgUMSDriveState::CMsgUMSDriveStateReceiver {
 public:
  // Detached until it waits.
  CCmdUMSCheckDriveState();
  const char* getClassName() const override { return "CCmdUMSCheckDriveState"; }
  void describe(SERI::ISerContext& context) override;
  void onPrepare() override;
  void doExecute() override;
  void onTimeout() override;
  void onCMsgUMSDriveState(CMsgUMSDriveState& message) override;

  std::int32_t TimeoutMs = 0;
  std::int32_t State = 0;

 private:
  void listen(bool on);

  bool listening_ = false;
};

class CCmdUMSBeforeStart final : public CNestedCommandVoter {
 public:
  ~CCmdUMSBeforeStart() override;
  const char* getClassName() const override { return "CCmdUMSBeforeStart"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onTimeout() override;
  // A start waits for this voter.
  void onCMsgUMSImmediatelyBeforeStart(CMsgUMSImmediatelyBeforeStart& message) override;

  std::int32_t TimeoutMs = 0;
  CMDI::ICmd* CommandBeforeStart = nullptr;  // owned, may be absent

 private:
  CMDI::ICmd* getNested() const override { return CommandBeforeStart; }
};

class CCmdUMSLockDrive final : public CMDI::ICmd,
                               public CMDI::ICmdCB,
                               public CMsgUMSDisableStart::CMsgUMSDisableStartSender,
                               public CMsgUMSDisableStartResult::CMsgUMSDisableStartResultReceiver,
                               public CMsgUMSDriveState::CMsgUMSDriveStateReceiver,
                               public CMsgUMSResult::CMsgUMSResultReceiver {
 public:
  // Its receivers are detached until it waits.
  CCmdUMSLockDrive();
  ~CCmdUMSLockDrive() override;
  const char* getClassName() const override { return "CCmdUMSLockDrive"; }
  void describe(SERI::ISerContext& context) override;
  void onPrepare() override;
  void onInitialize() override;
  void doExecute() override;
  void onAbort() override;
  void onTimeout() override;

  oxf::OMThread* getCallbackThread() override;
  void onCmdSuccessful() override;
  void onCmdFailed() override;
  void onCMsgUMSDisableStartResult(CMsgUMSDisableStartResult& message) override;
  void onCMsgUMSDriveState(CMsgUMSDriveState& message) override;
  void onCMsgUMSResult(CMsgUMSResult& message) override;

  std::int32_t TimeoutMs = 1;
  CMDI::ICmd* NestedCommands = nullptr;  // owned, may be absent

 private:
  // Sends the release (when holding) and stops hearing disable results.
  void release();
  // Starts or stops hearing the shaft come to rest.
  void listenForRest(bool on);
  // The shaft is at rest: the nested command runs (or, without one, the
  // starts are released and the command succeeds).
  void runNested();

  std::int32_t requestId_ = 0;
  bool holding_ = false;
  bool hearingResult_ = false;
  bool hearingDriveState_ = false;
  bool hearingMoveResult_ = false;
  bool nestedRunning_ = false;
};

// ---------------------------------------------------------------- moves and window waits

// Told of the results of the session's last move request.
class IUMSCmdContextCB {
 public:
  virtual ~IUMSCmdContextCB() = default;
  virtual void onResult(std::int32_t state, std::int32_t reason) = 0;
};

// Told of the edges of the windows the session subscribed to.
class IUMSCmdWindowContextCB {
 public:
  virtual ~IUMSCmdWindowContextCB() = default;
  virtual void onWindowEdge(bool inWindow) = 0;
};

// The session's move requests and the results of the last one. Made on the
// session's thread by the first command that needs it; hears results from
// construction to destruction.
class CUMSCmdContext final : public CMDI::ICmdContext,
                             public CMsgUMSMoveToWindow::CMsgUMSMoveToWindowSender,
                             public CMsgUMSResult::CMsgUMSResultReceiver {
 public:
  // Sends the request and keeps its sequence number as the request id.
  std::uint32_t sendMoveToWindow(const std::string& windowName, bool softStop, std::int32_t direction,
                                 std::uint32_t rotations, std::uint32_t speed);
  void setCallback(IUMSCmdContextCB* callback) noexcept { callback_ = callback; }
  // Forgets the callback when it is that one.
  void clearCallback(const IUMSCmdContextCB* callback) noexcept;

  std::int32_t getState() const noexcept { return state_; }
  std::uint32_t getLeft() const noexcept { return left_; }
  std::int32_t getReason() const noexcept { return reason_; }
  std::int32_t getRequestId() const noexcept { return requestId_; }

  // Results of the last request are kept and told to the callback.
  void onCMsgUMSResult(CMsgUMSResult& message) override;

 private:
  std::int32_t requestId_ = 0;
  std::uint32_t left_ = 0;
  std::int32_t reason_ = 0;
  std::int32_t state_ = 0;
  IUMSCmdContextCB* callback_ = nullptr;
};

// The session's window subscriptions; its destructor leaves every window.
class CUMSCmdWindowContext final : public CMDI::ICmdContext,
                                   public CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver {
 public:
  // Subscribes (minimum time 0) or unsubscribes the window.
  void registerWindow(const std::string& windowName, bool doRegister);
  void setCallback(IUMSCmdWindowContextCB* callback) noexcept { callback_ = callback; }
  // Forgets the callback when it is that one.
  void clearCallback(const IUMSCmdWindowContextCB* callback) noexcept;

  void onCMsgUMSPositionWindowReached(CMsgUMSPositionWindowReached& message) override;

 private:
  IUMSCmdWindowContextCB* callback_ = nullptr;
};

// The attributes of a move request and their time-out, shared by the two
// move commands.
class AUMSMoveCmd : public CMDI::ICmd {
 public:
  void describe(SERI::ISerContext& context) override;

  std::string WindowName;
  bool SoftStop = false;
  std::int32_t Direction = 0;
  std::uint32_t Rotations = 0;
  std::uint32_t Speed = 0;
  std::int32_t TimeoutMs = 0;

 protected:
  // A TimeoutMs of 0 becomes 10; above 0 it is started.
  void startMoveTimeout();
};

class CCmdUMSMoveToWindow final : public AUMSMoveCmd, public CMsgUMSMoveToWindow::CMsgUMSMoveToWindowSender {
 public:
  // Hears the results for the command, on the thread that made it.
  class CMoveToWindowReceiver final : public CMsgUMSResult::CMsgUMSResultReceiver {
   public:
    explicit CMoveToWindowReceiver(CCmdUMSMoveToWindow& command) : command_(command) {}
    void onCMsgUMSResult(CMsgUMSResult& message) override {
      command_.onResult(message.getId(), message.getState());
    }

   private:
    CCmdUMSMoveToWindow& command_;
  };

  CCmdUMSMoveToWindow();
  ~CCmdUMSMoveToWindow() override;
  const char* getClassName() const override { return "CCmdUMSMoveToWindow"; }
  void doExecute() override;
  void onTimeout() override;
  void onAbort() override;
  void onResult(std::int32_t id, std::int32_t state);

 private:
  void listen(bool on);

  std::unique_ptr<CMoveToWindowReceiver> receiver_;
  bool listening_ = false;
  std::int32_t requestId_ = 0;
};

class CCmdUMSStartMoveToWindow final : public AUMSMoveCmd, public IUMSCmdContextCB {
 public:
  // The window name that runs without a window at the slider's speed.
  static constexpr const char* kSliderWindow = "VYX_SSU_SLIDER_POS";

  ~CCmdUMSStartMoveToWindow() override;
  const char* getClassName() const override { return "CCmdUMSStartMoveToWindow"; }
  void doExecute() override;
  void onTimeout() override;
  void onAbort() override;
  void onResult(std::int32_t state, std::int32_t reason) override;

  // The speed the slider makes of a speed: at 100 rpm and above scaled
  // between 100 (slider 0) and the speed (slider 100), the slider taken
  // within 0 .. 100; below 100 rpm the speed itself.
  static std::uint32_t sliderSpeed(std::uint32_t speed, std::int32_t slider);

 private:
  void finish(bool successful);

  std::int32_t requestId_ = 0;
};

class CCmdUMSCheckResult final : public CMDI::ICmd, public IUMSCmdContextCB {
 public:
  ~CCmdUMSCheckResult() override;
  const char* getClassName() const override { return "CCmdUMSCheckResult"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onTimeout() override;
  void onAbort() override;
  void onResult(std::int32_t state, std::int32_t reason) override;

  std::int32_t Result = 0;
  std::int32_t TimeoutMs = 0;

 private:
  void finish(bool successful);
};

class CCmdUMSPositionWindowReached final : public CMDI::ICmd {
 public:
  // Follows the window for the command, on the thread that made it.
  class CPositionWindowReachedReceiver final
      : public CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver {
   public:
    explicit CPositionWindowReachedReceiver(CCmdUMSPositionWindowReached& command) : command_(command) {}
    void onCMsgUMSPositionWindowReached(CMsgUMSPositionWindowReached& message) override {
      command_.onWindowEdge(message.isInWindow(), message.getDirection());
    }

   private:
    CCmdUMSPositionWindowReached& command_;
  };

  const char* getClassName() const override { return "CCmdUMSPositionWindowReached"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onTimeout() override;
  void onAbort() override;
  void onWindowEdge(bool inWindow, std::int32_t direction);

  std::string WindowName;
  bool InWindow = false;
  std::int32_t Direction = 0;
  std::int32_t TimeoutMs = 0;

 private:
  void finish(bool successful);
  // Leaves the window when the wait holds it.
  void leaveWindow();

  std::unique_ptr<CPositionWindowReachedReceiver> receiver_;
  bool subscribed_ = false;
};

class CCmdUMSContextWindowRegister final : public CMDI::ICmd {
 public:
  const char* getClassName() const override { return "CCmdUMSContextWindowRegister"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::string WindowName;
  bool Register = false;
};

class CCmdUMSContextWindowReached final : public CMDI::ICmd, public IUMSCmdWindowContextCB {
 public:
  ~CCmdUMSContextWindowReached() override;
  const char* getClassName() const override { return "CCmdUMSContextWindowReached"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onTimeout() override;
  void onAbort() override;
  void onWindowEdge(bool inWindow) override;

  bool InWindow = false;
  std::int32_t TimeoutMs = 0;

 private:
  void finish(bool successful);
};

// ---------------------------------------------------------------- speed calibration

class CCmdUMSCalibrationGetSpeed final : public CMDI::ICmd {
 public:
  const char* getClassName() const override { return "CCmdUMSCalibrationGetSpeed"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::string Name;
  std::int32_t RefSpeed = 0;
};

class CCmdUMSCalibrationCalculate final : public CMDI::ICmd,
                                          public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
 public:
  const char* getClassName() const override { return "CCmdUMSCalibrationCalculate"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::string Name1;
  std::string Name2;
};

class CCmdUMSCalibration55rpm final : public CMDI::ICmd,
                                      public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
 public:
  const char* getClassName() const override { return "CCmdUMSCalibration55rpm"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::int32_t Increment = 0;
};

// Enter the commands in the command factory.
void registerCommands();

}  // namespace UMSI
