// The fabric feed Y axis's handler: turns the feed requests of stitch
// execution and scripts into stepper commands on "stFabricFeedY" that start
// inside the upper-shaft window "FFY_Enable", calibrates the axis, switches
// its current, limits the drive speed for long strokes (`CFFYMaxSpeed`) and
// publishes the axis's position with its mapping between mm and steps.
//
// Mapping: k = (DeviceUnitRangeMax - DeviceUnitRangeMin) /
// (LogicalUnitRangeMax - LogicalUnitRangeMin) steps per mm; a feed in mm,
// less LogicalUnitMappingOrigin, times k, rounded half away from zero and
// kept within DeviceUnitRangeMin..DeviceUnitRangeMax, is relative to the step
// origin DeviceUnitMappingOrigin, which follows 4 x the feed dog balance
// (parameter 161). Steps go back to mm only through the stored adjustment
// table. An empty mm range maps nothing (traced).
//
// The handler is its own stored configuration ("FFYOM2_CFFYHandler", object
// id 1). Threads: everything runs on the FFY manager's thread, which must
// construct it: the receivers, the runner and its callback, the trigger.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "axes/ffyi/ffy_messages.h"
#include "axes/ffyom2/ffy_stepper_adjustment.h"
#include "io/iopi/io_point_kinds.h"
#include "io/iopi/stepper_ramp_strategy.h"
#include "io/uhd/stepper_cmd_executors.h"
#include "io/uhd/stepper_cmd_runner.h"
#include "io/uhd/stepper_cmd_trigger_ums_restricted.h"
#include "machine/maci/msg_mac_system_mode_changed.h"
#include "maindrive/umsi/drive_command_msgs.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/param_set_packer.h"
#include "serialization/seri/complex_type.h"

namespace FFYOM2 {

// The handler's stored configuration as plain values, in describe order.
struct SFFYHandlerValues {
  SFFYHandlerValues();
  void describeValues(SERI::ISerContext& context);

  float LogicalUnitRangeMin = 0.0F;
  float LogicalUnitRangeMax = 0.0F;
  float LogicalUnitMappingOrigin = 0.0F;
  std::int32_t DeviceUnitRangeMin = 0;
  std::int32_t DeviceUnitRangeMax = 0;
  std::int32_t DeviceUnitMappingOrigin = 0;
  std::int32_t CalibrationSteps = 0;
  std::int32_t StepPositionAfterCalibration = 0;
  bool UseStepRemainder = false;
  // The speed limit's knee, handed to `CFFYHandler::CFFYMaxSpeed`.
  double MaxSpeed = 0.0;
  double MaxSpeedStitchLength = 0.0;
  double MaxSpeedSlope = 0.0;
  // "StepperRampStrategies".
  MMU::CRcPtr<IOPI::CStepperRampStrategyRoot> strategies;
};

class CFFYHandler final : public SFFYHandlerValues,
                          public UHD::CStepperCmdRunner::IStepperCmdRunnerCB,
                          public SERI::IComplexType,
                          public FFYI::CMsgFFYCalibrate::CMsgFFYCalibrateReceiver,
                          public FFYI::CMsgFFYSetCurrent::CMsgFFYSetCurrentReceiver,
                          public FFYI::CMsgFFYSetWorkFeedMm::CMsgFFYSetWorkFeedMmReceiver,
                          public FFYI::CMsgFFYWorkFeedStateChanged::CMsgFFYWorkFeedStateChangedSender,
                          public FFYI::CMsgFFYMoveToPositionSteps::CMsgFFYMoveToPositionStepsReceiver,
                          public FFYI::CMsgFFYSetMaxTraversingRangeMm::CMsgFFYSetMaxTraversingRangeMmReceiver,
                          public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                          public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver,
                          public FFYI::CMsgFFYStepperStrategy::CMsgFFYStepperStrategyReceiver {
 public:
  static constexpr const char* kClassName = "FFYOM2_CFFYHandler";
  static constexpr const char* kStepperName = "stFabricFeedY";
  static constexpr const char* kWindowName = "FFY_Enable";
  static constexpr const char* kProbeName = "doProbe1";
  static constexpr const char* kParameterSet = "FFY";

  // Limits the drive speed in "FFY_SpeedLimit" while the coming strokes are
  // longer than MaxSpeedStitchLength: MaxSpeed less MaxSpeedSlope per mm
  // beyond it; lifts the limit when they are not.
  class CFFYMaxSpeed final : public UMSI::CMsgUMSPositionSetMaxSpeed::CMsgUMSPositionSetMaxSpeedSender,
                             public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
                             public FFYI::CMsgFFYSetMaxTraversingRangeMm::CMsgFFYSetMaxTraversingRangeMmReceiver {
   public:
    static constexpr std::int32_t kNoLimit = 2147483647;
    static constexpr const char* kWindowName = "FFY_SpeedLimit";

    CFFYMaxSpeed();
    void onMessage(FFYI::CMsgFFYSetMaxTraversingRangeMm& message) override;
    // The window's reports mean nothing here.
    void onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached& /*message*/) override {}
    std::int32_t getLastLimit() const noexcept { return lastLimit_; }

    double MaxSpeed = 0.0;
    double MaxSpeedSlope = 0.0;
    double MaxSpeedStitchLength = 0.0;

   private:
    std::int32_t lastLimit_ = kNoLimit;
  };

  // On the FFY manager's thread.
  explicit CFFYHandler(oxf::OMThread* thread);
  ~CFFYHandler() override;

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override { describeValues(context); }
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t /*id*/) override {}

  // Loads the configuration, the set "FFY" and the adjustment table, takes
  // the strategies, the step origin and the probe, and publishes the mapping
  // with an unknown position. False when the configuration or the set could
  // not be loaded or "Default", "Calibrate" or "CurrentOff" is missing.
  bool readConfiguration();
  // Queues the calibration run and the move back to the target, behind the
  // window unless withoutWindow. Nothing while the current is off.
  void calibrate(bool withoutWindow);
  // mm less the mm origin (the caller's variable keeps that), in absolute
  // steps; false (traced) when the mm range is empty.
  bool mmToSteps(double& mm, std::int32_t& steps);
  // Absolute steps in mm through the adjustment table; false without one.
  bool stepsToMm(std::int32_t steps, double& mm);
  // The traversing times for every distance the axis can go, from the
  // strategy.
  void applyStepperStrategy(const IOPI::TStepperRampStrategyPtr& strategy);

  void onCalibrate(FFYI::CMsgFFYCalibrate& message);
  void onSetCurrent(FFYI::CMsgFFYSetCurrent& message);
  void onSetWorkFeedMm(FFYI::CMsgFFYSetWorkFeedMm& message);
  void onMoveToPositionSteps(FFYI::CMsgFFYMoveToPositionSteps& message);
  void onSetMaxTraversingRangeMm(FFYI::CMsgFFYSetMaxTraversingRangeMm& message);
  void onParameterChanged(PARI::CMsgPARParameterChanged& message);
  void onSystemModeChanged(MACI::CMsgMACSystemModeChanged& message);
  void onStepperStrategy(FFYI::CMsgFFYStepperStrategy& message);
  void onCmdDone(UHDI::IStepperCmd* cmd) override;

  // The receivers' callbacks.
  void onMessage(FFYI::CMsgFFYCalibrate& message) override { onCalibrate(message); }
  void onMessage(FFYI::CMsgFFYSetCurrent& message) override { onSetCurrent(message); }
  void onMessage(FFYI::CMsgFFYSetWorkFeedMm& message) override { onSetWorkFeedMm(message); }
  void onMessage(FFYI::CMsgFFYMoveToPositionSteps& message) override { onMoveToPositionSteps(message); }
  void onMessage(FFYI::CMsgFFYSetMaxTraversingRangeMm& message) override { onSetMaxTraversingRangeMm(message); }
  void onMessage(PARI::CMsgPARParameterChanged& message) override { onParameterChanged(message); }
  void onCMsgMACSystemModeChanged(MACI::CMsgMACSystemModeChanged& message) override { onSystemModeChanged(message); }
  void onMessage(FFYI::CMsgFFYStepperStrategy& message) override { onStepperStrategy(message); }

  IOPI::CStepperRampStrategyRoot& getStrategies() noexcept { return *strategies; }
  CFFYMaxSpeed& getMaxSpeed() noexcept { return *maxSpeed_; }
  CFFYStepperAdjustment& getAdjustment() noexcept { return *adjustment_; }
  UHD::CStepperCmdTriggerUMSRestricted& getTrigger() noexcept { return *trigger_; }
  UHD::CStepperCmdRunner& getRunner() noexcept { return *runner_; }
  std::int32_t getCurrentSteps() const noexcept { return currentSteps_; }
  std::int32_t getTargetSteps() const noexcept { return targetSteps_; }
  bool isCurrentOff() const noexcept { return currentOff_; }
  double getRealMm() const noexcept { return realMm_; }
  double getStepRemainderMm() const noexcept { return stepRemainderMm_; }
  const IOPI::TStepperRampStrategyPtr& getDefaultStrategy() const noexcept { return default_; }

 private:
  // The common end of a feed request: the move to s behind the window.
  void queueStep(std::int32_t s);
  // The strategy of that name in the tree, or none.
  IOPI::TStepperRampStrategyPtr findStrategy(const std::string& name);
  // The strategy of that name, "Default" when there is none.
  IOPI::TStepperRampStrategyPtr findOrDefault(const std::string& name);
  // Sends the state with the position given (both unknown, or both known).
  void publish(bool positionKnown);
  // The largest distance of the time table.
  std::int32_t tableSteps() const;
  void takeProbe();

  std::int32_t currentSteps_ = 0;
  std::int32_t targetSteps_ = 0;
  bool currentOff_ = false;
  double realMm_ = 0.0;
  double stepRemainderMm_ = 0.0;
  IOPI::TStepperRampStrategyPtr calibrate_;
  IOPI::TStepperRampStrategyPtr default_;
  IOPI::TStepperRampStrategyPtr back_;
  IOPI::TStepperRampStrategyPtr forward_;
  IOPI::TStepperRampStrategyPtr currentOffStrategy_;
  IOPI::IDigitalOutput* probe_ = nullptr;

  oxf::OMThread* thread_;
  std::unique_ptr<CFFYMaxSpeed> maxSpeed_;
  std::unique_ptr<CFFYStepperAdjustment> adjustment_;
  std::unique_ptr<IOPI::CStepperRampTraversingTimeCalculator> calculator_;
  std::unique_ptr<PARI::CPublicParamSetPacker> packer_;
  std::unique_ptr<UHD::CStepperCmdExecutorMove> executor_;
  std::unique_ptr<UHD::CStepperCmdRunner> runner_;
  std::unique_ptr<UHD::CStepperCmdTriggerUMSRestricted> trigger_;
};

}  // namespace FFYOM2
