// The script commands of the machine controller: change, lock and test the
// run mode and sub mode, check a registered subsystem, and take part in the
// calibration and prepare-mode-change phases.
//
// They talk to the machine controller only through its channel messages
// (mode_msgs.h). A command that waits for an answer makes its mode receiver
// on its first execution, on the session's thread, where the receiver then
// hands it the answers; the receiver stays on its channels until the
// command goes (the exceptions are said below). Answers carry no request
// identity: every answer counts for every waiting command. A handler does
// nothing while its command is not executing, unless said otherwise.
//
// Texts of "RunMode" and "SubMode" are names (`CCmdMACChangeSystemMode`:
// one name, empty or "*" for the current value) or mode patterns (the check
// commands and `CCmdMACPrepareModeChange`, see `SYMI::matchesModePattern`).
// A name that names nothing is traced at level Error with the command's
// class name in front.
//
// Changes and locks:
// - `CCmdMACChangeSystemMode` ("RunMode", "SubMode"): succeeds at once when
//   the target is the current mode, else asks for it and succeeds when the
//   machine reports it. The first refusal of the target starts the retries:
//   the request goes again every 200 ms, ten requests in all, and the
//   command fails 200 ms after the last unless the target was reported.
// - `CCmdMACChangeToPreviousSystemMode`,
//   `CCmdMACUnlockAndChangeToPreviousSystemMode`: any mode report succeeds,
//   the refusal of a return (run mode 8, sub mode 161) fails.
// - `CCmdMACLockSystemMode` ("BackToPreviousMode" optional, default false;
//   "NestedCommands"): runs the nested command with changes locked, then
//   unlocks and ends as the nested command did, or, with
//   "BackToPreviousMode", unlocks and returns to the previous mode and ends
//   as the return does. An abort while the nested command runs unlocks too.
//
// Tests ("TimeoutMs": 0 tests once, above 0 waits so long, below 0 without
// limit):
// - `CCmdMACCheckSystemMode`, `CCmdMACCheckNotSystemMode` ("TimeoutMs",
//   "RunMode", "SubMode"): succeed when the current or a reported mode
//   matches (does not match) the pattern.
// - `CCmdMACCheckSystemModeToVariable` ("RunMode", "SubMode", "Variable",
//   "Permanent"): sets the session variable to 1.0 or 0.0 and succeeds; with
//   "Permanent" the variable follows every later mode report until the
//   command is aborted or goes.
// - `CCmdMACCheckSubSystemRegistered` ("Name"): succeeds when the system
//   manager has a subsystem of that thread-owner name registered.
//
// Phases:
// - `CCmdMACWaitSystemDoCalibrate` ("PostCalibrate"): listens from its
//   construction; executing, it takes the token of the matching calibration
//   phase, keeps it in the session's `CCalibrateContext` until the session
//   ends, and succeeds. A script that fails after that ends the phase with
//   a fatal error.
// - `CCmdMACPrepareModeChange` ("TimeoutMs", "RunMode", "SubMode",
//   "NotSystemMode", "NestedCommands"): waits up to "TimeoutMs" for the
//   prepare phase of a change into (or, with "NotSystemMode", away from)
//   the pattern's modes, then holds the phase while the nested command
//   runs: its success lets the change go on, its failure fails it.
// - `CCmdMACDelayModeChange` ("TimeoutMs", "RefuseOnFail" optional, default
//   false, "NestedCommands"): runs the nested command and holds any change
//   prepared meanwhile until it ends, for at most "TimeoutMs" (0: the change
//   fails at once; on the time-out the change fails); with "RefuseOnFail"
//   a failed nested command fails the held change.
// A change failed from a phase token is a fatal error of the system.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "machine/maci/mode_msgs.h"
#include "machine/maci/msg_mac_system_mode_changed.h"
#include "scripts/cmdi/cmd.h"
#include "scripts/cmdi/cmd_control.h"
#include "scripts/cmdi/cmd_session.h"

namespace MACI {

// A mode report or refusal as the commands take it.
struct CModeAnswer {
  std::int32_t runMode = 0;
  std::int32_t subMode = 0;
  bool operator==(const CModeAnswer&) const = default;
  bool isNoMode() const noexcept {
    return runMode == CMsgMACSystemModeChanged::kNoRunMode && subMode == CMsgMACSystemModeChanged::kNoSubMode;
  }
};

// What a mode command hears from its receiver.
class IModeListener {
 public:
  virtual ~IModeListener() = default;
  virtual void onModeChanged(const CModeAnswer& mode) = 0;
  virtual void onModeNotSet(const CModeAnswer& /*mode*/) {}
};

// The mode reports, handed to the listener on the thread that made it.
class CModeChangedReceiver : public CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver {
 public:
  // Asserts that the listener is given.
  explicit CModeChangedReceiver(IModeListener* listener);
  void onCMsgMACSystemModeChanged(CMsgMACSystemModeChanged& message) override;

 protected:
  IModeListener* const listener_;
};

// The mode reports and the refusals.
class CModeAnswerReceiver final : public CModeChangedReceiver,
                                  public CMsgMACRequestedSystemModeNotSet::CMsgMACRequestedSystemModeNotSetReceiver {
 public:
  explicit CModeAnswerReceiver(IModeListener* listener) : CModeChangedReceiver(listener) {}
  void onCMsgMACRequestedSystemModeNotSet(CMsgMACRequestedSystemModeNotSet& message) override;
};

// The last mode published.
CModeAnswer lastSystemMode();

class CCmdMACChangeSystemMode final : public CMDI::ICmd,
                                      public CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender,
                                      private IModeListener {
 public:
  static constexpr std::int32_t kRetryMs = 200;
  static constexpr std::int32_t kRequests = 10;

  CCmdMACChangeSystemMode() = default;
  // The names of the numbers; 8 and 161 leave their text empty (the current
  // value).
  CCmdMACChangeSystemMode(std::int32_t runMode, std::int32_t subMode);
  const char* getClassName() const override { return "CCmdMACChangeSystemMode"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onTimeout() override;

  std::string RunMode;
  std::string SubMode;

 private:
  // The target from the last mode and the texts; false (traced) when a
  // text names nothing.
  bool resolveTargetMode(CModeAnswer& target);
  void onModeChanged(const CModeAnswer& mode) override;
  void onModeNotSet(const CModeAnswer& mode) override;

  std::unique_ptr<CModeAnswerReceiver> receiver_;
  std::int32_t retries_ = 0;
};

// The two returns to the previous mode.
template <class TMessage, class TSender>
class TCmdMACToPreviousMode : public CMDI::ICmd, public TSender, private IModeListener {
 public:
  void describe(SERI::ISerContext&) override {}
  void doExecute() override {
    if (receiver_ == nullptr) receiver_ = std::make_unique<CModeAnswerReceiver>(static_cast<IModeListener*>(this));
    (void)TSender::send();
  }

 private:
  void onModeChanged(const CModeAnswer&) override {
    if (isExecuting()) notifySuccessful();
  }
  void onModeNotSet(const CModeAnswer& mode) override {
    if (isExecuting() && mode.isNoMode()) notifyFailed();
  }

  std::unique_ptr<CModeAnswerReceiver> receiver_;
};

class CCmdMACChangeToPreviousSystemMode final
    : public TCmdMACToPreviousMode<CMsgMACChangeToPreviousSystemMode,
                                   CMsgMACChangeToPreviousSystemMode::CMsgMACChangeToPreviousSystemModeSender> {
 public:
  const char* getClassName() const override { return "CCmdMACChangeToPreviousSystemMode"; }
};

class CCmdMACUnlockAndChangeToPreviousSystemMode final
    : public TCmdMACToPreviousMode<
          CMsgMACUnlockAndChangeToPreviousSystemMode,
          CMsgMACUnlockAndChangeToPreviousSystemMode::CMsgMACUnlockAndChangeToPreviousSystemModeSender> {
 public:
  const char* getClassName() const override { return "CCmdMACUnlockAndChangeToPreviousSystemMode"; }
};

class CCmdMACLockSystemMode final
    : public CMDI::ACmdParent,
      public CMsgMACLockSystemMode::CMsgMACLockSystemModeSender,
      public CMsgMACUnlockAndChangeToPreviousSystemMode::CMsgMACUnlockAndChangeToPreviousSystemModeSender,
      private IModeListener {
 public:
  ~CCmdMACLockSystemMode() override;
  const char* getClassName() const override { return "CCmdMACLockSystemMode"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  // Aborts the nested command; a lock it still holds is released.
  void onAbort() override;

  bool BackToPreviousMode = false;
  CMDI::ICmd* NestedCommands = nullptr;  // owned, may be absent

 protected:
  std::size_t getChildCount() const override { return 1; }
  CMDI::ICmd* getChild(std::size_t) const override { return NestedCommands; }
  void onChildSuccessful() override { finishLock(true); }
  void onChildFailed() override { finishLock(false); }

 private:
  void finishLock(bool successful);
  void onModeChanged(const CModeAnswer& mode) override;
  void onModeNotSet(const CModeAnswer& mode) override;

  std::unique_ptr<CModeAnswerReceiver> receiver_;
  bool locked_ = false;
  bool returning_ = false;
};

// The two pattern tests; `Inverted` succeeds on what does not match.
template <bool Inverted>
class TCmdMACCheckSystemMode : public CMDI::ICmd, private IModeListener {
 public:
  TCmdMACCheckSystemMode() = default;
  TCmdMACCheckSystemMode(std::int32_t runMode, std::int32_t subMode);
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onTimeout() override { notifyFailed(); }

  std::int32_t TimeoutMs = 0;
  std::string RunMode;
  std::string SubMode;

 private:
  bool passes(const CModeAnswer& mode);
  void onModeChanged(const CModeAnswer& mode) override;

  std::unique_ptr<CModeChangedReceiver> receiver_;
};

extern template class TCmdMACCheckSystemMode<false>;
extern template class TCmdMACCheckSystemMode<true>;

class CCmdMACCheckSystemMode final : public TCmdMACCheckSystemMode<false> {
 public:
  using TCmdMACCheckSystemMode::TCmdMACCheckSystemMode;
  const char* getClassName() const override { return "CCmdMACCheckSystemMode"; }
};

class CCmdMACCheckNotSystemMode final : public TCmdMACCheckSystemMode<true> {
 public:
  using TCmdMACCheckSystemMode::TCmdMACCheckSystemMode;
  const char* getClassName() const override { return "CCmdMACCheckNotSystemMode"; }
};

class CCmdMACCheckSystemModeToVariable final : public CMDI::ICmd, private IModeListener {
 public:
  CCmdMACCheckSystemModeToVariable() = default;
  CCmdMACCheckSystemModeToVariable(std::int32_t runMode, std::int32_t subMode);
  const char* getClassName() const override { return "CCmdMACCheckSystemModeToVariable"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  // Ends the updates of a permanent command.
  void onAbort() override { receiver_.reset(); }
  void onTimeout() override { notifyFailed(); }

  std::string RunMode;
  std::string SubMode;
  std::string Variable;
  bool Permanent = false;

 private:
  void evaluate(const CModeAnswer& mode);
  void onModeChanged(const CModeAnswer& mode) override { evaluate(mode); }

  std::unique_ptr<CModeChangedReceiver> receiver_;
};

class CCmdMACCheckSubSystemRegistered final : public CMDI::ICmd {
 public:
  const char* getClassName() const override { return "CCmdMACCheckSubSystemRegistered"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::string Name;
};

class CCmdMACWaitSystemDoCalibrate final : public CMDI::ICmd,
                                           public CMsgMACSystemDoCalibrate::CMsgMACSystemDoCalibrateReceiver {
 public:
  // The session's keeper of a calibration token: at most one per session,
  // found by its class. The token goes with the session; a failed script
  // first confirms a fatal error on it.
  class CCalibrateContext final : public CMDI::ICmdContext {
   public:
    // Replaces the token held (the old one is let go).
    void setToken(SYMI::TConfirmationTokenPtr token) { token_ = std::move(token); }
    void onSessionFailed() override;
    bool holdsToken() const noexcept { return !token_.isNull(); }

   private:
    SYMI::TConfirmationTokenPtr token_;
  };

  const char* getClassName() const override { return "CCmdMACWaitSystemDoCalibrate"; }
  void describe(SERI::ISerContext& context) override;
  // Waits for the message; no time-out of its own.
  void doExecute() override {}
  void onCMsgMACSystemDoCalibrate(CMsgMACSystemDoCalibrate& message) override;

  bool PostCalibrate = false;

 private:
  CCalibrateContext& findOrCreateCalibrateContext();
};

// The prepare messages, handed to the command on the thread that made it.
class IPrepareListener {
 public:
  virtual ~IPrepareListener() = default;
  virtual void onPrepareModeChange(CMsgMACPrepareModeChange& message) = 0;
};

class CPrepareReceiver final : public CMsgMACPrepareModeChange::CMsgMACPrepareModeChangeReceiver {
 public:
  // Asserts that the listener is given.
  explicit CPrepareReceiver(IPrepareListener* listener);
  void onCMsgMACPrepareModeChange(CMsgMACPrepareModeChange& message) override;

 private:
  IPrepareListener* const listener_;
};

// What the two prepare-phase commands share: "TimeoutMs", the nested
// command, the receiver of the prepare messages and the token of a phase
// held. An abort aborts the nested command and lets a held phase go on.
class ACmdMACPhaseHolder : public CMDI::ACmdParent, private IPrepareListener {
 public:
  ~ACmdMACPhaseHolder() override;
  void onAbort() override;

  std::int32_t TimeoutMs = 0;
  CMDI::ICmd* NestedCommands = nullptr;  // owned, may be absent

 protected:
  std::size_t getChildCount() const override { return 1; }
  CMDI::ICmd* getChild(std::size_t) const override { return NestedCommands; }
  void onChildSuccessful() override { finish(true); }
  void onChildFailed() override { finish(false); }
  // The nested command ended.
  virtual void finish(bool successful) = 0;
  // Makes the receiver when there is none.
  void listen();
  void stopListening() { receiver_.reset(); }

  SYMI::TConfirmationTokenPtr token_;

 private:
  std::unique_ptr<CPrepareReceiver> receiver_;
};

class CCmdMACPrepareModeChange final : public ACmdMACPhaseHolder {
 public:
  const char* getClassName() const override { return "CCmdMACPrepareModeChange"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onTimeout() override;
  void onAbort() override;

  std::string RunMode;
  std::string SubMode;
  bool NotSystemMode = false;

 private:
  void onPrepareModeChange(CMsgMACPrepareModeChange& message) override;
  void finish(bool successful) override;

  bool nestedRunning_ = false;
};

class CCmdMACDelayModeChange final : public ACmdMACPhaseHolder {
 public:
  const char* getClassName() const override { return "CCmdMACDelayModeChange"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onTimeout() override;

  bool RefuseOnFail = false;

 private:
  void onPrepareModeChange(CMsgMACPrepareModeChange& message) override;
  void finish(bool successful) override;
};

// Enters the eleven commands in the command factory.
void registerCommands();

}  // namespace MACI
