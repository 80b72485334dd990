// The thread tension axis's handler: turns each tension request of stitch
// execution (a change request of `VYX_THREAD_TENSION`) into a position of
// the tension stepper "stThreadTension" through its tension-to-stepper
// model, moves there at once (no upper-shaft window), and publishes the
// tension that the reached position stands for.
//
// - A lower target is reached from below: first "HysteresisOffset" steps
//   beneath it, then up to it.
// - `VYX_TTA_MIN_TENSION` is the lowest tension applied.
// - Nothing moves before the first calibration; requests until then only set
//   the target, which the calibration run ends at.
// - Two special modes (no tension, the highest tension) hold the stepper at
//   their positions; direct moves by position, to the regulator position or
//   to a tension serve scripts and the service screen.
// - The stepper stays inside the device unit range: the configured one, or
//   the calibrated one while its parameters say it is done; a calibrated end
//   beyond the configured one is corrected and the settings saved.
// - A model that gives no position moves nothing; the handler traces it.
//
// The handler is its own stored configuration ("TTANG1_CTTAHandler", object
// id 1), with its model and ramp strategies embedded. Threads: everything
// runs on the TTA manager's thread, which must construct it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "axes/ttai/tta_messages.h"
#include "axes/ttang1/tension_models.h"
#include "core/msgi/msg_value.h"
#include "core/msgi/timer_cb_mgr.h"
#include "io/iopi/stepper_ramp_strategy.h"
#include "io/uhd/stepper_cmd_executors.h"
#include "io/uhd/stepper_cmd_runner.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/param_set_packer.h"
#include "serialization/seri/complex_type.h"
#include "system/symi/sub_system_mgr.h"

namespace TTANG1 {

// The stepper's range in steps ("TTA_DeviceUnitRange", object 1): the
// configured ends, or the calibrated ones while the calibration is done and
// they lie inside the configured ones. Both ends are evaluated afresh at
// every use.
class CDeviceUnitRange final : public SERI::IComplexType {
 public:
  static constexpr const char* kClassName = "TTA_DeviceUnitRange";

  CDeviceUnitRange();
  ~CDeviceUnitRange() override;
  CDeviceUnitRange(const CDeviceUnitRange&) = delete;
  CDeviceUnitRange& operator=(const CDeviceUnitRange&) = delete;

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t /*id*/) override {}

  // A calibrated end beyond the configured one gives the configured one and
  // asks for the calibrated parameter to be set to it, then for a save.
  std::int32_t getMin();
  std::int32_t getMax();
  // Into the range; the minimum rules when the ends cross.
  void clamp(std::int32_t& position);

  std::int32_t Min = 0;
  std::int32_t Max = 0;

 private:
  // The end of the id: the calibrated value, corrected toward the
  // configured one on the side `beyond` names.
  std::int32_t end(std::int32_t id, std::int32_t configured, bool beyondIsAbove);

  // Made at the first correction, on the handler's thread.
  std::unique_ptr<PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender> changes_;
  std::unique_ptr<PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender> saves_;
};

// The handler's stored configuration as plain values, in describe order;
// the model belongs to it.
struct STTAHandlerValues {
  STTAHandlerValues();
  ~STTAHandlerValues();
  STTAHandlerValues(const STTAHandlerValues&) = delete;
  STTAHandlerValues& operator=(const STTAHandlerValues&) = delete;
  void describeValues(SERI::ISerContext& context);
  // The configured model; none when the configuration holds none.
  ITension2StepperPosition* getModel() const;

  std::int32_t StepOffsetThreadTensionAdjustment = 0;
  std::int32_t DefaultNoTensionPosition = 0;
  CDeviceUnitRange DeviceUnitRange;
  std::int32_t CalibrationSteps = 0;
  std::int32_t StepPositionAfterCalibration = 0;
  bool CalibrateByScript = false;
  std::int32_t HysteresisOffset = 32;
  // "Tension2StepperPosition": made by class name through
  // `CTension2StepperFactory`; may be none.
  SERI::IComplexType* Tension2StepperPosition = nullptr;
  // "StepperRampStrategies": "Default" and "Calibrate" are used.
  MMU::CRcPtr<IOPI::CStepperRampStrategyRoot> StepperRampStrategies;
};

// Samples the model's service and factory curves over the model values 0 to
// 10 in steps of 0.25, clamped to the range, and publishes them as
// `TR_TTA_SERVICE` and `TR_TTA_FACTORY`, 500 ms after the first change of a
// calibration parameter (later changes in that time add nothing).
class CTraceTension final : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                            public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                            public MSGI::CMsgTimerReceiver {
 public:
  static constexpr std::uint32_t kDelayMs = 500;
  static constexpr std::int32_t kSamples = 41;

  explicit CTraceTension(STTAHandlerValues& values);
  void onMessage(PARI::CMsgPARParameterChanged& message) override;
  void onTimeout(MSGI::CMsgTimer& message) override;
  void trace();
  bool isArmed() const noexcept { return armed_; }

 private:
  STTAHandlerValues& values_;
  bool armed_ = false;
};

// Loads the parameter set of the current thread kind ("TTA_THREAD_" and
// the name) when `VYX_TTA_CURRENT_THREAD` is asked to change, publishes its
// members and then the new name.
class CThreadHandler final : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                             public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
 public:
  static constexpr const char* kPrefix = "TTA_THREAD_";

  CThreadHandler();
  ~CThreadHandler() override;

  void onMessage(PARI::CMsgPARChangeParameter& message) override;
  // Loads the set of the published current thread; the token goes at once.
  // Without a published name nothing is loaded (traced).
  void calibrate(SYMI::TConfirmationTokenPtr token);
  // True when the set of that thread kind loaded; its members are then
  // published.
  bool loadThreadSet(const std::string& name);
  // None before the first load.
  PARI::CParamSetPacker* getThreadSet() const noexcept { return set_.get(); }

 private:
  std::unique_ptr<PARI::CParamSetPacker> set_;
};

class CTTAHandler final : public STTAHandlerValues,
                          public UHD::CStepperCmdRunner::IStepperCmdRunnerCB,
                          public SERI::IComplexType,
                          public MSGI::CMsgValue::CMsgValueReceiver,
                          public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                          public TTAI::CMsgTTAStepperStateChanged::CMsgTTAStepperStateChangedSender,
                          public TTAI::CMsgTTAStepperMoveToPosition::CMsgTTAStepperMoveToPositionReceiver,
                          public TTAI::CMsgTTAStepperCalibrate::CMsgTTAStepperCalibrateReceiver,
                          public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                          public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                          public TTAI::CMsgTTASetNoTension::CMsgTTASetNoTensionReceiver,
                          public TTAI::CMsgTTAResetNoTension::CMsgTTAResetNoTensionReceiver,
                          public TTAI::CMsgTTAStepperMoveToRegulatorPosition::
                              CMsgTTAStepperMoveToRegulatorPositionReceiver,
                          public TTAI::CMsgTTAStepperMoveToTension::CMsgTTAStepperMoveToTensionReceiver,
                          public TTAI::CMsgTTASetTension::CMsgTTASetTensionReceiver,
                          public PARI::CPublicParamSetPacker::CPublicParamSetPackerCB {
 public:
  using CDeviceUnitRange = TTANG1::CDeviceUnitRange;

  static constexpr const char* kClassName = "TTANG1_CTTAHandler";
  static constexpr const char* kStepperName = "stThreadTension";
  static constexpr const char* kParameterSet = "TTA";
  static constexpr const char* kCalibrationScript = "startupscripts.zip|_action_calibratetta.xml";

  // On the TTA manager's thread.
  explicit CTTAHandler(oxf::OMThread* thread);
  ~CTTAHandler() override;

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override { describeValues(context); }
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t /*id*/) override {}

  // Loads the configuration and the set "TTA", takes the strategies
  // "Default" and "Calibrate", publishes the state without a position and
  // makes the curve trace (also when something failed). False when the
  // configuration or the set could not be loaded or a strategy is missing.
  bool readConfiguration();
  // The life cycle's calibration: the token is held until the run ended
  // (done) or failed (fatal error).
  void calibrate(SYMI::TConfirmationTokenPtr token);
  // Drops every command and queues the calibration run: by command (the
  // calibration travel, then the move to the target) or by script (a move
  // to the calibrated position, then the calibration script). From here on
  // the handler moves.
  void startCalibration();
  // The requested tension, raised to the minimum tension, applied through
  // the active mode; answers the tension in effect.
  double applyTension();
  // To the model's position of the tension (hysteresis on); false when the
  // model gave none.
  bool moveToTension(double tension);
  // Sets the target; queues the move (or, with hysteresis below the
  // current position, the first of two) unless the stepper stands there,
  // which sends the state. False before the first calibration.
  bool moveToPosition(std::int32_t position, bool withHysteresis);
  void sendState();
  void publishTension(double tension);

  void onCmdDone(UHDI::IStepperCmd* cmd) override;
  void onCmdFailed(UHDI::IStepperCmd* cmd) override;
  // The set's hook for change requests: a tension is raised to the minimum.
  PARI::TParameterConstPtr onChangeRequest(const PARI::TParameterConstPtr& request) override;
  PARI::TParameterConstPtr filterParameter(const PARI::TParameterConstPtr& request) {
    return onChangeRequest(request);
  }

  void onMessage(PARI::CMsgPARChangeParameter& message) override;
  void onMessage(PARI::CMsgPARParameterChanged& message) override;
  void onMessage(MSGI::CMsgValue& message) override;
  void onMessage(TTAI::CMsgTTASetTension& message) override;
  void onMessage(TTAI::CMsgTTASetNoTension& message) override;
  void onMessage(TTAI::CMsgTTAResetNoTension& message) override;
  void onMessage(TTAI::CMsgTTAStepperMoveToPosition& message) override;
  void onMessage(TTAI::CMsgTTAStepperMoveToRegulatorPosition& message) override;
  void onMessage(TTAI::CMsgTTAStepperMoveToTension& message) override;
  void onMessage(TTAI::CMsgTTAStepperCalibrate& message) override;

  std::int32_t getCurrentPosition() const noexcept { return currentPosition_; }
  std::int32_t getTargetPosition() const noexcept { return targetPosition_; }
  std::int32_t getRegulatorPosition() const noexcept { return regulatorPosition_; }
  double getRequestedTension() const noexcept { return requestedTension_; }
  std::int32_t getTensionState() const noexcept { return tensionState_; }
  bool isInitialized() const noexcept { return initialized_; }
  bool isMovePending() const noexcept { return movePending_; }
  bool isNoTensionMode() const noexcept { return noTensionMode_; }
  bool isTension10Mode() const noexcept { return tension10Mode_; }
  bool holdsCalibrationToken() const noexcept { return !token_.isNull(); }
  IOPI::CStepperRampStrategyRoot& getStrategies() noexcept { return *StepperRampStrategies; }
  UHD::CStepperCmdRunner& getRunner() noexcept { return *runner_; }
  PARI::CPublicParamSetPacker& getParameterSet() noexcept { return *packer_; }
  // None before the configuration was read.
  CTraceTension* getTraceTension() const noexcept { return trace_.get(); }

 private:
  // The model's position of a model value, traced when it gives none.
  std::optional<std::int32_t> modelPosition(double modelValue);
  // The lowest tension: the published `VYX_TTA_MIN_TENSION`, else 0.
  static float minimumTension();
  // A move to the target as the command runner's next command.
  void queueMove(std::int32_t target, const IOPI::TStepperRampStrategyPtr& strategy);
  // The end of a direct move: queued when initialized and elsewhere, else
  // the state.
  void moveDirectly();
  // The tension modes' moves.
  void moveToNoTension();
  void moveToTension10();

  oxf::OMThread* thread_;
  std::int32_t currentPosition_ = 0;
  std::int32_t targetPosition_ = 0;
  std::int32_t regulatorPosition_ = 0;
  double requestedTension_ = 0.0;
  std::int32_t tensionState_ = -1;
  bool initialized_ = false;
  bool movePending_ = false;
  bool noTensionMode_ = false;
  bool tension10Mode_ = false;
  bool configured_ = false;
  SYMI::TConfirmationTokenPtr token_;
  IOPI::TStepperRampStrategyPtr default_;
  IOPI::TStepperRampStrategyPtr calibrate_;

  std::unique_ptr<PARI::CPublicParamSetPacker> packer_;
  std::unique_ptr<UHD::CStepperCmdExecutorMove> executor_;
  std::unique_ptr<UHD::CStepperCmdExecutorScript> scriptExecutor_;
  std::unique_ptr<UHD::CStepperCmdRunner> runner_;
  std::unique_ptr<CTraceTension> trace_;
};

}  // namespace TTANG1
