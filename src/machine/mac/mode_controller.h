// The mode controller: the machine's one authority over the run mode and
// sub mode. Every change request ends here, from a channel message, the
// machine controller's bus client or the first-mode choice at start-up.
//
// A change is refused while changes are locked (a count of blocking
// levels), while another change is under way, and when the main drive
// cannot disable motor starts because the motor runs; every refusal is
// answered with `CMsgMACRequestedSystemModeNotSet`, every mode entered (or
// asked for while current) with `CMsgMACSystemModeChanged`. One change:
// starts are disabled at the main drive (`CMsgUMSDisableStart`, unless
// nobody receives it), the system manager prepares and enters the new modes
// in every manager, the new modes are published, starts are allowed again.
// The modes left are kept on a stack for requests to go back.
//
// States: working {setInitialMode {wait (default), chageToUICalibration,
// UICalibrationActive}, ChangingMode, InMode, OkForModeChange,
// OkForTermination}, Terminate. The first mode goes from setInitialMode
// straight to ChangingMode: no start restriction, no stack entry.
//
// Threads: the statechart, the receivers and every operation run on the
// machine controller's thread; the system manager's callback only posts
// `evMACSystemManagerDone` from its own thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>

#include "machine/mac/mode_change_restrictor.h"
#include "machine/maci/machine_controller.h"
#include "machine/maci/mode_msgs.h"
#include "machine/maci/msg_mac_system_mode_changed.h"
#include "maindrive/umsi/drive_command_msgs.h"
#include "maindrive/umsi/start_msgs.h"
#include "parameters/pari/param_messages.h"
#include "system/sym/state_table.h"
#include "system/symi/sub_system_mgr.h"
#include "system/tcsi/observables_admin.h"

namespace oxf {
class OMThread;
}

namespace MAC {

// The sub mode in which the stitch-regulator foot sews.
inline constexpr std::int32_t kStitchRegulatorKLVSewing = 6;

// A run mode and a sub mode.
struct CModePair {
  std::int32_t runMode = 0;
  std::int32_t subMode = 0;
  bool operator==(const CModePair&) const = default;
};

// The modes left, oldest first. A pushed pair that is already there moves
// to the top; the stack keeps at most 29 pairs.
class CPreviousModeStack {
 public:
  static constexpr std::size_t kLimit = 30;

  void push(const CModePair& pair);
  // Asserts that the stack is not empty.
  CModePair pop();
  bool isEmpty() const noexcept { return entries_.empty(); }
  std::size_t size() const noexcept { return entries_.size(); }

 private:
  std::deque<CModePair> entries_;
};

// The system manager as the mode controller uses it; the default is the
// process's system manager, tests give a double.
class ISystemManagerAccess {
 public:
  virtual ~ISystemManagerAccess() = default;
  virtual void registerModeMaster(SYMI::IChangeRunModeCB* callback) = 0;
  virtual void receiveEvChangeRunMode(std::int32_t runMode, std::int32_t subMode,
                                      SYMI::IChangeRunModeCB* callback) = 0;
  virtual void terminate() = 0;
};

class CModeController final : public MACI::IMachineController,
                              public TCSI::CObservableReactive,
                              public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeReceiver,
                              public MACI::CMsgMACChangeToPreviousSystemMode::CMsgMACChangeToPreviousSystemModeReceiver,
                              public UMSI::CMsgUMSDisableStartResult::CMsgUMSDisableStartResultReceiver,
                              public MACI::CMsgMACLockSystemMode::CMsgMACLockSystemModeReceiver,
                              public MACI::CMsgMACUnlockAndChangeToPreviousSystemMode::
                                  CMsgMACUnlockAndChangeToPreviousSystemModeReceiver,
                              public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                              public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender,
                              public MACI::CMsgMACRequestedSystemModeNotSet::CMsgMACRequestedSystemModeNotSetSender,
                              public UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartSender,
                              public UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowSender,
                              public UMSI::CMsgUMSResult::CMsgUMSResultReceiver {
 public:
  // Made on the thread it runs on (its receivers bind to it); without
  // `access` it talks to the process's system manager. Starts nothing.
  explicit CModeController(oxf::OMThread* thread, std::unique_ptr<ISystemManagerAccess> access = nullptr);
  ~CModeController() override;

  // IMachineController.
  void allowChangeRunMode(bool allowed) override;
  void enterEmbroideryMode() override;
  void enterPreviousMode() override;
  void enterPreviousRunMode() override;
  void enterProductionTestMode(std::int32_t subMode) override;
  void enterServiceMode(std::int32_t subMode) override;
  void enterSetupMode(std::int32_t subMode) override;
  void enterSewingMode() override;
  void enterStitchRegulatorMode(std::int32_t subMode) override;
  void enterUICalibrationMode() override;
  void terminateSystem() override;

  // A run mode outside 0-6 or a sub mode outside 0-160 is refused with an
  // error line; while locked a warning and the refusal; else the request is
  // queued to the statechart.
  void changeMode(std::int32_t runMode, std::int32_t subMode);
  // The first mode at start-up; entered even while changes are locked
  // (with an error line).
  void enterInitialRunMode(std::int32_t runMode, std::int32_t subMode);
  // The user's stop request (any thread): terminates as `terminateSystem`
  // does, and also where that would be refused: outside InMode, and while
  // the motor runs, which is first stopped with the needle up (a move to the
  // top stop window that replaces the running one, the start inhibit held,
  // so nothing starts it again); the end follows once the drive stands.
  // A drive that still runs after `kStopTries` stops ends the run all the
  // same, and so does a drive that leaves the question whether the motor
  // stands unanswered that often (each wait for the drive is bounded).
  void requestStop();
  void setChangeRunModeCB(SYMI::IChangeRunModeCB* callback) noexcept { changeRunModeCB_ = callback; }
  SYMI::IChangeRunModeCB* getChangeRunModeCB() const noexcept { return changeRunModeCB_; }
  // The system manager has entered every manager into the modes (any
  // thread).
  void onSystemManagerDone();

  // The manager's phases: registers the callback as mode master and starts
  // the statechart (a failed start confirms a fatal error); loads the white
  // list (the result of the load); answers whether the persistence manager
  // is registered.
  void initialize(SYMI::TConfirmationTokenPtr token);
  bool readConfiguration();
  bool resolveRelations();
  const CModeChangeRestrictor& getRestrictor() const noexcept { return restrictor_; }

  // Receivers.
  void onCMsgMACChangeSystemMode(MACI::CMsgMACChangeSystemMode& message) override;
  void onCMsgMACChangeToPreviousSystemMode(MACI::CMsgMACChangeToPreviousSystemMode& message) override;
  void onCMsgUMSDisableStartResult(UMSI::CMsgUMSDisableStartResult& message) override;
  void onCMsgMACLockSystemMode(MACI::CMsgMACLockSystemMode& message) override;
  void onCMsgMACUnlockAndChangeToPreviousSystemMode(
      MACI::CMsgMACUnlockAndChangeToPreviousSystemMode& message) override;
  void onMessage(PARI::CMsgPARParameterChanged& message) override;
  // The end of the stop move asks the start inhibit again.
  void onCMsgUMSResult(UMSI::CMsgUMSResult& message) override;

  static constexpr int kStopTries = 3;

  // For the manager and for tests (the statechart's thread).
  CModePair getCurrentMode() const noexcept { return current_; }
  std::int32_t getLockCount() const noexcept { return lockCount_; }
  const CPreviousModeStack& getPreviousModeStack() const noexcept { return stack_; }
  // The name of the innermost active state, "" before the start.
  const char* getActiveLeafName() const noexcept;

 private:
  using TLeafState = SYM::TLeaf<CModeController>;
  using TOrState = SYM::TComposite<CModeController>;

  void post(oxf::OMEvent* ev);
  bool isLocked() const noexcept { return lockCount_ > 0; }
  void notSet(const CModePair& pair);
  void notSetNone();
  void published(const CModePair& pair);

  // Actions.
  void switchToMode();
  void requestStartRestriction();
  void releaseStartRestriction();
  bool isModeChangeAllowed(const CModePair& requested) const;
  CModePair popPreviousRunMode();
  void refuseAndRestore();
  void onKlvPresserFootChanged();
  void enterInMode();
  void endStopMove();
  // The user's stop: asks the drive whether the motor stands (the start
  // inhibit), and bounds the wait for its answer.
  void askWhetherTheMotorStands();
  // While the user's stop waits in OkForTermination, the time-out of the
  // wait for the drive's answer (the state's entry and each question).
  void awaitTheDrive();

  // Reactions.
  oxf::TakeEventStatus onSetInitialMode(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWait(oxf::OMEvent& ev);
  oxf::TakeEventStatus onChageToUICalibration(oxf::OMEvent& ev);
  oxf::TakeEventStatus onChangingMode(oxf::OMEvent& ev);
  // The requests that come while a change is under way: refused with the
  // warning of the state; any other event is not taken.
  oxf::TakeEventStatus refuseWhileChanging(oxf::OMEvent& ev, const char* previousRunModeText,
                                           const char* previousModeText);
  oxf::TakeEventStatus onInMode(oxf::OMEvent& ev);
  oxf::TakeEventStatus onOkForModeChange(oxf::OMEvent& ev);
  oxf::TakeEventStatus onOkForTermination(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWorking(oxf::OMEvent& ev);
  void enterTerminate();

  std::unique_ptr<ISystemManagerAccess> access_;
  CModePair current_;
  CModePair beforeChange_;
  std::int32_t lockCount_ = 0;
  bool popped_ = false;
  std::atomic<bool> stopRequested_{false};
  // The stop move of the user's stop request (0: none under way) and how
  // many were sent.
  std::int32_t stopMoveId_ = 0;
  int stopTries_ = 0;
  SYMI::IChangeRunModeCB* changeRunModeCB_ = nullptr;
  CPreviousModeStack stack_;
  CModeChangeRestrictor restrictor_;

  oxf::OMComponentState root_{*this, "CModeController"};
  TOrState working_{*this, "working", root_, &CModeController::onWorking};
  TOrState setInitialMode_{*this, "setInitialMode", working_,
                           &CModeController::onSetInitialMode};
  TLeafState wait_{*this, "wait", setInitialMode_, &CModeController::onWait};
  TLeafState chageToUICalibration_{*this, "chageToUICalibration", setInitialMode_,
                                   &CModeController::onChageToUICalibration, &CModeController::switchToMode};
  TLeafState UICalibrationActive_{*this, "UICalibrationActive", setInitialMode_, nullptr};
  TLeafState ChangingMode_{*this, "ChangingMode", working_, &CModeController::onChangingMode,
                           &CModeController::switchToMode};
  TLeafState InMode_{*this, "InMode", working_, &CModeController::onInMode,
                     &CModeController::enterInMode, &CModeController::requestStartRestriction};
  TLeafState OkForModeChange_{*this, "OkForModeChange", working_,
                              &CModeController::onOkForModeChange};
  TLeafState OkForTermination_{*this, "OkForTermination", working_,
                               &CModeController::onOkForTermination, &CModeController::awaitTheDrive};
  TLeafState Terminate_{*this, "Terminate", root_, nullptr, &CModeController::enterTerminate};
};

}  // namespace MAC
