// The six small objects of the manual speed sensor that watch the
// operator's inputs, all on the sensor's thread:
// - the plug observer follows the foot control's plug-detect input;
// - the pedal observer sorts the pedal's readings into ranges (released,
//   backward kick, forward with a position, undefined), publishes the pedal
//   position (`SRC_FOOT_CONTROL_POSITION`) and passes a pressed pedal on only
//   while the safety circuit reports active, or as it becomes active;
// - the slider observer calibrates the speed slider and publishes its
//   position (`VYX_SSU_SLIDER_POS`) when it moved by more than 3;
// - two key observers pass the start/stop button (32 pressed, 33 released)
//   and the kickback button (30, 31) on, a press again only while the safety
//   circuit is active (a press while it is not is held until it is, unless
//   the release comes first);
// - the needle stop position toggles when the kickback button is held for
//   the toggle delay.
// Readings are compared and computed without sign; ranges that do not begin
// at 0 are not defined for the pedal and the slider.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/msgi/timer_cb_mgr.h"
#include "io/iopi/io_point_kinds.h"
#include "io/uhd/input_pollers.h"
#include "machine/vfm/key_code_handler.h"
#include "parameters/pari/param_messages.h"
#include "sensors/mssi/mss_msgs.h"
#include "sensors/mssom2/manual_speed_sensor.h"
#include "serialization/seri/complex_type.h"
#include "shaftcontrol/ussi/uss_msgs.h"

namespace PARI {
class CPublicParamSetPacker;
}

namespace MSSOM2 {

using toPressFC_CFootControlSensorObserver_Event = SYM::TTriggeredEvent<31000>;
using toReleaseFC_CFootControlSensorObserver_Event = SYM::TTriggeredEvent<31001>;
using toUSSActive_CFootControlSensorObserver_Event = SYM::TTriggeredEvent<31002>;
using toButtonPressed_CVFMObserver_Event = SYM::TTriggeredEvent<31000>;
using toButtonReleased_CVFMObserver_Event = SYM::TTriggeredEvent<31001>;
using toUSSActivated_CVFMObserver_Event = SYM::TTriggeredEvent<31002>;
using toButtonPressed_CChangeNeedleStopPosition_Event = SYM::TTriggeredEvent<31000>;
using toButtonReleased_CChangeNeedleStopPosition_Event = SYM::TTriggeredEvent<31001>;
using toToggleStopPosition_CChangeNeedleStopPosition_Event = SYM::TTriggeredEvent<31002>;

class CManualSpeedSensor::CFootControlConnectObserver final : public UHDI::IInputPollerCB {
 public:
  CFootControlConnectObserver(CManualSpeedSensor* sensor, oxf::OMThread* thread);
  // Takes the poller out of service on this thread and deletes it.
  ~CFootControlConnectObserver() override;

  // The plug input by name (asserts that the registry exists and the name
  // is registered as a digital input); readies it.
  void resolveInput(const std::string& name);
  void setPollingRate(std::uint32_t milliseconds) noexcept { pollingRate_ = milliseconds; }
  // Makes and initialises the poller with the token, then reads the plug
  // once (without telling the sensor).
  void initialize(SYMI::TConfirmationTokenPtr token);
  void start();
  void stop();
  void onInputChanged(std::int32_t level) override;

  bool isConnected() const noexcept { return connected_; }
  IOPI::IDigitalInput* getInput() const noexcept { return input_; }

 private:
  bool connected_ = false;
  std::uint32_t pollingRate_ = 0;
  oxf::OMThread* const thread_;
  CManualSpeedSensor* const sensor_;
  IOPI::IDigitalInput* input_ = nullptr;
  std::unique_ptr<UHD::CDigitalInputPoller> poller_;
};

// The pedal observer's stored values ("MSS_FootControlSensorObserver").
struct SFootControlSensorValues {
  void describeValues(SERI::ISerContext& context);
  // A "FilterCount" outside 1 to 10 and a full-position threshold not above
  // the forward minimum cannot be used: traced, put back to their defaults.
  bool acceptValues();

  std::uint32_t Range0Inactive = 5;
  std::uint32_t Range1Undefined = 40;
  std::uint32_t Range2Backward = 55;
  std::uint32_t Range3Undefined = 80;
  std::uint32_t Range4ForwardMin = 105;
  std::uint32_t Range5ForwardPercentage = 175;
  std::uint16_t FilterCount = 5;
};

class CManualSpeedSensor::CFootControlSensorObserver final : public oxf::OMReactive,
                                                             public UHDI::IInputPollerCB,
                                                             public SERI::IComplexType,
                                                             public USSI::CMsgUSSState::CMsgUSSStateReceiver,
                                                             public SFootControlSensorValues {
 public:
  static constexpr const char* kClassName = "MSS_FootControlSensorObserver";
  // Set when the poller is stopped; never a classification.
  static constexpr std::int32_t kRangeStopped = 4;

  CFootControlSensorObserver(CManualSpeedSensor* sensor, oxf::OMThread* thread);
  ~CFootControlSensorObserver() override;

  void resolveInput(const std::string& name);
  void setPollingRate(std::uint32_t milliseconds) noexcept { pollingRate_ = milliseconds; }
  // Loads "MSS_FootControlSensorObserver"; false when it cannot be read or
  // holds a value that cannot be used.
  bool loadConfiguration();
  void initialize(SYMI::TConfirmationTokenPtr token);
  void start();
  // Range 4, then the poller stops.
  void stop();
  std::uint32_t getRangeMax() const;
  std::uint32_t getRangeMin() const;

  void onInputChanged(std::int32_t raw) override;
  void onCMsgUSSState(USSI::CMsgUSSState& message) override;
  // Passes the stored value and range to the sensor.
  void forward();
  // Passes them on only while the safety circuit reports active.
  bool forwardIfUSSActive();

  void toPressFC();
  void toReleaseFC();
  void toUSSActive();

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override { describeValues(context); }
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t /*id*/) override {}

  std::int32_t getRange() const noexcept { return range_; }
  std::uint32_t getValue() const noexcept { return value_; }
  bool isWaitingForUSS() const noexcept { return waitUSS_.isActive(); }

 private:
  using TLeafState = SYM::TChartLeaf<CFootControlSensorObserver>;

  std::uint32_t forwardPosition(std::uint32_t raw) const;
  void publishPosition(std::int32_t percent);
  oxf::TakeEventStatus onIdle(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitUSS(oxf::OMEvent& ev);

  std::int32_t range_ = -1;
  std::uint32_t value_ = 0;
  std::uint32_t pollingRate_ = 0;
  oxf::OMThread* const thread_;
  CManualSpeedSensor* const sensor_;
  IOPI::IAnalogInput* input_ = nullptr;
  std::unique_ptr<UHD::CAnalogInputPoller> poller_;
  PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender parameters_;

  oxf::OMComponentState root_{*this, "CFootControlSensorObserver"};
  TLeafState idle_{*this, "idle", root_, &CFootControlSensorObserver::onIdle};
  TLeafState waitUSS_{*this, "waitUSS", root_, &CFootControlSensorObserver::onWaitUSS};
};

class CManualSpeedSensor::CStartStopSensorObserver final : public UHDI::IInputPollerCB {
 public:
  static constexpr const char* kInputName = "aiSsuSlider";
  static constexpr std::uint16_t kFilterCount = 5;
  // Movements up to this many units are not passed on.
  static constexpr std::uint32_t kDeadBand = 3;

  CStartStopSensorObserver(CManualSpeedSensor* sensor, oxf::OMThread* thread);
  ~CStartStopSensorObserver() override;

  // Resolves "aiSsuSlider" (asserts that it is a registered analog input),
  // readies it, makes and initialises the poller with the token.
  void initialize(SYMI::TConfirmationTokenPtr token);
  void start();
  void stop();
  void setPollingRate(std::uint32_t milliseconds) noexcept { pollingRate_ = milliseconds; }
  void setCalibrationSet(PARI::CPublicParamSetPacker* set) noexcept { calibration_ = set; }
  std::uint32_t getRangeMax() const;
  std::uint32_t getRangeMin() const;
  // The calibrated position of a raw reading (the bounds kept).
  std::uint32_t calibrate(std::uint32_t raw);

  void onInputChanged(std::int32_t raw) override;

  std::uint32_t getLastPassedValue() const noexcept { return lastPassed_; }

 private:
  // The value of a correction at the TEMP layer (0 without a set or value).
  std::uint32_t correction(std::int32_t id) const;

  std::uint32_t lastPassed_ = 0;
  std::uint32_t lower_ = 0;
  std::uint32_t upper_ = 256;
  std::uint32_t pollingRate_ = 0;
  PARI::CPublicParamSetPacker* calibration_ = nullptr;
  oxf::OMThread* const thread_;
  CManualSpeedSensor* const sensor_;
  IOPI::IAnalogInput* input_ = nullptr;
  std::unique_ptr<UHD::CAnalogInputPoller> poller_;
  PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender parameters_;
};

class CManualSpeedSensor::CVFMObserver final : public oxf::OMReactive,
                                               public USSI::CMsgUSSState::CMsgUSSStateReceiver,
                                               public VFM::IStateObserver {
 public:
  CVFMObserver(std::int32_t pressedCode, std::int32_t releasedCode, CManualSpeedSensor* sensor,
               oxf::OMThread* thread);
  ~CVFMObserver() override;

  // Starts its key-code handler, registers with it, starts its behaviour.
  void start();
  // Unregisters from the key-code handler.
  void stop();
  void onStateEntered(std::int32_t /*functionCode*/) override { toButtonPressed(); }
  void onStateExited(std::int32_t /*functionCode*/) override { toButtonReleased(); }
  void onCMsgUSSState(USSI::CMsgUSSState& message) override;
  bool forwardPressIfUSSActive();

  void toButtonPressed();
  void toButtonReleased();
  void toUSSActivated();

  VFM::CKeyCodeHandler& getKeyCodeHandler() noexcept { return handler_; }
  bool isWaitingForUSS() const noexcept { return waitUss_.isActive(); }

 private:
  using TLeafState = SYM::TChartLeaf<CVFMObserver>;

  void passRelease();
  oxf::TakeEventStatus onIdle(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitUss(oxf::OMEvent& ev);

  const std::int32_t pressedCode_;
  const std::int32_t releasedCode_;
  VFM::CKeyCodeHandler handler_;
  CManualSpeedSensor* const sensor_;

  oxf::OMComponentState root_{*this, "CVFMObserver"};
  TLeafState idle_{*this, "idle", root_, &CVFMObserver::onIdle};
  TLeafState waitUss_{*this, "waitUss", root_, &CVFMObserver::onWaitUss};
};

class CManualSpeedSensor::CChangeNeedleStopPosition final : public oxf::OMReactive {
 public:
  CChangeNeedleStopPosition(CManualSpeedSensor* sensor, oxf::OMThread* thread);
  ~CChangeNeedleStopPosition() override;

  void setToggleDelay(std::uint32_t milliseconds) noexcept { toggleDelay_ = milliseconds; }
  // Asserts that it runs on a thread of its own (not the main thread).
  bool startBehavior() override;

  void toButtonPressed();
  void toButtonReleased();
  void toToggleStopPosition();

  bool isPressed() const noexcept { return pressed_.isActive(); }

 private:
  class CToggleTimer;
  using TLeafState = SYM::TChartLeaf<CChangeNeedleStopPosition>;

  oxf::TakeEventStatus onIdle(oxf::OMEvent& ev);
  oxf::TakeEventStatus onPressed(oxf::OMEvent& ev);
  void enterPressed();
  void exitPressed();

  std::uint32_t toggleDelay_ = 2000;
  MSSI::CMsgMSSToggleStopPosition::CMsgMSSToggleStopPositionSender toggles_;
  std::unique_ptr<CToggleTimer> timer_;

  oxf::OMComponentState root_{*this, "CChangeNeedleStopPosition"};
  TLeafState idle_{*this, "idle", root_, &CChangeNeedleStopPosition::onIdle};
  TLeafState pressed_{*this, "pressed", root_, &CChangeNeedleStopPosition::onPressed,
                      &CChangeNeedleStopPosition::enterPressed, &CChangeNeedleStopPosition::exitPressed};
};

}  // namespace MSSOM2
