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
// A "TimeoutMs" above 0 limits a wait, below 0 it waits without limit, 0
// compares (or, for the delay, refuses to delay).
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

// Enter the commands in the command factory.
void registerCommands();

}  // namespace UMSI
