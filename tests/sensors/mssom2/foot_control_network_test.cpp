// The foot control and the safety circuit on the factory network, as the
// emulator wires them: the pedal item pressed arms the safety circuit and,
// once the shaft control has announced its control, brings a start with the
// speed of pedal and slider; released, a stop.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "emulator/pfe/emulator_fixture.h"
#include "emulator/pfe/platform_emulator_mgr.h"
#include "emulator/pfei/item_messages.h"
#include "platform/oxf/virtual_clock.h"
#include "sensors/mssom2/foot_control_observers.h"
#include "sensors/mssom2/manual_speed_sensor.h"
#include "sensors/sensor_fixture.h"
#include "shaftcontrol/ussom2/upper_shaft_security.h"
#include "support/factory_dir.h"

namespace foot_control_network_test {
namespace {

using oxf::VirtualClock;
using Texts = std::vector<std::string>;

class CPhase final : public SYMI::IManagerCB {
 public:
  void confirmDone() override {}
  void confirmFatalError() override { ++fatal; }
  // Counted on the threads of the circuit and the sensor but read by the test body, hence atomic.
  std::atomic<int> fatal{0};
};

class FootControlOnTheNetwork : public vyxtest::pfe::EmulatorRuntime {
 protected:
  void SetUp() override {
    EmulatorRuntime::SetUp();
    // The last request and the circuit's last values outlive a test, so they are cleared before
    // anything here can read them, and again in TearDown.
    MSSI::detail::resetLastRequest();
    USSI::detail::resetLastValues();
    MSGI::startMessageDelivery();
    // The factory's files must lie in the test's root before the emulator is created. Files
    // already there are replaced, where a plain copy would throw.
    std::filesystem::copy(vyxtest::factoryDir(), root_.path(), std::filesystem::copy_options::recursive |
                                                             std::filesystem::copy_options::overwrite_existing);
    PFE::CPlatformEmulatorMGR::create();
    PFE::CPlatformEmulatorMGR::instance()->initialize(SYMI::TConfirmationTokenPtr());
    gui_ = &thread("GUI", 12);
    uss_ = &thread("USS", 11);
    mss_ = &thread("MSS", 13);
    // The recorder is made before the sensor starts, so that the stop the sensor requests at its
    // start is caught too.
    gui_->run([this] {
      items_ = std::make_unique<PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender>();
      output_ = std::make_unique<vyxtest::CSensorOutput>();
      results_ = std::make_unique<MSSI::CMsgMSSResult::CMsgMSSResultSender>();
    });
    // Each call makes a new token, and all of them report to phase_. It is the first member
    // declared, so it is destroyed after the objects that may still hold one.
    const auto token = [this] { return SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&phase_)); };
    uss_->run([&] {
      security_ = std::make_unique<USSOM2::CUpperShaftSecurity>(uss_->getReactiveThread());
      security_->createParts();
      security_->initialize(token());
    });
    mss_->run([&] {
      sensor_ = std::make_unique<MSSOM2::CManualSpeedSensor>(mss_->getReactiveThread());
      // The factory's names; the factory's configuration is read elsewhere.
      sensor_->IOPointFCConnect = "diFootControlConnected";
      sensor_->IOPointFootControl = "aiFootControl";
      sensor_->createObservers();
      (void)sensor_->readConfiguration();
      sensor_->initialize(token());
    });
    // Lets the events of both initializations run out, so that a test begins with the two state
    // machines at rest.
    VirtualClock::drain();
  }
  // The sensor goes first, then the circuit in two steps: the drain between prepareTerminate and
  // the reset lets events still under way reach an object that exists. Each object is destroyed on
  // its own thread.
  void TearDown() override {
    mss_->run([this] { sensor_.reset(); });
    uss_->run([this] {
      security_->prepareTerminate(SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&phase_)));
    });
    VirtualClock::drain();
    uss_->run([this] { security_.reset(); });
    gui_->run([this] {
      items_.reset();
      output_.reset();
      results_.reset();
    });
    MSSI::detail::resetLastRequest();
    USSI::detail::resetLastValues();
    EmulatorRuntime::TearDown();
  }
  // The value is in the item's own scale: the slider takes a reading up to 255, the pedal a share
  // of its way, where 0.7 of 255 gives the reading 178.
  void item(const char* id, double value) {
    gui_->run([&] { (void)items_->send(id, value); });
  }
  // With the id 0 the result answers no request, which is how the test announces the control of
  // the drive.
  void result(std::int32_t id, std::int32_t state) {
    gui_->run([&] { (void)results_->send(id, state); });
  }

  CPhase phase_;
  vyxtest::CRunner* gui_ = nullptr;
  vyxtest::CRunner* uss_ = nullptr;
  vyxtest::CRunner* mss_ = nullptr;
  std::unique_ptr<PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender> items_;
  std::unique_ptr<vyxtest::CSensorOutput> output_;
  std::unique_ptr<MSSI::CMsgMSSResult::CMsgMSSResultSender> results_;
  std::unique_ptr<USSOM2::CUpperShaftSecurity> security_;
  std::unique_ptr<MSSOM2::CManualSpeedSensor> sensor_;
};

// The slider at 255 leaves the pedal alone to set the speed, so a full pedal gives 100. The stop
// at the end gets no result, which is why the sensor is still in waitStopFC after 600 ms.
TEST_F(FootControlOnTheNetwork, ThePedalArmsTheCircuitStartsWithItsSpeedAndStopsWhenReleased) {
  ASSERT_EQ(phase_.fatal.load(), 0);
  item("aiSsuSlider", 255);
  result(0, MSSI::eMSSResultEnabledWithStartKey);
  VirtualClock::advance(1000);
  EXPECT_EQ(output_->take(), Texts{"set 0 0"}) << "the plug seen at the start";
  EXPECT_STREQ(sensor_->getActiveLeafName(), "CManualSpeedSensor_idle");
  EXPECT_FALSE(USSI::CMsgUSSState::getLastActive());
  // Pressed to 0.7 of the way: a reading of 178, past the full position.
  item("FootControlSensor", 0.7);
  VirtualClock::advance(600);
  EXPECT_TRUE(USSI::CMsgUSSState::getLastActive()) << "the foot control's sense armed the circuit";
  EXPECT_STREQ(security_->getActiveLeafName(), "CUpperShaftSecurity_activate");
  EXPECT_EQ(output_->take(), Texts{"set 1 100"});
  item("FootControlSensor", 0);
  VirtualClock::advance(600);
  EXPECT_EQ(output_->take(), Texts{"set 0 0"});
  EXPECT_STREQ(sensor_->getActiveLeafName(), "CManualSpeedSensor_waitStopFC");
}

}  // namespace
}  // namespace foot_control_network_test
