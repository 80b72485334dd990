// The buttonhole calibration of the length measurement's sensor: in the
// service sub mode "CalibrationButtonhole" it finds, for each of the two
// channels, the lowest sensitivity at which the sensor still counts the
// fabric's movement, and stores it.
//
// A dialogue of bus service-test commands: command 0 starts it (after the
// condition set "LMS_ButtonHoleCalibration" was found valid), command 2
// cancels it before it runs; it answers 1 when it runs (the feed's range is
// known), 3 when its results are stored, 4 when it failed, was cancelled or
// could not store. While it runs it strokes the fabric feed Y axis from one
// half of its range to the other, one stroke per step, changes the channel
// sensitivities and reads the counter after each stroke:
// - search: both channels rise from 0 by 20 per stroke until one stroke
//   moves the counter by 16 counts or more (a pass ends after the stroke at
//   240; five passes without a signal fail); both then get a margin of 10;
// - channel A is lowered by 5 per stroke while the signal is still seen,
//   then raised by 1 until it is seen again: A's result; A goes back to its
//   working level and B is found the same way; A is set to its result.
// The results, plus "CalibrationCorrection" and limited to 220, go to the
// calibration set, the configuration is stored and the display parameters
// 191 and 192 are published.
//
// States: idle, started, ConditionsValid, running {waitForFFYInitialization,
// calibrating, delay, done, failed}, ROOT_calibrating (the pause before the
// failure answer), waitForTerminate. A terminate request ends it from any
// state: it leaves the bus, and when the bus confirms, the statechart ends
// and the framework deletes the object (made with `new`).
//
// Threads: the statechart, its receivers and the timeouts run on the "LMS"
// thread, which must construct the object; the bus handler runs on the
// bus's thread and only posts events.
#pragma once

#include <atomic>
#include <cstdint>

#include "axes/ffyi/ffy_messages.h"
#include "core/msbi/msg_handler.h"
#include "io/iopi/io_point_kinds.h"
#include "machine/ccvi/ccv_condition_msgs.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "platform/oxf/om_state.h"
#include "system/sym/state_table.h"
#include "system/symi/sub_system_mgr.h"
#include "system/tcsi/observables_admin.h"

namespace LMSFum {

class CLMSFumConfiguration;
class CSensitivityAdjust;

class CButtonHoleCalibration : public MSBI::CMsgHandler,
                               public TCSI::CObservableReactive,
                               public FFYI::CMsgFFYCalibrate::CMsgFFYCalibrateSender,
                               public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                               public CCVI::CMsgCCVCheckConditionSet::CMsgCCVCheckConditionSetSender,
                               public CCVI::CMsgCCVConditionSetResult::CMsgCCVConditionSetResultReceiver,
                               public FFYI::CMsgFFYMoveToPositionSteps::CMsgFFYMoveToPositionStepsSender,
                               public FFYI::CMsgFFYWorkFeedStateChanged::CMsgFFYWorkFeedStateChangedReceiver {
 public:
  static constexpr const char* kConditionSet = "LMS_ButtonHoleCalibration";
  static constexpr std::int32_t kSignalCounts = 16;
  static constexpr std::int32_t kSearchStep = 20;
  static constexpr std::int32_t kSearchEnd = 220;
  static constexpr std::int32_t kMargin = 10;
  static constexpr std::int32_t kCoarseStep = 5;
  static constexpr std::int32_t kLowest = 10;
  static constexpr std::int32_t kHighest = 220;
  static constexpr std::uint32_t kMaxSearchPasses = 5;

  enum ECalibrationState : std::int32_t {
    eCS_InitSensitivity = 0,
    eCS_CoraseAdjustA = 1,
    eCS_FineAdjustA = 2,
    eCS_CoraseAdjustB = 3,
    eCS_FineAdjustB = 4,
  };

  // On the "LMS" thread; the statechart is not started yet.
  explicit CButtonHoleCalibration(oxf::OMThread* thread);
  ~CButtonHoleCalibration() override;

  void setConfiguration(CLMSFumConfiguration* configuration) noexcept { configuration_ = configuration; }
  void setSensitivityAdjust(CSensitivityAdjust* driver) noexcept { adjust_ = driver; }
  // Starts the statechart, joins the bus for service-test commands, loads
  // the configuration (a failure confirms a fatal error), takes the working
  // sensitivities, the counter and the display parameters.
  void initialize(const SYMI::TConfirmationTokenPtr& token);
  // Ends the calibration from any state (the token is done at once).
  void terminate(const SYMI::TConfirmationTokenPtr& token);

  // The bus handler (the bus's thread).
  const char* getHandlerName() const override { return "CButtonHoleCalibration"; }
  void handleMsg(MSBI::IMsg& msg) override;
  void onMsgSrcCommand(MSBI::CMsgSrcCommand& msg) override;
  void onUnsubscribed(bool removed) override;

  // The channel receivers (the "LMS" thread).
  void onConditionSetResult(CCVI::CMsgCCVConditionSetResult& message);
  void onWorkFeedStateChanged(FFYI::CMsgFFYWorkFeedStateChanged& message);
  void onCMsgCCVConditionSetResult(CCVI::CMsgCCVConditionSetResult& message) override {
    onConditionSetResult(message);
  }
  void onMessage(FFYI::CMsgFFYWorkFeedStateChanged& message) override { onWorkFeedStateChanged(message); }

  // The innermost active state's full name ("CButtonHoleCalibration_idle").
  const char* getActiveLeafName() const noexcept;
  ECalibrationState getCalibrationState() const noexcept { return calibrationState_; }
  std::int32_t getFinalSensitivityA() const noexcept { return finalSensitivityA_; }
  std::int32_t getFinalSensitivityB() const noexcept { return finalSensitivityB_; }
  std::int32_t getHalfRange() const noexcept { return halfRange_; }
  // Calibrations alive in the process.
  static std::int32_t getLiveCount() noexcept { return liveCount_.load(); }

 private:
  using TLeafState = SYM::TChartLeaf<CButtonHoleCalibration>;
  using TOrState = SYM::TChartStateBase<CButtonHoleCalibration, oxf::OMOrState>;

  void post(oxf::OMEvent* ev);
  void sendResponse(std::int32_t code);
  void moveFeed(bool forward);
  void moveFeedToZero();
  void calibrateFeed();
  void requestStepperRange();
  void initCalibration();
  bool isSignalDetected();
  void adjustSensitivityStep();
  bool checkCalibrationStep();
  bool isSensitivityInRange() const;
  void finishCalibration();
  // The result plus the correction, limited to 220 (traced when raised).
  std::int32_t corrected(std::int32_t value, const char* text) const;
  void fail(const char* text);
  void setA(std::int32_t value);
  void setB(std::int32_t value);

  oxf::TakeEventStatus onAny(oxf::OMEvent& ev);
  oxf::TakeEventStatus onIdle(oxf::OMEvent& ev);
  oxf::TakeEventStatus onStarted(oxf::OMEvent& ev);
  oxf::TakeEventStatus onConditionsValid(oxf::OMEvent& ev);
  oxf::TakeEventStatus onRunning(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitForFFYInitialization(oxf::OMEvent& ev);
  oxf::TakeEventStatus onCalibrating(oxf::OMEvent& ev);
  oxf::TakeEventStatus onDelay(oxf::OMEvent& ev);
  oxf::TakeEventStatus onRootCalibrating(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitForTerminate(oxf::OMEvent& ev);
  oxf::TakeEventStatus completeRunning();
  void enterIdle();
  void enterStarted();
  void enterWaitForFFYInitialization();
  void enterCalibrating();
  void enterDelay();
  void enterDone();
  void enterFailed();
  void enterRootCalibrating();

  bool calibrationSucceeded_ = false;
  bool calibrationFailed_ = false;
  ECalibrationState calibrationState_ = eCS_InitSensitivity;
  bool moveForward_ = true;
  std::int32_t sensitivityA_ = 0;
  std::int32_t sensitivityB_ = 0;
  std::int32_t finalSensitivityA_ = 0;
  std::int32_t finalSensitivityB_ = 0;
  std::uint32_t lastCount_ = 0;
  std::int32_t maxSensitivityA_ = 0;
  std::int32_t maxSensitivityB_ = 0;
  std::uint32_t noSignalPasses_ = 0;
  std::int32_t stepperRange_ = 10;
  std::int32_t halfRange_ = 10;
  PARI::TParameterPtr parameterA_;
  PARI::TParameterPtr parameterB_;
  CLMSFumConfiguration* configuration_ = nullptr;
  CSensitivityAdjust* adjust_ = nullptr;
  IOPI::IDigitalInput* counter_ = nullptr;

  static std::atomic<std::int32_t> liveCount_;

  oxf::OMComponentState root_{*this, "CButtonHoleCalibration"};
  TLeafState idle_{*this, "idle", root_, &CButtonHoleCalibration::onIdle, &CButtonHoleCalibration::enterIdle};
  TLeafState started_{*this, "started", root_, &CButtonHoleCalibration::onStarted,
                      &CButtonHoleCalibration::enterStarted};
  TLeafState conditionsValid_{*this, "ConditionsValid", root_, &CButtonHoleCalibration::onConditionsValid};
  TOrState running_{*this,
                    "running",
                    root_,
                    &CButtonHoleCalibration::onRunning,
                    &CButtonHoleCalibration::initCalibration,
                    nullptr,
                    &CButtonHoleCalibration::completeRunning};
  TLeafState waitForFFYInitialization_{*this, "waitForFFYInitialization", running_,
                                       &CButtonHoleCalibration::onWaitForFFYInitialization,
                                       &CButtonHoleCalibration::enterWaitForFFYInitialization};
  TLeafState calibrating_{*this, "calibrating", running_, &CButtonHoleCalibration::onCalibrating,
                          &CButtonHoleCalibration::enterCalibrating};
  TLeafState delay_{*this, "delay", running_, &CButtonHoleCalibration::onDelay, &CButtonHoleCalibration::enterDelay};
  TLeafState done_{*this, "done", running_, nullptr, &CButtonHoleCalibration::enterDone};
  TLeafState failed_{*this, "failed", running_, nullptr, &CButtonHoleCalibration::enterFailed};
  TLeafState rootCalibrating_{*this, "ROOT_calibrating", root_, &CButtonHoleCalibration::onRootCalibrating,
                              &CButtonHoleCalibration::enterRootCalibrating};
  TLeafState waitForTerminate_{*this, "waitForTerminate", root_, &CButtonHoleCalibration::onWaitForTerminate};
};

}  // namespace LMSFum
