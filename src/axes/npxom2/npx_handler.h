// The needle position X axis's handler: turns the swing requests of stitch
// execution and scripts (a position in mm or in steps, a calibration, the
// motor current, the stroke of the coming stitches) into stepper commands on
// "stNeedlePositionX" that start inside an upper-shaft window, and publishes
// the axis's position with its mapping between mm and steps after every
// command that ended.
//
// The window follows the fabric: each thickness entry names the window for a
// range of presser-foot positions (parameter 313); the entries share one
// window trigger, which the selected entry points at its window. A move that
// starts within 20 steps of the end it heads for takes the "ReduceSwing"
// ramp when there is one; parameter 336 names the ramp of every other move.
//
// Positions in mm go through the last published state
// (`CMsgNPXStateChanged::convertMmToSteps`), so nothing in mm is moved
// before the configuration published the first one.
//
// The handler is its own stored configuration ("NPXOM2_CNPXHandler", object
// id 1). Threads: everything runs on the NPX manager's thread, which must
// construct it: the receivers, the runner and its callback, the trigger.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "axes/npxi/npx_messages.h"
#include "axes/npxom2/stepper_cmd_trigger_thickness.h"
#include "io/iopi/io_point_kinds.h"
#include "io/iopi/stepper_ramp_strategy.h"
#include "io/uhd/stepper_cmd_executors.h"
#include "io/uhd/stepper_cmd_runner.h"
#include "io/uhd/stepper_cmd_trigger_ums_restricted.h"
#include "parameters/pari/param_messages.h"
#include "serialization/seri/complex_type.h"
#include "system/symi/sub_system_mgr.h"

namespace NPXOM2 {

// The handler's stored configuration as plain values, in describe order.
// The thickness entries belong to it.
struct SNPXHandlerValues {
  SNPXHandlerValues();
  ~SNPXHandlerValues();
  SNPXHandlerValues(const SNPXHandlerValues&) = delete;
  SNPXHandlerValues& operator=(const SNPXHandlerValues&) = delete;
  // Reading needs an empty list of thickness entries.
  void describeValues(SERI::ISerContext& context);
  void deleteThicknessEntries();
  // What makes the thickness entries unusable (none, or a bound that is no
  // number, which no order could sort); empty when they can be used.
  std::string checkThicknessEntries() const;
  // The entries in the order of their minimum (stable); they must pass the
  // check.
  void sortThicknessEntries();

  float LogicalUnitRangeMin = 0.0F;
  float LogicalUnitRangeMax = 0.0F;
  float LogicalUnitMappingOrigin = 0.0F;
  std::int32_t DeviceUnitRangeMin = 0;
  std::int32_t DeviceUnitRangeMax = 0;
  std::int32_t DeviceUnitMappingOrigin = 0;
  std::int32_t CalibrationSteps = 0;
  std::int32_t StepPositionAfterCalibration = 0;
  bool UseStepperDiagnostic = false;
  // "StepperCmdTriggerThickness".
  std::vector<CStepperCmdTriggerThickness*> thicknessEntries;
  // "StepperRampStrategies".
  MMU::CRcPtr<IOPI::CStepperRampStrategyRoot> strategies;
};

class CNPXHandler final : public SNPXHandlerValues,
                          public NPXI::CMsgNPXMoveToPositionMm::CMsgNPXMoveToPositionMmReceiver,
                          public NPXI::CMsgNPXMoveToPositionSteps::CMsgNPXMoveToPositionStepsReceiver,
                          public UHD::CStepperCmdRunner::IStepperCmdRunnerCB,
                          public NPXI::CMsgNPXCalibrate::CMsgNPXCalibrateReceiver,
                          public NPXI::CMsgNPXSetCurrent::CMsgNPXSetCurrentReceiver,
                          public NPXI::CMsgNPXSetMaxTraversingRangeMm::CMsgNPXSetMaxTraversingRangeMmReceiver,
                          public NPXI::CMsgNPXStateChanged::CMsgNPXStateChangedSender,
                          public SERI::IComplexType,
                          public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
 public:
  static constexpr const char* kClassName = "NPXOM2_CNPXHandler";
  static constexpr const char* kStepperName = "stNeedlePositionX";
  static constexpr const char* kProbeName = "doProbe2";
  // A move that starts this close to the end it heads for swings gently.
  static constexpr std::int32_t kReduceSwingSteps = 20;
  // The pause after every finished command.
  static constexpr std::uint32_t kSettleMs = 5;

  // On the NPX manager's thread.
  explicit CNPXHandler(oxf::OMThread* thread);
  ~CNPXHandler() override;

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override { describeValues(context); }
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t /*id*/) override {}

  // Loads the configuration, takes the strategies, builds the executor and
  // the time table, takes the probe, selects the window for thickness 0 and
  // publishes the mapping with an unknown position. False when the
  // configuration could not be loaded, "Default", "Calibrate" or
  // "CurrentOff" is missing, or no thickness entry is configured.
  bool readConfiguration();
  // The life cycle's calibration: queued behind the window, then the token
  // goes (the phase does not wait for the run).
  void doCalibrate(SYMI::TConfirmationTokenPtr token);
  // Queues the calibration run and the move back to the target, behind the
  // window when behavior is 0. Nothing while the current is off.
  void calibrate(std::int32_t behavior);
  // Drops every command, switches the current off ("CurrentOff") and keeps
  // it off until CurrentSetting 0.
  void switchCurrentOff();
  // "ReduceSwing" for a move that starts within 20 steps of the end it heads
  // for, else the current default.
  IOPI::TStepperRampStrategyPtr selectRampStrategy(std::int32_t position, std::int32_t target) const;
  // Points the trigger at the window of the first entry whose maximum
  // reaches the thickness, unless the selected entry holds it already.
  void selectTriggerThickness(float thickness);
  // The larger of the step range and the calibration run, in steps.
  std::int32_t getMaxStroke() const;

  void onMoveToPositionMm(NPXI::CMsgNPXMoveToPositionMm& message);
  void onMoveToPositionSteps(NPXI::CMsgNPXMoveToPositionSteps& message);
  void onCalibrate(NPXI::CMsgNPXCalibrate& message);
  void onSetCurrent(NPXI::CMsgNPXSetCurrent& message);
  void onSetMaxTraversingRangeMm(NPXI::CMsgNPXSetMaxTraversingRangeMm& message);
  void onParameterChanged(PARI::CMsgPARParameterChanged& message);
  void onCmdDone(UHDI::IStepperCmd* cmd) override;

  // The receivers' callbacks.
  void onMessage(NPXI::CMsgNPXMoveToPositionMm& message) override { onMoveToPositionMm(message); }
  void onMessage(NPXI::CMsgNPXMoveToPositionSteps& message) override { onMoveToPositionSteps(message); }
  void onMessage(NPXI::CMsgNPXCalibrate& message) override { onCalibrate(message); }
  void onMessage(NPXI::CMsgNPXSetCurrent& message) override { onSetCurrent(message); }
  void onMessage(NPXI::CMsgNPXSetMaxTraversingRangeMm& message) override { onSetMaxTraversingRangeMm(message); }
  void onMessage(PARI::CMsgPARParameterChanged& message) override { onParameterChanged(message); }

  IOPI::CStepperRampStrategyRoot& getStrategies() noexcept { return *strategies; }
  UHD::CStepperCmdRunner& getRunner() noexcept { return *runner_; }
  // None before the first selection.
  UHD::CStepperCmdTriggerUMSRestricted* getTrigger() const noexcept { return trigger_.get(); }
  // None before the first selection.
  const CStepperCmdTriggerThickness* getSelectedEntry() const noexcept { return selected_; }
  std::int32_t getPosition() const noexcept { return position_; }
  std::int32_t getTarget() const noexcept { return target_; }
  bool isCurrentOff() const noexcept { return currentOff_; }
  const IOPI::TStepperRampStrategyPtr& getDefaultStrategy() const noexcept { return default_; }
  // None before the configuration.
  const IOPI::CStepperRampTraversingTimeCalculator* getCalculator() const noexcept { return calculator_.get(); }

 private:
  // The common end of both moves, with the requested step position.
  void move(std::int32_t requested, std::int32_t behavior);
  void onStrategyNamed(const std::string& name);
  // Sends the state with the position, or with none.
  void publish(bool positionKnown);

  std::int32_t position_ = 0;
  std::int32_t target_ = 0;
  bool currentOff_ = false;
  bool configured_ = false;
  IOPI::TStepperRampStrategyPtr default_;
  IOPI::TStepperRampStrategyPtr calibrate_;
  IOPI::TStepperRampStrategyPtr currentOffStrategy_;
  IOPI::TStepperRampStrategyPtr reduceSwing_;
  IOPI::IDigitalOutput* probe_ = nullptr;
  CStepperCmdTriggerThickness* selected_ = nullptr;

  oxf::OMThread* thread_;
  std::unique_ptr<IOPI::CStepperRampTraversingTimeCalculator> calculator_;
  std::unique_ptr<UHD::CStepperCmdExecutorMove> executor_;
  std::unique_ptr<UHD::CStepperCmdTriggerUMSRestricted> trigger_;
  std::unique_ptr<UHD::CStepperCmdRunner> runner_;
};

}  // namespace NPXOM2
