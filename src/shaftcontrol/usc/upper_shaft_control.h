// The common base of the upper shaft control's variants. The variant is the
// statechart; this base receives everything that concerns the upper shaft
// and turns each input into one of its virtual operations, which the variant
// answers by taking one of its internal events. It also holds what the
// variants share: the configuration "USC_UpperShaftControl", the condition
// set names, the four action scripts, the move commands to the main drive,
// the lamps of the start/stop key, the answers to the foot control and the
// started and stopped notices of the users.
//
// Move requests: each move command sends one `CMsgUMSMoveToWindow` and keeps
// its sequence number; a drive result counts when it carries that number, or
// when it reports the stop of a later move of somebody else.
//
// Condition results: a result for the start condition set or for
// "USC_Kickback" is a start result (passed or failed), whatever the run
// condition set is called; a result for the run condition set counts only
// when it failed.
//
// Threads: the control lives on the thread of its maker; every receiver of
// the base is bound to it through the one receiver-thread base that the
// variant supplies, the variant's events are taken synchronously, and no
// lock is held.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "core/msgi/timer_cb_mgr.h"
#include "machine/ccvi/ccv_condition_msgs.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "machine/kici/msg_kic_activate_led.h"
#include "machine/maci/msg_mac_system_mode_changed.h"
#include "maindrive/umsi/drive_command_msgs.h"
#include "maindrive/umsi/start_msgs.h"
#include "parameters/pari/param_messages.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "scripts/cmdi/cmd_executer.h"
#include "sensors/mssi/mss_msgs.h"
#include "serialization/seri/complex_type.h"
#include "shaftcontrol/usci/upper_shaft_control.h"
#include "shaftcontrol/usci/usc_state_msg.h"
#include "system/sym/state_table.h"

namespace PARI {
class CPublicParamSetPacker;
}

namespace USC {

class CCheckKickbackPosition;

// The move targets.
inline constexpr const char* kNeedleStopTop = "USC_NeedleStopTop";
inline constexpr const char* kNeedleStopBottom = "USC_NeedleStopBottom";
inline constexpr const char* kBigWindow = "USCT_BigWindow";
inline constexpr const char* kNoWindow = "";
// The default start and run condition set, and the kickback's.
inline constexpr const char* kDefaultCondition = "USC_Default";
inline constexpr const char* kKickbackCondition = "USC_Kickback";
// A start-condition result of the paint tool's initial check.
inline constexpr const char* kPaintToolCondition = "EBY_InitialCheckPigmotoolMode";
// The action scripts.
inline constexpr const char* kStartScript = "startupscripts.zip|_action_startusc.xml";
inline constexpr const char* kStopScript = "startupscripts.zip|_action_stopusc.xml";
inline constexpr const char* kResumeScript = "startupscripts.zip|_action_resumeusc.xml";
inline constexpr const char* kKickbackScript = "startupscripts.zip|_action_startkickback.xml";
// The shared parameter set, and the condition item sent at construction.
inline constexpr const char* kParameterSetName = "USC";
inline constexpr std::int32_t kConditionItemFalse = 66;
// The lamps of the start/stop key.
inline constexpr std::int32_t kLed3 = 3;
inline constexpr std::int32_t kLed4 = 4;
inline constexpr std::int32_t kLed5 = 5;
// The slow move to the top runs at this speed.
inline constexpr std::uint32_t kSlowTopSpeed = 55;
// The drive's answers the controls follow: State, and the Reasons of a
// replaced move and of a soft stop.
inline constexpr std::int32_t kDriveRunning = 1;
inline constexpr std::int32_t kDriveStopped = 0;
inline constexpr std::int32_t kDriveFailed = -1;
inline constexpr std::int32_t kReasonControlLost = 3;
inline constexpr std::int32_t kReasonSoftStop = 5;

// The stored values ("USC_UpperShaftControl") with their defaults.
struct SUpperShaftControlValues {
  // "MinMSSSpeed", "PosSpeed", "FadingSpeed", "WaitStartMs",
  // "StopImmediateAtConditionFailed", all mandatory.
  void describeValues(SERI::ISerContext& context);

  // The speed an MSS Value of 0 stands for.
  std::uint32_t MinMSSSpeed = 5;
  // The speed of the positioning moves.
  std::uint32_t PosSpeed = 25;
  // The speed fading limits the shaft to.
  std::uint32_t FadingSpeed = 60;
  // Read and kept.
  std::int32_t WaitStartMs = 0;
  // A failed run condition leaves the run at once through "USCT_BigWindow"
  // (true) or stops in the stop window (false).
  bool StopImmediateAtConditionFailed = true;
};

enum ELedPattern : std::int32_t { eLedsInhibit, eLedsReady, eLedsRunning, eLedsLed5 };

class CUpperShaftControl : public USCI::IUpperShaftControl,
                           public MSSI::CMsgMSSSet::CMsgMSSSetReceiver,
                           public MSSI::CMsgMSSResult::CMsgMSSResultSender,
                           public UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowSender,
                           public UMSI::CMsgUMSResult::CMsgUMSResultReceiver,
                           public UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartSender,
                           public SERI::IComplexType,
                           public CCVI::CMsgCCVCheckAndAssertConditionSet::CMsgCCVCheckAndAssertConditionSetSender,
                           public CCVI::CMsgCCVCheckConditionSet::CMsgCCVCheckConditionSetSender,
                           public CCVI::CMsgCCVConditionSetResult::CMsgCCVConditionSetResultReceiver,
                           public CCVI::CMsgCCVIgnoreConditionSet::CMsgCCVIgnoreConditionSetSender,
                           public MSSI::CMsgMSSToggleStopPosition::CMsgMSSToggleStopPositionReceiver,
                           public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                           public KICI::CMsgKICActivateLED::CMsgKICActivateLEDSender,
                           public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                           public CMDI::CCmdExecuter::ICmdExecuterCB,
                           public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver,
                           public MSGI::CMsgTimerReceiver,
                           public USCI::CMsgUSCState::CMsgUSCStateSender,
                           public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender,
                           public SUpperShaftControlValues {
 public:
  class CMachineStateObserver;

  static constexpr const char* kClassName = "USC_UpperShaftControl";
  // The sequence number of no request.
  static constexpr std::int32_t kNoRequest = 0;

  // On the control's thread: makes the shared parameter set when it is the
  // first control, loads the configuration, subscribes the speed-limit
  // parameters, shows the inhibit lamps and reports the condition item
  // `False` unfulfilled.
  CUpperShaftControl();
  // Releases a start inhibit, shows the inhibit lamps, tells the foot
  // control State 5, ignores the run condition set, deletes the companions
  // and ends the loaded scripts.
  ~CUpperShaftControl() override;
  CUpperShaftControl(const CUpperShaftControl&) = delete;
  CUpperShaftControl& operator=(const CUpperShaftControl&) = delete;

  // --- IUpperShaftControl ---
  // Each shows its lamps; the start inhibit goes out only when it changes:
  // the sewing controller asks again and again while it edits a
  // combination, and a repeated request tells nobody anything.
  void disableStart() override;
  void enableStart() override;
  void registerStartedCB(USCI::IUpperShaftControlCB* callback) override { startedCB_ = callback; }
  void registerStoppedCB(USCI::IUpperShaftControlCB* callback) override { stoppedCB_ = callback; }
  void unregisterStartedCB(USCI::IUpperShaftControlCB* callback) override;
  void unregisterStoppedCB(USCI::IUpperShaftControlCB* callback) override;
  void setMaxSpeed(std::uint32_t rpm) override;
  void setRunCondition(const std::string& name) override { runCondition_ = name; }
  void setStartCondition(const std::string& name) override { startCondition_ = name; }

  // --- what the variants answer (see the table of events of each) ---
  virtual void onKickbackPosition(bool inWindow);
  virtual void onChangeMaxSpeed();
  virtual void onConditionsFailed();
  virtual void onConditionsOk();
  virtual void onDisableStart();
  virtual void onEnableStart();
  virtual void onEnterSubmode() {}
  virtual void onLeaveSubmode() {}
  virtual void onMSSAbort();
  virtual void onMSSChange();
  // Without a kickback of its own: the foot control is told State 0.
  virtual void onMSSKickback();
  virtual void onMSSKickbackEnd() {}
  virtual void onMSSStart();
  virtual void onMSSStop();
  virtual void onMSSStopNozero();
  virtual void onPresserFootIsDown();
  virtual void onPresserFootIsUp();
  virtual void onScriptFailed() {}
  virtual void onScriptOk() {}
  virtual void onStartAccept();
  virtual void onStop();
  virtual void onTimerReceived();
  virtual void onUMSControlLost() {}
  virtual void onUMSResultSoftStop();
  virtual void onUMSResultStart();
  virtual void onUMSResultStop();
  // The speed in rpm that the last MSS Value asks for.
  virtual std::uint32_t getMSSSpeed();
  // The variant's highest speed in rpm.
  virtual std::uint32_t getMaxSpeed() = 0;
  virtual void setSpeedLimit(std::uint32_t rpm);
  virtual void moveToKickbackPosition();
  // Tells the foot control State 4.
  virtual void sendReady();
  virtual void runAtSpeed(std::uint32_t rotations);
  virtual void moveToTopSlow();
  virtual void moveToStopPosition(bool fromParameter);
  virtual void moveToBigWindow(bool ignored);

  // --- shared steps of the variants ---
  void sendMSSResult(std::int32_t state);
  void showLeds(ELedPattern pattern);
  void checkStartCondition();
  void checkAndAssertRunCondition();
  void ignoreRunCondition();
  void checkKickbackCondition();
  void checkAndAssertKickbackCondition();
  void ignoreKickbackCondition();
  void loadStartScript();
  void loadStopScript();
  void loadKickbackScript();
  void loadResumeScript();
  // Each runs its loaded script with the control as callback and answers
  // true, or answers false at once when it is not loaded.
  bool runStartScript();
  bool runStopScript();
  bool runKickbackScript();
  bool runResumeScript();
  // The callbacks, then `CMsgUSCState`.
  void notifyStarted();
  void notifyStopped(bool softStop);
  const std::string& getStartCondition() const noexcept { return startCondition_; }
  const std::string& getRunCondition() const noexcept { return runCondition_; }
  // No condition results reach the control any more.
  void detachConditionResults();
  // `SEW_NEEDLE_STOP_POSITION_IS_UP` of the shared set (its last published
  // value while the set has none); false when there is neither.
  bool isNeedleStopUp() const;

  // --- receivers ---
  void onCMsgMSSSet(MSSI::CMsgMSSSet& message) override;
  void onCMsgUMSResult(UMSI::CMsgUMSResult& message) override;
  void onCMsgCCVConditionSetResult(CCVI::CMsgCCVConditionSetResult& message) override;
  void onMessage(PARI::CMsgPARParameterChanged& message) override;
  void onCMsgMSSToggleStopPosition(MSSI::CMsgMSSToggleStopPosition&) override {}
  void onCMsgMACSystemModeChanged(MACI::CMsgMACSystemModeChanged& message) override;
  void onTimeout(MSGI::CMsgTimer&) override { onTimerReceived(); }
  void onCmdExecuterFailed() override { onScriptFailed(); }
  void onCmdExecuterSuccessful() override { onScriptOk(); }

  // --- the configuration object ---
  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override { describeValues(context); }
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  // --- state, for the variants and for tests ---
  std::int32_t getMssRequestId() const noexcept { return mssRequestId_; }
  std::int32_t getMssState() const noexcept { return mssState_; }
  std::uint32_t getMssValue() const noexcept { return mssValue_; }
  std::uint32_t getCurrentSpeed() const noexcept { return currentSpeed_; }
  std::int32_t getLastMoveId() const noexcept { return lastMoveId_; }
  const std::string& getStopWindow() const noexcept { return stopWindow_; }
  std::uint32_t getMaxSpeedRequested() const noexcept { return maxSpeed_; }
  std::uint32_t getSpeedLimit() const noexcept { return speedLimit_; }
  bool isStartDisabled() const noexcept { return startDisabled_; }
  CCheckKickbackPosition* getKickbackPosition() const noexcept { return kickbackPosition_.get(); }
  CMachineStateObserver* getMachineStateObserver() const noexcept { return machineStateObserver_.get(); }
  USCI::IUpperShaftControlCB* getStartedCB() const noexcept { return startedCB_; }
  USCI::IUpperShaftControlCB* getStoppedCB() const noexcept { return stoppedCB_; }

 protected:
  // The companions, made by the variants that have them.
  void createCompanions(oxf::OMThread* thread);
  // Asserts: the variant does not take this input.
  [[noreturn]] static void notTaken(int line);
  // For the inputs a variant has no state for, which scripts and the host
  // can still send: a level-4 line "<operation> ignored", nothing more.
  static void traceIgnored(const char* operation);
  // The full name of the first active state of the list that is no
  // composite ("" when none); safe from any thread.
  static const char* activeLeafName(std::initializer_list<const oxf::OMState*> states) noexcept;
  // Sends one move and keeps its sequence number as the last move's.
  std::uint32_t sendMove(const std::string& window, bool softStop, std::int32_t direction, std::uint32_t rotations,
                         std::uint32_t speed);
  // The machine-state observer's event, when there is one.
  void observe(void (CMachineStateObserver::*event)());
  // Asks the owner of the bool parameter for the opposite of its last
  // published value (true when none is published).
  void requestOtherNeedleStop(std::int32_t id);

  std::uint16_t objectId_ = 1;
  std::int32_t mssRequestId_ = kNoRequest;
  std::int32_t mssState_ = MSSI::eMSSResultDisabled;
  std::uint32_t mssValue_ = 0;
  std::uint32_t currentSpeed_ = 0;
  std::int32_t lastMoveId_ = 0;
  std::string stopWindow_ = kNeedleStopTop;
  std::string kickbackCondition_ = kKickbackCondition;
  std::uint32_t maxSpeed_ = kNoSpeedLimit;
  std::uint32_t speedLimit_ = kNoSpeedLimit;
  std::string runCondition_ = kDefaultCondition;
  std::string startCondition_ = kDefaultCondition;
  bool startDisabled_ = false;
  std::unique_ptr<CCheckKickbackPosition> kickbackPosition_;
  CMDI::CCmdExecuter* kickbackScript_ = nullptr;
  CMDI::CCmdExecuter* resumeScript_ = nullptr;
  CMDI::CCmdExecuter* startScript_ = nullptr;
  CMDI::CCmdExecuter* stopScript_ = nullptr;
  std::unique_ptr<CMachineStateObserver> machineStateObserver_;
  USCI::IUpperShaftControlCB* startedCB_ = nullptr;
  USCI::IUpperShaftControlCB* stoppedCB_ = nullptr;

};

using SYM::TTriggeredEvent;

// Whether the event is the internal event of the type (in the variants'
// state handlers).
template <class Event>
bool is(const oxf::OMEvent& ev) {
  return ev.isTypeOf(Event::kId);
}

using toRun_CMachineStateObserver_Event = TTriggeredEvent<31000>;
using toSoftStop_CMachineStateObserver_Event = TTriggeredEvent<31001>;
using toStop_CMachineStateObserver_Event = TTriggeredEvent<31002>;

// Turns the drive results of the control's moves into the notices machine
// started and machine stopped (soft or not), each change once: stop (the
// default), run, softStop.
class CUpperShaftControl::CMachineStateObserver final : public oxf::OMReactive {
 public:
  // Starts at once, in stop.
  CMachineStateObserver(CUpperShaftControl* control, oxf::OMThread* thread);

  void toRun();
  void toSoftStop();
  void toStop();

  bool isStopped() const noexcept { return stop_.isActive(); }
  bool isRunning() const noexcept { return run_.isActive(); }
  bool isSoftStopped() const noexcept { return softStop_.isActive(); }

 private:
  using TLeafState = SYM::TLeaf<CMachineStateObserver>;

  oxf::TakeEventStatus onStop(oxf::OMEvent& ev);
  oxf::TakeEventStatus onRun(oxf::OMEvent& ev);
  oxf::TakeEventStatus onSoftStop(oxf::OMEvent& ev);

  CUpperShaftControl* const control_;
  oxf::OMComponentState root_{*this, "CMachineStateObserver"};
  TLeafState stop_{*this, "stop", root_, &CMachineStateObserver::onStop};
  TLeafState run_{*this, "run", root_, &CMachineStateObserver::onRun};
  TLeafState softStop_{*this, "softStop", root_, &CMachineStateObserver::onSoftStop};
};

// The last published value of the speed parameter, when it has one.
std::optional<std::uint32_t> lastPublishedSpeed(std::int32_t id);
// The line a variant writes when it does not start the shaft because no
// speed limit has been published yet.
inline constexpr const char* kNoSpeedLimitText = "No speed limit published yet: the shaft does not start";

// The shared parameter set "USC", made by the first control; null before.
PARI::CPublicParamSetPacker* getParameterSet() noexcept;

namespace detail {
// Deletes the shared parameter set (for tests: it lives on the thread of the
// first control, which a test ends).
void releaseParameterSet();
}  // namespace detail

}  // namespace USC
