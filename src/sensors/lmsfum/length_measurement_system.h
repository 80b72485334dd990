// The length measurement's statechart: from the main drive's start until
// "StopDelayMs" after its stop it reads the fabric-movement counter at every
// entry into the shaft window "LMS_ReadPosition" and once more at the end,
// and sends the signed counts since the previous reading
// (`CMsgLMSValueChanged`). Counts while the drive stands are traced at the
// next start and never sent. On every `CMsgLMSActivate` it sets the two
// channel sensitivities (the calibrated ones, or shifted by
// "Offset9mmCorrection" while the measurement is not used) and publishes
// `VYX_LMS_REQUIRED`. It votes for every start and always confirms.
//
// The window is registered on the first change of `SEW_LENGTH_CONTROL_MODE`
// that carries a value and unregistered when the parameter loses it.
//
// States: Working {Idle, OnControl {Measuring, waitEnd}}. Every event is a
// triggered operation, taken at once on the "LMS" thread, which must
// construct the object (its receivers and timer bind to it).
#pragma once

#include <cstdint>

#include "core/msgi/timer_cb_mgr.h"
#include "io/iopi/io_point_kinds.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "maindrive/umsi/start_msgs.h"
#include "parameters/pari/param_messages.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "sensors/lmsi/lms_msgs.h"
#include "system/sym/state_table.h"
#include "system/symi/sub_system_mgr.h"

namespace LMSFum {

class CLengthMeasurementSystemMGR;
class CLMSFumConfiguration;
class CSensitivityAdjust;

using toLmsDriveStarted_CLengthMeasurementSystem_Event = SYM::TTriggeredEvent<31000>;
using toLmsDriveStopped_CLengthMeasurementSystem_Event = SYM::TTriggeredEvent<31001>;
using toLMSOnReadPosition_CLengthMeasurementSystem_Event = SYM::TTriggeredEvent<31002>;
using toTimer_CLengthMeasurementSystem_Event = SYM::TTriggeredEvent<31003>;

class CLengthMeasurementSystem : public oxf::OMReactive,
                                 public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
                                 public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver,
                                 public UMSI::CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartReceiver,
                                 public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                                 public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                                 public MSGI::CMsgTimerReceiver,
                                 public LMSI::CMsgLMSActivate::CMsgLMSActivateReceiver,
                                 public LMSI::CMsgLMSValueChanged::CMsgLMSValueChangedSender {
 public:
  static constexpr const char* kCounterName = "diLmsAbCounter";
  static constexpr const char* kCounterOtherName = "diLmsCount";
  static constexpr const char* kWindowName = "LMS_ReadPosition";

  // On the "LMS" thread.
  explicit CLengthMeasurementSystem(oxf::OMThread* thread);
  ~CLengthMeasurementSystem() override;

  // Starts the statechart, prepares the counter and takes its base and
  // range, votes from now on, sets the sensitivities for an unused
  // measurement and listens to `SEW_LENGTH_CONTROL_MODE`.
  virtual void doInitialize(const SYMI::TConfirmationTokenPtr& token);
  // Finds the counter ("diLmsAbCounter", else "diLmsCount"), a digital
  // input; false without it or without an I/O point manager.
  virtual bool resolveRelations();
  void configureSensitivity(bool active);

  void setManager(CLengthMeasurementSystemMGR* manager) noexcept { manager_ = manager; }
  void setSensitivityAdjust(CSensitivityAdjust* driver) noexcept { adjust_ = driver; }
  void setConfiguration(CLMSFumConfiguration* configuration) noexcept { configuration_ = configuration; }

  // The counts since the previous reading, taken modulo the counter's range
  // into (-half, +half].
  std::int32_t readCounterDelta();
  void sendDelta(std::int32_t delta);

  // Message handlers (the "LMS" thread).
  void onActivate(LMSI::CMsgLMSActivate& message);
  void onParameterChanged(PARI::CMsgPARParameterChanged& message);
  void onImmediatelyBeforeStart(UMSI::CMsgUMSImmediatelyBeforeStart& message);
  void onDriveState(UMSI::CMsgUMSDriveState& message);
  void onWindowReached(UMSI::CMsgUMSPositionWindowReached& message);

  // Triggered operations.
  void toLmsDriveStarted();
  void toLmsDriveStopped();
  void toLMSOnReadPosition();
  void toTimer();

  // The receivers' callbacks.
  void onMessage(LMSI::CMsgLMSActivate& message) override { onActivate(message); }
  void onMessage(PARI::CMsgPARParameterChanged& message) override { onParameterChanged(message); }
  void onCMsgUMSImmediatelyBeforeStart(UMSI::CMsgUMSImmediatelyBeforeStart& message) override {
    onImmediatelyBeforeStart(message);
  }
  void onCMsgUMSDriveState(UMSI::CMsgUMSDriveState& message) override { onDriveState(message); }
  void onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached& message) override {
    onWindowReached(message);
  }
  void onTimeout(MSGI::CMsgTimer& /*message*/) override { toTimer(); }

  // The innermost active state's full name ("CLengthMeasurementSystem_Idle"),
  // "" before the start.
  const char* getActiveLeafName() const noexcept;
  bool isWindowRegistered() const noexcept { return windowRegistered_; }
  std::int32_t getCounterRange() const noexcept { return counterRange_; }
  std::uint32_t getLastCount() const noexcept { return lastCount_; }
  // For tests of the counter arithmetic without a start.
  void setCounterBase(std::uint32_t lastCount, std::int32_t range) noexcept;

 private:
  using TLeafState = SYM::TChartLeaf<CLengthMeasurementSystem>;
  using TOrState = SYM::TChartComposite<CLengthMeasurementSystem>;

  // Shifts a calibrated value by the offset, within 0 … maximum (traced).
  std::int32_t shifted(std::int32_t value, const char* text);

  oxf::TakeEventStatus onIdle(oxf::OMEvent& ev);
  oxf::TakeEventStatus onOnControl(oxf::OMEvent& ev);
  oxf::TakeEventStatus onMeasuring(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitEnd(oxf::OMEvent& ev);
  void exitWorking();
  void enterOnControl();
  void exitOnControl();
  void enterWaitEnd();

  std::int32_t counterRange_ = 0;
  std::uint32_t halfRange_ = 0;
  bool windowRegistered_ = false;
  std::uint32_t lastCount_ = 0;
  CLMSFumConfiguration* configuration_ = nullptr;
  CSensitivityAdjust* adjust_ = nullptr;
  IOPI::IDigitalInput* counter_ = nullptr;
  CLengthMeasurementSystemMGR* manager_ = nullptr;

  oxf::OMComponentState root_{*this, "CLengthMeasurementSystem"};
  TOrState working_{*this, "Working", root_, nullptr, nullptr, &CLengthMeasurementSystem::exitWorking};
  TLeafState idle_{*this, "Idle", working_, &CLengthMeasurementSystem::onIdle};
  TOrState onControl_{*this,
                      "OnControl",
                      working_,
                      &CLengthMeasurementSystem::onOnControl,
                      &CLengthMeasurementSystem::enterOnControl,
                      &CLengthMeasurementSystem::exitOnControl};
  TLeafState measuring_{*this, "Measuring", onControl_, &CLengthMeasurementSystem::onMeasuring};
  TLeafState waitEnd_{*this, "waitEnd", onControl_, &CLengthMeasurementSystem::onWaitEnd,
                      &CLengthMeasurementSystem::enterWaitEnd};
};

}  // namespace LMSFum
