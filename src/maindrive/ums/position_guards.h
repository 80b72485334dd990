// The position controller's guards: the blocking controller that reports a
// shaft which does not turn, the exception consumer that stops the shaft in
// order when the system reports a fault, and the table of the speeds from
// which the shaft can still stop within a distance.
//
// Blocked drive. While the controller drives towards a window the blocking
// controller checks every WaitTimeMs whether "diSpeed2" reads 0; a
// standstill starts WaitBlockingMs, which every later check that finds the
// shaft turning drops again. When it runs out the drive is reported blocked,
// in the one way every part of the drive reports it (blocked_report.h):
// only the user's cancellation of condition item 37 sets the item fulfilled
// again.
//
// Exception stop. An error or fatal exception while the controller is away
// from rest caps its speed at ExceptionSpeed and runs the shaft on to the
// window "UMS_ExceptionStop"; at an edge of that window where the measured
// speed is at most ExceptionSpeed + 50 the controller stops. A blocked drive
// or an over-current stops it at once. Back at rest the consumer asks for the
// condition set "UMS" again; until the answer comes the last one holds (true
// at first), and a failed one refuses the next start as a blocked drive.
//
// Both statecharts run on the position controller's thread; it raises their
// triggered events directly, and they raise its own.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/ccvi/ccv_condition_msgs.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "maindrive/ums/stored_configs.h"
#include "maindrive/ums/window_encoder_manager.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "system/exmi/exception_handler.h"
#include "system/sym/state_table.h"
#include "system/symi/sub_system_mgr.h"
#include "system/tcsi/trace_source.h"

namespace IOPI {
class IDigitalInput;
}

namespace UMS {

class CPositionController;

class CBlockingController final
    : public oxf::OMReactive,
      public AStoredObject,
      public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender,
      public CCVI::CMsgCCVConditionItemUserCancelled::CMsgCCVConditionItemUserCancelledReceiver {
 public:
  static constexpr const char* kClassName = "UMS_CBlockingController";
  enum : oxf::OMEventId {
    toStartMeasure_CBlockingController_Event = 31002,
    toStopMeasure_CBlockingController_Event = 31003,
  };

  explicit CBlockingController(oxf::OMThread* thread);
  ~CBlockingController() override;

  // "WaitTimeMs", "WaitBlockingMs".
  void describe(SERI::ISerContext& context) override;

  // Starts measuring when "diSpeed2" is there and can be used.
  void checkStartMeasure();
  void stopMeasure();
  // True while "diSpeed2" reads 0, or without the input.
  bool isStandingStill();
  void reportBlocked();
  void onUserCancelled(CCVI::CMsgCCVConditionItemUserCancelled& message);
  void onCMsgCCVConditionItemUserCancelled(CCVI::CMsgCCVConditionItemUserCancelled& message) override {
    onUserCancelled(message);
  }

  std::int32_t getWaitTimeMs() const noexcept { return waitTimeMs_; }
  std::uint32_t getWaitBlockingMs() const noexcept { return waitBlockingMs_; }
  bool isMeasuring() const noexcept { return !isIn(start_); }

 private:
  using TLeaf = SYM::TLeaf<CBlockingController>;
  using TComposite = SYM::TComposite<CBlockingController>;

  void raise(oxf::OMEventId id);
  oxf::TakeEventStatus onStart(oxf::OMEvent& ev);
  oxf::TakeEventStatus onMeasure(oxf::OMEvent& ev);
  oxf::TakeEventStatus onBlocking(oxf::OMEvent& ev);
  oxf::TakeEventStatus onBlockMeasure(oxf::OMEvent& ev);
  void enterMeasure();
  void enterBlocking();
  void enterBlockMeasure();

  std::int32_t waitTimeMs_ = 1000;
  std::uint32_t waitBlockingMs_ = 5000;
  IOPI::IDigitalInput* speedIn_ = nullptr;
  TCSI::CTraceSource traceSource_{"UMS_CBlockingControl", TCSI::eTraceWarning};

  oxf::OMComponentState root_{*this, "CBlockingController"};
  TLeaf start_{*this, "start", root_, &CBlockingController::onStart};
  TLeaf measure_{*this, "measure", root_, &CBlockingController::onMeasure, &CBlockingController::enterMeasure};
  TComposite blocking_{*this, "blocking", root_, &CBlockingController::onBlocking,
                       &CBlockingController::enterBlocking};
  TLeaf blockMeasure_{*this, "blockMeasure", blocking_, &CBlockingController::onBlockMeasure,
                      &CBlockingController::enterBlockMeasure};
};

class CExceptionConsumer final
    : public oxf::OMReactive,
      public EXMI::CExceptionHandler,
      public CWindowCB,
      public CCVI::CMsgCCVCheckAndAssertConditionSet::CMsgCCVCheckAndAssertConditionSetSender,
      public CCVI::CMsgCCVConditionSetResult::CMsgCCVConditionSetResultReceiver {
 public:
  static constexpr const char* kStopWindowName = "UMS_ExceptionStop";
  static constexpr const char* kConditionSetName = "UMS";
  // How far above ExceptionSpeed the measured speed may be at a stop.
  static constexpr std::uint32_t kStopSpeedTolerance = 50;
  enum : oxf::OMEventId {
    toActivate_CExceptionConsumer_Event = 31000,
    toDeactivate_CExceptionConsumer_Event = 31001,
    toStartException_CExceptionConsumer_Event = 31003,
  };

  // Finds the stop window with the window encoder manager of the thread.
  CExceptionConsumer(CPositionController& controller, std::uint32_t exceptionSpeed, oxf::OMThread* thread);
  ~CExceptionConsumer() override;

  // Registers the exception handler and starts it and the statechart; a
  // handler that cannot start is a fatal error on the token.
  void initialize(SYMI::TConfirmationTokenPtr token);

  // Exception slots, on the consumer's thread.
  void handleException(EXMI::IException& exception) override;
  void handleVYX_CurrentOverload(EXMI::IException& exception) override;
  void handleVYX_MainDriveBlocked(EXMI::IException& exception) override;

  void onConditionSetResult(CCVI::CMsgCCVConditionSetResult& message);
  void onCMsgCCVConditionSetResult(CCVI::CMsgCCVConditionSetResult& message) override {
    onConditionSetResult(message);
  }
  void onWindow(const std::string& windowName, bool inWindow, std::int32_t direction, std::int32_t windowTimeUs,
                UMSI::CWindow2ReceiverList* context) override;
  void checkConditionSet();

  void toActivate();
  void toDeactivate();
  void toStartException();

  bool isConditionOk() const noexcept { return conditionOk_; }
  bool isSpeedLimited() const noexcept { return speedLimited_; }
  bool isActive() const noexcept { return isIn(active_); }
  bool isWaitingForPosition() const noexcept { return isIn(waitPosition_); }

 private:
  using TLeaf = SYM::TLeaf<CExceptionConsumer>;
  using TComposite = SYM::TComposite<CExceptionConsumer>;

  void raise(oxf::OMEventId id);
  // Stops the controller when the shaft stands in the stop window.
  void stopWhenInStopWindow();
  oxf::TakeEventStatus onInActive(oxf::OMEvent& ev);
  oxf::TakeEventStatus onActive(oxf::OMEvent& ev);
  oxf::TakeEventStatus onInit(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitPosition(oxf::OMEvent& ev);
  void enterInActive();
  void enterWaitPosition();
  void exitWaitPosition();

  CPositionController& controller_;
  std::uint32_t exceptionSpeed_;
  bool conditionOk_ = true;
  bool speedLimited_ = false;
  CManager2Encoder* stopWindow_ = nullptr;
  IOPI::IDigitalInput* speedIn_ = nullptr;
  TCSI::CTraceSource traceSource_{"UMS_CExceptionConsumer", TCSI::eTraceWarning};

  oxf::OMComponentState root_{*this, "CExceptionConsumer"};
  TLeaf inActive_{*this, "inActive", root_, &CExceptionConsumer::onInActive, &CExceptionConsumer::enterInActive};
  TComposite active_{*this, "active", root_, &CExceptionConsumer::onActive};
  TLeaf init_{*this, "init", active_, &CExceptionConsumer::onInit};
  TLeaf waitPosition_{*this, "waitPosition", active_, &CExceptionConsumer::onWaitPosition,
                      &CExceptionConsumer::enterWaitPosition, &CExceptionConsumer::exitWaitPosition};
};

// The highest speed (rpm) at which the shaft can still stop within a number
// of encoder positions.
class CSpeedDistanceManager final : public AStoredObject {
 public:
  static constexpr const char* kClassName = "UMS_CSpeedDistanceManager";
  static constexpr std::int32_t kNoLimit = 2147483647;

  CSpeedDistanceManager() noexcept : AStoredObject(kClassName) {}
  // "MaxSpeed".
  void describe(SERI::ISerContext& context) override;
  // MaxSpeed[index]; beyond the table no limit.
  std::int32_t getMaxSpeed(std::uint32_t index) const noexcept;
  std::vector<std::uint32_t>& getTable() noexcept { return maxSpeed_; }

 private:
  std::vector<std::uint32_t> maxSpeed_;
};

}  // namespace UMS
