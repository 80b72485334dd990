// The manual speed sensor: turns the foot control (an analog pedal with a
// plug-detect input), the start/stop button with its speed slider and the
// kickback button into start, speed, kickback and stop requests
// (`CMsgMSSSet`) to the upper shaft control, whose answers
// (`CMsgMSSResult`) report what the drive did and switch the sensor on
// (4, 7) and off (5).
//
// The sensor is a statechart on the manager's thread ("MSS"); it owns its
// six observers (foot_control_observers.h), which run on the same thread
// and call it synchronously. Every event is a triggered operation, taken in
// the caller's call.
//
// States: inactive; active {start, waitStopConnect, footControlDisconnected
// {footControlDisconnected_waitStop, runDisconnect {stop, buttonPressed,
// moving {run, waitStop}, kickback}}, footControlConnected {waitNullpass,
// waitConnect, runConnect {testInactive {in, waitInactive}, runConnect_stop
// {idle, waitKickback, sendKICKKeyCode}, runConnect_moving {moving_run,
// moving_waitStop, waitStopFC}, runConnect_kickback,
// buttonPressedNoFunction, runConnect_buttonPressed}}}.
//
// The sensor's one-shot timer (the 150 ms of a backward kick, the
// start/stop button's delay with the pedal plugged in) is stopped whenever
// the state that armed it is left, so a later arming never finds it armed.
// A speed whose divisor (the product of the ranges) is 0 is 0, traced.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/msgi/timer_cb_mgr.h"
#include "machine/kici/msg_kic_key_state_changed.h"
#include "parameters/pari/param_set_packer.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "sensors/mssi/mss_msgs.h"
#include "serialization/seri/complex_type.h"
#include "system/sym/state_table.h"
#include "system/symi/sub_system_mgr.h"
#include "system/tcsi/trace_source.h"
#include "ui/framework/uici/msg_uic_message_box.h"

namespace MSSOM2 {

// "MSSOM2", default level Warning; built on first use.
TCSI::CTraceSource& getTraceSource();

using toMSSButtonPress_CManualSpeedSensor_Event = SYM::TTriggeredEvent<31000>;
using toMSSButtonRelease_CManualSpeedSensor_Event = SYM::TTriggeredEvent<31001>;
using toMSSKickbackButton_CManualSpeedSensor_Event = SYM::TTriggeredEvent<31002>;
using toMSSKickbackButtonRelease_CManualSpeedSensor_Event = SYM::TTriggeredEvent<31003>;
using toMSSResultAbort_CManualSpeedSensor_Event = SYM::TTriggeredEvent<31004>;
using toMSSResultStart_CManualSpeedSensor_Event = SYM::TTriggeredEvent<31005>;
using toMSSResultStop_CManualSpeedSensor_Event = SYM::TTriggeredEvent<31006>;
using toMSSResultStopNozero_CManualSpeedSensor_Event = SYM::TTriggeredEvent<31007>;
using toMSSSliderChange_CManualSpeedSensor_Event = SYM::TTriggeredEvent<31008>;
using toMSSStart_CManualSpeedSensor_Event = SYM::TTriggeredEvent<31009>;
using toMSSStop_CManualSpeedSensor_Event = SYM::TTriggeredEvent<31010>;
using toMSS_FC_Connect_CManualSpeedSensor_Event = SYM::TTriggeredEvent<31011>;
using toMSS_FC_Disconnect_CManualSpeedSensor_Event = SYM::TTriggeredEvent<31012>;
using toMSS_FC_Forward_CManualSpeedSensor_Event = SYM::TTriggeredEvent<31013>;
using toMSS_FC_Inactive_CManualSpeedSensor_Event = SYM::TTriggeredEvent<31014>;
using toMSS_FC_Kickback_CManualSpeedSensor_Event = SYM::TTriggeredEvent<31015>;
using toMSS_FC_Undefined_CManualSpeedSensor_Event = SYM::TTriggeredEvent<31017>;
using toTimeOut_CManualSpeedSensor_Event = SYM::TTriggeredEvent<31018>;

// The sensor's stored values ("MSS_ManualSpeedSensor") with their defaults.
struct SManualSpeedSensorValues {
  // Every key, in describe order, all mandatory.
  void describeValues(SERI::ISerContext& context);
  // A polling rate of 0 cannot be polled with: traced, put back to its
  // default; true when every value can be used.
  bool acceptValues();

  std::string IOPointFCConnect;
  std::string IOPointFootControl;
  std::uint32_t WaitButtonStartMs = 2000;
  std::uint32_t WaitButtonStartEmbMs = 200;
  std::uint32_t WaitInactiveMs = 500;
  std::uint32_t PollingRateMs = 200;
  std::uint32_t WaitToggleStopMs = 2000;
  std::uint32_t KickBackKeyCode = 0;
};

class CManualSpeedSensor : public oxf::OMReactive, public SERI::IComplexType, public SManualSpeedSensorValues {
 public:
  class CFootControlConnectObserver;
  class CFootControlSensorObserver;
  class CStartStopSensorObserver;
  class CVFMObserver;
  class CChangeNeedleStopPosition;

  static constexpr const char* kClassName = "MSS_ManualSpeedSensor";
  static constexpr const char* kCalibrationSet = "SRC_CALIBRATION_SSU";
  static constexpr std::uint32_t kKickbackWaitMs = 150;
  // Foot control ranges as the pedal observer reports them.
  static constexpr std::int32_t kRangeUndefined = -1;
  static constexpr std::int32_t kRangeInactive = 0;
  static constexpr std::int32_t kRangeBackward = 2;
  static constexpr std::int32_t kRangeForward = 3;

  // On the sensor's thread (never the framework's main thread).
  explicit CManualSpeedSensor(oxf::OMThread* thread);
  ~CManualSpeedSensor() override;

  // The six observers, in their order, on the sensor's thread.
  void createObservers();
  // The calibration set, the pedal's and the sensor's own configuration;
  // then the plug and pedal inputs by name, the polling rate and the toggle
  // delay handed on. True only when every load succeeded and every value
  // can be used.
  bool readConfiguration();
  // The plug, pedal and slider observers (each with a copy of the token),
  // the sensor's and the needle stop's behaviours, the slider's calibration.
  void initialize(SYMI::TConfirmationTokenPtr token);

  // Called by the observers on the sensor's thread.
  void onFootControlConnected(bool connected);
  void onFootControlSensor(std::uint32_t value, std::int32_t range);
  void onSliderChanged(std::uint32_t value);
  void onVirtualFunction(std::int32_t code);
  // The upper shaft control's answer (the sensor's thread).
  void onMSSResult(MSSI::CMsgMSSResult& result);

  // Triggered operations.
  void toMSSButtonPress();
  void toMSSButtonRelease();
  void toMSSKickbackButton();
  void toMSSKickbackButtonRelease();
  void toMSSResultAbort();
  void toMSSResultStart();
  void toMSSResultStop();
  void toMSSResultStopNozero();
  void toMSSSliderChange();
  void toMSSStart();
  void toMSSStop();
  void toMSS_FC_Connect();
  void toMSS_FC_Disconnect();
  void toMSS_FC_Forward();
  void toMSS_FC_Inactive();
  void toMSS_FC_Kickback();
  void toMSS_FC_Undefined();
  void toTimeOut();

  // Asserts that it runs on a thread of its own (not the main thread).
  bool startBehavior() override;

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override { describeValues(context); }
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t /*id*/) override {}

  // The innermost active state's full name ("CManualSpeedSensor_idle"), ""
  // before the start; any thread may ask.
  const char* getActiveLeafName() const noexcept;
  std::uint32_t getSpeed() const noexcept { return speed_; }
  std::uint32_t getFootControlValue() const noexcept { return footControlValue_; }
  bool isStartKeyEnabled() const noexcept { return startKeyEnabled_; }
  bool isTimerArmed() const noexcept;
  CFootControlConnectObserver* getConnectObserver() const noexcept { return connect_.get(); }
  CFootControlSensorObserver* getPedalObserver() const noexcept { return pedal_.get(); }
  CStartStopSensorObserver* getSliderObserver() const noexcept { return slider_.get(); }
  CVFMObserver* getStartStopButtonObserver() const noexcept { return startStopButton_.get(); }
  CVFMObserver* getKickbackButtonObserver() const noexcept { return kickbackButton_.get(); }
  CChangeNeedleStopPosition* getNeedleStopPosition() const noexcept { return needleStop_.get(); }
  PARI::CPublicParamSetPacker& getCalibrationSet() noexcept { return calibration_; }

 private:
  class CResultReceiver;
  class CSensorTimer;
  using TLeafState = SYM::TChartLeaf<CManualSpeedSensor>;
  using TOrState = SYM::TChartComposite<CManualSpeedSensor>;


  // Requests.
  void computeSpeed();
  void keepSerial(std::uint32_t serial);
  void sendStop();
  void sendStart(bool byButton);
  void sendSpeedChange();
  void sendKickbackStart();
  void sendKickbackEnd();
  void sendAbort();
  void pressKickBackKey();
  void releaseKickBackKey();
  std::uint32_t buttonStartDelay() const;
  void armTimer(std::uint32_t ms);
  void stopTimer();
  std::uint32_t pedalMaximum() const;
  std::uint32_t pedalMinimum() const;

  // Guards.
  bool isDriveStopped() const noexcept { return lastResultState_ == 0 || lastResultState_ == 8; }
  bool isPedalReleased() const noexcept { return footControlRange_ == kRangeInactive; }
  bool hasKeyCode() const noexcept { return KickBackKeyCode != 0; }

  // State reactions, entries, exits, defaults and completions.
  oxf::TakeEventStatus onInactive(oxf::OMEvent& ev);
  oxf::TakeEventStatus onActive(oxf::OMEvent& ev);
  oxf::TakeEventStatus onStart(oxf::OMEvent& ev);
  oxf::TakeEventStatus onFootControlDisconnected(oxf::OMEvent& ev);
  oxf::TakeEventStatus onDisconnectedWaitStop(oxf::OMEvent& ev);
  oxf::TakeEventStatus onStop(oxf::OMEvent& ev);
  oxf::TakeEventStatus onButtonPressed(oxf::OMEvent& ev);
  oxf::TakeEventStatus onMoving(oxf::OMEvent& ev);
  oxf::TakeEventStatus onRun(oxf::OMEvent& ev);
  oxf::TakeEventStatus onKickback(oxf::OMEvent& ev);
  oxf::TakeEventStatus onFootControlConnected(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitNullpass(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitConnect(oxf::OMEvent& ev);
  oxf::TakeEventStatus onTestInactive(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitInactive(oxf::OMEvent& ev);
  oxf::TakeEventStatus onRunConnectStop(oxf::OMEvent& ev);
  oxf::TakeEventStatus onIdle(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitKickback(oxf::OMEvent& ev);
  oxf::TakeEventStatus onSendKICKKeyCode(oxf::OMEvent& ev);
  oxf::TakeEventStatus onRunConnectMoving(oxf::OMEvent& ev);
  oxf::TakeEventStatus onMovingRun(oxf::OMEvent& ev);
  oxf::TakeEventStatus onMovingWaitStop(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitStopFC(oxf::OMEvent& ev);
  oxf::TakeEventStatus onRunConnectKickback(oxf::OMEvent& ev);
  oxf::TakeEventStatus onButtonPressedNoFunction(oxf::OMEvent& ev);
  oxf::TakeEventStatus onRunConnectButtonPressed(oxf::OMEvent& ev);
  oxf::TakeEventStatus completeWaitStopConnect();
  oxf::TakeEventStatus completeIn();
  oxf::OMState& chooseDisconnectedDefault();
  oxf::OMState& chooseRunDisconnectDefault();
  void startObservers();
  void stopObservers();
  void startPedal();
  void stopPedal();
  void enterButtonPressed();
  void enterWaitConnect();
  void enterSendKICKKeyCode();
  void exitSendKICKKeyCode();
  void enterWaitStopFC();
  void enterButtonPressedNoFunction();
  void exitButtonPressedNoFunction();

  std::uint32_t footControlValue_ = 0;
  std::int32_t footControlRange_ = 0;
  std::uint32_t sliderValue_ = 0;
  std::uint32_t speed_ = 0;
  std::int32_t lastRequestSerial_ = 0;
  std::int32_t lastResultState_ = 0;
  bool startKeyEnabled_ = false;
  std::int32_t messageBoxId_ = 0;

  MSSI::CMsgMSSSet::CMsgMSSSetSender requests_;
  UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender boxShow_;
  UICI::CMsgUICMessageBoxClose::CMsgUICMessageBoxCloseSender boxClose_;
  KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedSender keys_;
  std::unique_ptr<CResultReceiver> results_;
  std::unique_ptr<CSensorTimer> timer_;
  PARI::CPublicParamSetPacker calibration_{kCalibrationSet};
  std::unique_ptr<CFootControlConnectObserver> connect_;
  std::unique_ptr<CFootControlSensorObserver> pedal_;
  std::unique_ptr<CVFMObserver> startStopButton_;
  std::unique_ptr<CStartStopSensorObserver> slider_;
  std::unique_ptr<CVFMObserver> kickbackButton_;
  std::unique_ptr<CChangeNeedleStopPosition> needleStop_;

  oxf::OMComponentState root_{*this, "CManualSpeedSensor"};
  TLeafState inactive_{*this, "inactive", root_, &CManualSpeedSensor::onInactive};
  TOrState active_{*this, "active", root_, &CManualSpeedSensor::onActive, nullptr,
                   &CManualSpeedSensor::stopObservers};
  TLeafState start_{*this, "start", active_, &CManualSpeedSensor::onStart, &CManualSpeedSensor::startObservers};
  TLeafState waitStopConnect_{*this, "waitStopConnect", active_, nullptr, nullptr, nullptr,
                              &CManualSpeedSensor::completeWaitStopConnect};
  TOrState footControlDisconnected_{*this,
                                    "footControlDisconnected",
                                    active_,
                                    &CManualSpeedSensor::onFootControlDisconnected,
                                    nullptr,
                                    nullptr,
                                    &CManualSpeedSensor::chooseDisconnectedDefault};
  TLeafState disconnectedWaitStop_{*this, "footControlDisconnected_waitStop", footControlDisconnected_,
                                   &CManualSpeedSensor::onDisconnectedWaitStop};
  TOrState runDisconnect_{*this, "runDisconnect", footControlDisconnected_, nullptr, nullptr, nullptr,
                          &CManualSpeedSensor::chooseRunDisconnectDefault};
  TLeafState stop_{*this, "stop", runDisconnect_, &CManualSpeedSensor::onStop};
  TLeafState buttonPressed_{*this, "buttonPressed", runDisconnect_, &CManualSpeedSensor::onButtonPressed,
                            &CManualSpeedSensor::enterButtonPressed};
  TOrState moving_{*this, "moving", runDisconnect_, &CManualSpeedSensor::onMoving};
  TLeafState run_{*this, "run", moving_, &CManualSpeedSensor::onRun};
  TLeafState waitStop_{*this, "waitStop", moving_, nullptr};
  TLeafState kickback_{*this, "kickback", runDisconnect_, &CManualSpeedSensor::onKickback};
  TOrState footControlConnected_{*this,
                                 "footControlConnected",
                                 active_,
                                 &CManualSpeedSensor::onFootControlConnected,
                                 &CManualSpeedSensor::startPedal,
                                 &CManualSpeedSensor::stopPedal};
  TLeafState waitNullpass_{*this, "waitNullpass", footControlConnected_, &CManualSpeedSensor::onWaitNullpass};
  TLeafState waitConnect_{*this, "waitConnect", footControlConnected_, &CManualSpeedSensor::onWaitConnect,
                          &CManualSpeedSensor::enterWaitConnect};
  TOrState runConnect_{*this, "runConnect", footControlConnected_, nullptr, nullptr, nullptr,
                       &CManualSpeedSensor::chooseRunConnectDefault};
  TOrState testInactive_{*this, "testInactive", runConnect_, &CManualSpeedSensor::onTestInactive};
  TLeafState in_{*this, "in", testInactive_, nullptr, nullptr, nullptr, &CManualSpeedSensor::completeIn};
  TLeafState waitInactive_{*this, "waitInactive", testInactive_, &CManualSpeedSensor::onWaitInactive};
  TOrState runConnectStop_{*this, "runConnect_stop", runConnect_, &CManualSpeedSensor::onRunConnectStop};
  TLeafState idle_{*this, "idle", runConnectStop_, &CManualSpeedSensor::onIdle};
  TLeafState waitKickback_{*this, "waitKickback", runConnectStop_, &CManualSpeedSensor::onWaitKickback, nullptr,
                           &CManualSpeedSensor::stopTimer};
  TLeafState sendKICKKeyCode_{*this,
                              "sendKICKKeyCode",
                              runConnectStop_,
                              &CManualSpeedSensor::onSendKICKKeyCode,
                              &CManualSpeedSensor::enterSendKICKKeyCode,
                              &CManualSpeedSensor::exitSendKICKKeyCode};
  TOrState runConnectMoving_{*this, "runConnect_moving", runConnect_, &CManualSpeedSensor::onRunConnectMoving};
  TLeafState movingRun_{*this, "moving_run", runConnectMoving_, &CManualSpeedSensor::onMovingRun};
  TLeafState movingWaitStop_{*this, "moving_waitStop", runConnectMoving_, &CManualSpeedSensor::onMovingWaitStop};
  TLeafState waitStopFC_{*this, "waitStopFC", runConnectMoving_, &CManualSpeedSensor::onWaitStopFC,
                         &CManualSpeedSensor::enterWaitStopFC};
  TLeafState runConnectKickback_{*this, "runConnect_kickback", runConnect_,
                                 &CManualSpeedSensor::onRunConnectKickback};
  TLeafState buttonPressedNoFunction_{*this,
                                      "buttonPressedNoFunction",
                                      runConnect_,
                                      &CManualSpeedSensor::onButtonPressedNoFunction,
                                      &CManualSpeedSensor::enterButtonPressedNoFunction,
                                      &CManualSpeedSensor::exitButtonPressedNoFunction};
  TLeafState runConnectButtonPressed_{*this, "runConnect_buttonPressed", runConnect_,
                                      &CManualSpeedSensor::onRunConnectButtonPressed, nullptr,
                                      &CManualSpeedSensor::stopTimer};

  oxf::OMState& chooseRunConnectDefault() { return runConnectStop_; }
};

}  // namespace MSSOM2
