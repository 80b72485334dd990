// The position controller: turns each move request (`CMsgUMSMoveToWindow`)
// into a movement of the upper main shaft.
//
// A request passes the start gates in this order: the start inhibit (refused
// with Reason 4), nothing to move (answered State 0), the safety circuit
// (Reason 5), the condition set "UMS" (Reason 6, reported as a blocked
// drive), the before-start vote (a refusal ends the request at rest, State
// 0) and the minimum window time manager (Reason 4); then the drive turns
// the shaft (State 1), the controller counts the rotations at the target
// window, decides at its entry whether the shaft can stop inside it (the
// speed by distance), stops it there and answers State 0. The most recent
// request always replaces the one in force (the old one ends with Reason 3);
// a request naming no configured window is refused with Reason 4. Every
// result carries the request's sequence number as Id and the rotation
// counter as Left.
//
// Counting. With Direction 1 or -1 a request's Rotations n >= 1 stops the
// shaft at the n-th entry into the window, after the speed test; Rotations 0
// at the first entry without the test (no move when the shaft stands in the
// window). With Direction 0 (the shorter way) the shaft stops at the
// (n+1)-th entry, with the test. A failed speed test turns the shaft once
// more, and it stops at the next entry without testing. During the last
// turn the speed is capped at the speed from which it can stop within the
// window's width.
//
// Everything runs on the main-drive manager's thread: requests and limits
// come through the receivers' automatons, windows call back on it, and the
// companions raise the controller's triggered events synchronously. A
// triggered event raised inside the controller's own transition is not
// taken; none of its companions does so.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "machine/ccvi/ccv_condition_msgs.h"
#include "maindrive/ums/min_time_manager.h"
#include "maindrive/ums/position_guards.h"
#include "maindrive/ums/start_gates.h"
#include "maindrive/ums/window_encoder_manager.h"
#include "maindrive/umsi/drive_command_msgs.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "maindrive/ums/stored_configs.h"
#include "system/sym/state_table.h"
#include "system/symi/sub_system_mgr.h"
#include "system/tcsi/trace_source.h"

namespace IOPI {
class IDigitalInput;
}
namespace PARI {
class CPublicParamSetPacker;
}

namespace UMS {

class CDrive;
class CMinTimeManager;

// One move request as the controller works on it.
struct CMoveCommand {
  std::int32_t Direction = 0;
  std::int32_t Id = 0;
  std::uint32_t Ramp = 0;
  std::uint32_t Speed = 0;
  std::int32_t Rotations = 0;
  bool SoftStop = false;
  std::string WindowName;
};

class CPositionController final : public oxf::OMReactive,
                                  public UMSI::CMsgUMSResult::CMsgUMSResultSender,
                                  public UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowReceiver,
                                  public CWindowCB,
                                  public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender,
                                  public AStoredObject,
                                  public CMinTimeClient,
                                  public CCVI::CMsgCCVLimit::CMsgCCVLimitReceiver {
 public:
  static constexpr const char* kSourceFile = "ums/defaultconfig/cpositioncontroller";
  static constexpr const char* kClassName = "UMS_CPositionController";
  static constexpr const char* kStopWindowName = "STOP";
  static constexpr const char* kParameterSetName = "UMS";
  static constexpr std::int32_t kNoLimit = 2147483647;
  // A CCV acceleration limit is applied only below this ramp step.
  static constexpr std::int32_t kAccelerationThreshold = 100;
  enum : oxf::OMEventId {
    toConfirmStart_CPositionController_Event = 31000,
    toDenyStart_CPositionController_Event = 31001,
    toExceptionStart_CPositionController_Event = 31002,
    toExceptionStop_CPositionController_Event = 31003,
    toStartAccept_CPositionController_Event = 31004,
    toStartRefuse_CPositionController_Event = 31005,
    toUMSreceivedNewCommand_CPositionController_Event = 31007,
    toUMSwindowReached_CPositionController_Event = 31008,
  };
  // The results' Reason.
  enum EReason : std::int32_t {
    eReasonNone = 0,
    eReasonReplaced = 3,
    eReasonRefused = 4,
    eReasonSafety = 5,
    eReasonAborted = 6,
  };

  explicit CPositionController(oxf::OMThread* thread);
  ~CPositionController() override;

  // ---- the manager's phases ----
  void setDrive(CDrive* drive) noexcept { drive_ = drive; }
  void setMinTimeManager(CMinTimeManager* manager) noexcept { minTimeManager_ = manager; }
  CDrive* getDrive() const noexcept { return drive_; }
  CMinTimeManager* getMinTimeManager() const noexcept { return minTimeManager_; }
  // The window callback through which it follows its target window.
  CWindowCB& getWindowCB() noexcept { return *this; }
  // Loads "UMS_CPositionController" (with its nested objects) and the set
  // "UMS"; true only when both loaded.
  bool readConfiguration();
  // Makes the exception consumer and the safety-circuit control, starts the
  // blocking controller, subscribes the CCV limits, readies "diSpeed2" (a
  // missing or unusable one is a fatal error on the token) and reads the
  // limits in force.
  void initialize(SYMI::TConfirmationTokenPtr token);
  // Never on the framework's main thread (assertion).
  bool startBehavior() override;
  // A fatal error of the system: the move stops and the safety circuit is
  // released.
  void stopForFatalError();

  // ---- the minimum window time manager ----
  void setMaxSpeedFromWindows(std::uint32_t speed, bool useBrake) override;
  void onMinTimeElapsed() override { toStartAccept(); }
  void onMinTimeTimeout() override { toStartRefuse(); }

  // ---- triggered operations ----
  void toConfirmStart() { raise(toConfirmStart_CPositionController_Event); }
  void toDenyStart() { raise(toDenyStart_CPositionController_Event); }
  void toExceptionStart() { raise(toExceptionStart_CPositionController_Event); }
  void toExceptionStop() { raise(toExceptionStop_CPositionController_Event); }
  void toStartAccept() { raise(toStartAccept_CPositionController_Event); }
  void toStartRefuse() { raise(toStartRefuse_CPositionController_Event); }
  void toUMSreceivedNewCommand() { raise(toUMSreceivedNewCommand_CPositionController_Event); }
  void toUMSwindowReached() { raise(toUMSwindowReached_CPositionController_Event); }

  // ---- messages and windows ----
  void onMoveToWindow(UMSI::CMsgUMSMoveToWindow& message);
  void onCMsgUMSMoveToWindow(UMSI::CMsgUMSMoveToWindow& message) override { onMoveToWindow(message); }
  void onLimit(CCVI::CMsgCCVLimit& message);
  void onCMsgCCVLimit(CCVI::CMsgCCVLimit& message) override { onLimit(message); }
  void onWindow(const std::string& windowName, bool inWindow, std::int32_t direction, std::int32_t windowTimeUs,
                UMSI::CWindow2ReceiverList* context) override;

  // ---- stored form ----
  // "ExceptionSpeed", "TimeoutMs", "MinTimeAcc", "BlockingController",
  // "SpeedDistanceManager".
  void describe(SERI::ISerContext& context) override;

  // ---- the controller's work, named as its statechart uses it ----
  bool evaluateCommand();
  std::int32_t computeDirection();
  void applySpeed();
  void reapplySpeed();
  bool testPositionSpeed();
  bool acceptCommand();
  bool replaceCommand();
  bool changeCommandWhileMoving();
  void abortCommand();
  void stopDrive();
  void abortMove();
  void refuseMove();
  void enterExceptionSpeed();
  bool requestSafetyCircuit();
  void releaseSafetyCircuit();
  // Parameter 49's last published value; no limit while none was.
  std::uint32_t getSpeedLimit() const;

  // ---- state, for the manager and the tests ----
  const CMoveCommand& getCurrentCommand() const noexcept { return current_; }
  CManager2Encoder* getTargetWindow() const noexcept { return targetWindow_; }
  std::uint32_t getExceptionSpeed() const noexcept { return exceptionSpeed_; }
  std::uint32_t getTimeoutMs() const noexcept { return timeoutMs_; }
  std::uint32_t getMinTimeAcc() const noexcept { return minTimeAcc_; }
  std::uint32_t getWindowControlMaximum() const noexcept { return windowMax_; }
  std::int32_t getCcvSpeedLimit() const noexcept { return ccvSpeed_; }
  std::int32_t getCcvAccelerationLimit() const noexcept { return ccvAcceleration_; }
  CBlockingController& getBlockingController() noexcept { return *blocking_; }
  CExceptionConsumer* getExceptionConsumer() const noexcept { return consumer_.get(); }
  CSpeedDistanceManager& getSpeedDistanceManager() noexcept { return speedDistance_; }
  CDisableStartManager& getDisableStartManager() noexcept { return disableStart_; }
  CUSSControl* getUSSControl() const noexcept { return ussControl_.get(); }
  PARI::CPublicParamSetPacker& getParameterSet() noexcept { return *parameters_; }
  TCSI::CTraceSource& getTraceSource() noexcept { return traceSource_; }
  // The name of the innermost active state
  // ("CPositionController_waitForCommand"), "" before
  // the start.
  std::string getActiveLeafName() const;

 private:
  using TLeaf = SYM::TLeaf<CPositionController>;
  using TComposite = SYM::TComposite<CPositionController>;

  void raise(oxf::OMEventId id);
  void sendResult(std::int32_t state, std::int32_t reason);
  // Registers at the named window as the target (a name the window encoder
  // manager does not know never gets this far).
  void subscribeTarget(const std::string& name);
  void unsubscribeTarget();
  // The limits of the last turn and of the exception stop.
  std::uint32_t limitByDistanceAndException(std::uint32_t speed);
  // The CCV acceleration limit in place of the ramp, when the shaft speeds up.
  std::uint32_t accelerationRamp(std::uint32_t ramp, std::uint32_t speed) const;
  std::int32_t signedSpeed(std::uint32_t speed) const noexcept;

  oxf::TakeEventStatus onWaitForCommand(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitForImmediatelyBeforeStart(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitForMinTimeMgr(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitForWindowReached(oxf::OMEvent& ev);
  oxf::TakeEventStatus onException(oxf::OMEvent& ev);
  void enterWaitForCommand();
  void exitWaitForCommand();
  void enterWaitForWindowReached();
  void exitWaitForWindowReached();

  CMoveCommand current_;
  CMoveCommand pending_;
  std::int32_t sign_ = 1;
  std::uint32_t currentSpeed_ = 0;
  std::uint32_t windowMax_ = kNoLimit;
  bool windowBrake_ = false;
  std::int32_t ccvSpeed_ = kNoLimit;
  std::int32_t ccvAcceleration_ = kNoLimit;
  CManager2Encoder* targetWindow_ = nullptr;

  std::uint32_t exceptionSpeed_ = 100;
  std::uint32_t timeoutMs_ = 0;
  std::uint32_t minTimeAcc_ = 20;

  CDrive* drive_ = nullptr;
  CMinTimeManager* minTimeManager_ = nullptr;
  IOPI::IDigitalInput* speedIn_ = nullptr;
  TCSI::CTraceSource traceSource_{"UMS_CPositionControl", TCSI::eTraceWarning};

  std::unique_ptr<CBlockingController> blocking_;
  CDisableStartManager disableStart_;
  CImmediatelyBeforeStartControl beforeStart_{*this};
  CSpeedDistanceManager speedDistance_;
  std::unique_ptr<PARI::CPublicParamSetPacker> parameters_;
  std::unique_ptr<CExceptionConsumer> consumer_;
  std::unique_ptr<CUSSControl> ussControl_;

  oxf::OMComponentState root_{*this, "CPositionController"};
  TLeaf waitForCommand_{*this, "waitForCommand", root_, &CPositionController::onWaitForCommand,
                        &CPositionController::enterWaitForCommand, &CPositionController::exitWaitForCommand};
  TLeaf waitForImmediatelyBeforeStart_{*this, "waitForImmediatelyBeforeStart", root_,
                                       &CPositionController::onWaitForImmediatelyBeforeStart};
  TLeaf waitForMinTimeMgr_{*this, "waitForMinTimeMgr", root_, &CPositionController::onWaitForMinTimeMgr};
  TComposite moving_{*this, "moving", root_, nullptr};
  TLeaf waitForWindowReached_{*this, "waitForWindowReached", moving_, &CPositionController::onWaitForWindowReached,
                              &CPositionController::enterWaitForWindowReached,
                              &CPositionController::exitWaitForWindowReached};
  TLeaf exception_{*this, "exception", moving_, &CPositionController::onException};
};

}  // namespace UMS
