// Test support for the manual speed sensor: its three inputs, a sensor on
// an "MSS" thread taken through relations, configuration and
// initialisation, and a tester thread that plays the upper shaft control
// and the safety circuit, all on virtual time.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopmgr/io_point_mgr.h"
#include "machine/kici/msg_kic_key_state_changed.h"
#include "machine/maci/msg_mac_system_mode_changed.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "platform/oxf/virtual_clock.h"
#include "sensors/mssi/mss_msgs.h"
#include "sensors/mssom2/foot_control_observers.h"
#include "sensors/mssom2/manual_speed_sensor.h"
#include "shaftcontrol/ussi/uss_msgs.h"
#include "support/phase_recorder.h"
#include "support/stored_key_code_map.h"
#include "support/system_runtime.h"
#include "support/test_io_points.h"
#include "ui/framework/uici/msg_uic_message_box.h"

namespace vyxtest {

// A point whose value and range the test sets while a poller reads it.
class CSensorDigitalInput final : public TTestPoint<IOPI::IDigitalInput> {
 public:
  bool getValue(std::int32_t& v) override {
    v = value.load();
    return true;
  }
  bool setInterruptCB(IOPI::IInterruptCB*) override { return false; }
  bool removeInterruptCB(IOPI::IInterruptCB*) override { return true; }
  std::int32_t getRangeMax() override { return 1; }
  std::int32_t getRangeMin() override { return 0; }
  std::atomic<std::int32_t> value{0};
};

class CSensorAnalogInput final : public TTestPoint<IOPI::IAnalogInput> {
 public:
  bool getValue(std::uint32_t& v, std::uint16_t) override {
    v = value.load();
    return true;
  }
  std::int32_t getRangeMax() override { return maximum.load(); }
  std::int32_t getRangeMin() override { return 0; }
  std::atomic<std::uint32_t> value{0};
  std::atomic<std::int32_t> maximum{255};
};

// The key code the tests give the backward kick.
inline constexpr std::int32_t kTestKickBackKeyCode = 77;

// What the sensor sent, in order: "set <State> <Value>", "key <code> <0/1>",
// "box show <text>", "box close", "toggle", "param <id> <value>" (the
// parameters only when asked for).
class CSensorOutput final : public MSSI::CMsgMSSSet::CMsgMSSSetReceiver,
                            public KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedReceiver,
                            public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver,
                            public UICI::CMsgUICMessageBoxClose::CMsgUICMessageBoxCloseReceiver,
                            public MSSI::CMsgMSSToggleStopPosition::CMsgMSSToggleStopPositionReceiver,
                            public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
 public:
  void onCMsgMSSSet(MSSI::CMsgMSSSet& m) override {
    lastSerial = static_cast<std::int32_t>(m.getSequenceNumber());
    add("set " + std::to_string(m.getState()) + " " + std::to_string(m.getValue()));
  }
  void onCMsgKICKeyStateChanged(KICI::CMsgKICKeyStateChanged& m) override {
    add("key " + std::to_string(m.getKeyCode()) + " " + (m.isKeyPressed() ? "1" : "0"));
  }
  void onCMsgUICMessageBoxShow(UICI::CMsgUICMessageBoxShow& m) override { add("box show " + m.Text); }
  void onCMsgUICMessageBoxClose(UICI::CMsgUICMessageBoxClose&) override { add("box close"); }
  void onCMsgMSSToggleStopPosition(MSSI::CMsgMSSToggleStopPosition&) override { add("toggle"); }
  void onMessage(PARI::CMsgPARParameterChanged& m) override {
    if (!parameters) return;
    const PARI::CVariant* v = m.getParameter()->getValue(PARI::TEMP, true);
    add("param " + std::to_string(m.getParameter()->getId()) + " " + (v == nullptr ? "-" : std::to_string(v->getLong())));
  }
  std::vector<std::string> take() {
    std::lock_guard lk(m_);
    return std::exchange(seen_, {});
  }
  std::atomic<std::int32_t> lastSerial{0};
  std::atomic<bool> parameters{false};

 private:
  void add(std::string s) {
    std::lock_guard lk(m_);
    seen_.push_back(std::move(s));
  }
  std::mutex m_;
  std::vector<std::string> seen_;
};

// The tester's senders: the shaft control's answers, the safety circuit's
// state, the machine's run mode.
class CTesterSenders final {
 public:
  MSSI::CMsgMSSResult::CMsgMSSResultSender results;
  USSI::CMsgUSSState::CMsgUSSStateSender states;
  MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender modes;
  KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedSender keys;
};

// The keys of the tests' map: the start/stop button (5) fires 32 when
// pressed and 33 when released, the kickback button (8) 30 and 31.
struct SSensorKey {
  std::uint16_t function;
  std::uint16_t key;
  bool pressed;
};
inline constexpr SSensorKey kSensorKeys[] = {{30, 8, true}, {31, 8, false}, {32, 5, true}, {33, 5, false}};

class ManualSpeedSensorRuntime : public ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    lines_ = std::make_unique<CLineCapture>();
    MSSI::detail::resetLastRequest();
    USSI::detail::resetLastValues();
    MACI::detail::resetLastSystemMode();
    MSGI::startMessageDelivery();
    KICI::detail::forgetLastKeyStates();
    keyMap_ = std::make_unique<CKeyCodeMapStore>();
    std::vector<SKeyMapEntry> entries;
    for (const SSensorKey& k : kSensorKeys) entries.push_back({.function = k.function, .keys = {k.key}, .onPressed = k.pressed});
    keyMap_->set(entries);
    if (IOPI::getIOPointMGR() != nullptr) IOPI::deleteIOPointMGR();
    IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
    plug.value = 1;
    pedal.value = 0;
    slider.value = 255;
    IOPI::IIOPointMGR& points = *IOPI::getIOPointMGR();
    points.registerIOPoint("diFootControlConnected", &plug);
    points.registerIOPoint("aiFootControl", &pedal);
    points.registerIOPoint("aiSsuSlider", &slider);
    mss_ = &thread("MSS", 13);
    tester_ = &thread("TESTER", 15);
    tester_->run([this] {
      output = std::make_unique<CSensorOutput>();
      output->setParamFilter(PARI::SRC_FOOT_CONTROL_POSITION, true);
      output->setParamFilter(PARI::VYX_SSU_SLIDER_POS, true);
      // Key states reach only the receivers of their code: the tests' kick-back
      // key is 77.
      output->registerKeyCode(kTestKickBackKeyCode, true, false);
      senders_ = std::make_unique<CTesterSenders>();
    });
  }
  void TearDown() override {
    if (sensor_ != nullptr) mss_->run([this] { sensor_.reset(); });
    tester_->run([this] {
      output.reset();
      senders_.reset();
    });
    oxf::VirtualClock::drain();
    IOPI::deleteIOPointMGR();
    keyMap_.reset();
    KICI::detail::forgetLastKeyStates();
    MSSI::detail::resetLastRequest();
    USSI::detail::resetLastValues();
    MACI::detail::resetLastSystemMode();
    MSSOM2::getTraceSource().resetLevel();
    ChannelRuntime::TearDown();
    lines_.reset();
  }

  // Makes the sensor and takes it through its phases; the configure step
  // sets stored values before they are handed on.
  void startSensor(std::function<void(MSSOM2::CManualSpeedSensor&)> configure = nullptr) {
    mss_->run([&] {
      sensor_ = std::make_unique<MSSOM2::CManualSpeedSensor>(mss_->getReactiveThread());
      sensor_->IOPointFCConnect = "diFootControlConnected";
      sensor_->IOPointFootControl = "aiFootControl";
      sensor_->PollingRateMs = 20;
      if (configure) configure(*sensor_);
      sensor_->createObservers();
      (void)sensor_->readConfiguration();
      sensor_->initialize(SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&phase)));
    });
    oxf::VirtualClock::drain();
  }
  void onMss(std::function<void()> job) { mss_->run(std::move(job)); }
  void result(std::int32_t id, std::int32_t state) {
    tester_->run([&] { (void)senders_->results.send(id, state); });
  }
  // Answers the last request.
  void answer(std::int32_t state) { result(output->lastSerial.load(), state); }
  void safetyCircuit(bool active) {
    tester_->run([&] { (void)senders_->states.send(active); });
  }
  void runMode(std::int32_t mode) {
    tester_->run([&] { (void)senders_->modes.send(mode, 0); });
  }
  // The key message that fires the key function of the start/stop (32, 33)
  // or the kickback (30, 31) button observer.
  void key(std::uint16_t code) {
    for (const SSensorKey& k : kSensorKeys) {
      if (k.function == code) tester_->run([&] { (void)senders_->keys.send(k.key, k.pressed); });
    }
  }
  std::string state() const { return sensor_->getActiveLeafName(); }
  bool traced(const std::string& text) { return lines_->has(text); }
  // Whether a captured line holds the text anywhere.
  bool tracedPart(const std::string& text) { return tracedParts(text) > 0; }
  // How many captured lines hold the text.
  std::size_t tracedParts(const std::string& text) {
    std::size_t count = 0;
    for (const std::string& line : lines_->lines()) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
  }

  CSensorDigitalInput plug;
  CSensorAnalogInput pedal;
  CSensorAnalogInput slider;
  std::unique_ptr<CSensorOutput> output;
  std::unique_ptr<MSSOM2::CManualSpeedSensor> sensor_;

  CPhaseRecorder phase;

 private:
  std::unique_ptr<CLineCapture> lines_;
  CRunner* mss_ = nullptr;
  CRunner* tester_ = nullptr;
  std::unique_ptr<CTesterSenders> senders_;
  std::unique_ptr<CKeyCodeMapStore> keyMap_;
};

}  // namespace vyxtest
