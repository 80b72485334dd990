// The buttonhole calibration on the factory network with the real fabric
// feed Y axis: the network's fabric counter follows the feed stepper while
// both channel sensitivities lie in its band (A from 57, B from 43), so a
// calibration started by service-test commands in the calibration's sub
// mode finds those two values and stores them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "axes/ffyom2/ffy_handler.h"
#include "emulator/pfe/emulator_fixture.h"
#include "emulator/pfe/platform_emulator_mgr.h"
#include "io/iopi/iopi_statics.h"
#include "io/pdu/pdu_registration.h"
#include "sensors/lmsfum/calibration_fixture.h"
#include "support/factory_dir.h"

namespace calibration_network_test {
namespace {

using oxf::VirtualClock;
using Texts = std::vector<std::string>;

// The factory's stored objects, read from the factory folder by class name;
// stores are noted and succeed.
class CFactoryStore final : public vyxtest::CPersistenceDoubleBase {
 public:
  using CPersistenceDoubleBase::loadObject;
  // A class that is not in kFiles counts as not stored and gives false, as does a file that cannot
  // be opened or parsed.
  bool loadObject(SERI::IComplexType& object) override {
    const auto found = kFiles.find(object.getClassName());
    if (found == kFiles.end()) return false;
    std::ifstream in(vyxtest::factoryDir() + "/" + found->second, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Reading through rdbuf() does not touch the state of the stream itself, so good() still tells
    // whether the file could be opened, and nothing is parsed if not.
    return in.good() && vyxtest::readInForm(vyxtest::EStreamForm::eXmlenv, text.str(), object) == SERI::eStateOk;
  }
  // Nothing is written to disk, and success is reported before the call returns. The test
  // therefore reads the resulting values from the manager, not from a file.
  void storeObject(SERI::IComplexType* object, PLAI::IReceiveDataCB* callback) override {
    stored.add(object->getClassName());
    if (callback != nullptr) callback->onRequestDone(PLAI::eRequestDone);
  }
  vyxtest::CStringLog stored;

 private:
  const std::map<std::string, std::string> kFiles{
      {"LMSFum_CLMSFumConfiguration", "LMS/LMSFum_CLMSFumConfiguration1.xml"},
      {"SRC_CALIBRATION_LMS", "LMS/SRC_CALIBRATION_LMS1.xml"},
      {"FFYOM2_CFFYHandler", "FFY/FFYOM2_CFFYHandler1.xml"},
      {"FFY", "FFY/FFY1.xml"}};
};

// Runs the manager and the real feed axis on their own threads against the emulated network; only
// the store, condition checking and the service application are doubles.
class ButtonHoleCalibrationOnTheNetwork : public vyxtest::pfe::EmulatorRuntime {
 protected:
  void SetUp() override {
    EmulatorRuntime::SetUp();
    MSGI::startMessageDelivery();
    PDU::registerTypes();
    IOPI::registerRampStrategies();
    // Last parameter values and last messages are kept for the whole process, so they are dropped
    // before the test and again after it.
    PARI::detail::forgetLastParameterValues();
    MSGI::TLastMessage<FFYI::CMsgFFYWorkFeedStateChanged>::forget();
    // The emulator's root gets a copy of the factory folder and must have it before the emulator
    // is created. CFactoryStore reads the factory folder itself.
    std::filesystem::copy(vyxtest::factoryDir(), root_.path(), std::filesystem::copy_options::recursive |
                                                             std::filesystem::copy_options::overwrite_existing);
    PFE::CPlatformEmulatorMGR::create();
    PFE::CPlatformEmulatorMGR::instance()->initialize(SYMI::TConfirmationTokenPtr());
    // Must be in place before the axis and the manager read their configuration, since both get it
    // from this store.
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep(&store_, "test");
    bus_.start();
    service_ = std::make_unique<vyxtest::CServiceApplication>();
    service_->subscribe(5);
    ffy_ = &thread("FFY", 10);
    ccv_ = &thread("CCV", 12);
    // The handler is built on the thread it belongs to, and the result of reading is kept for the
    // test to assert.
    ffy_->run([this] {
      feed_ = std::make_unique<FFYOM2::CFFYHandler>(ffy_->getReactiveThread());
      feedRead_ = feed_->readConfiguration();
    });
    ccv_->run([this] { conditions_ = std::make_unique<vyxtest::CConditionCheckingDouble>(); });
    manager_ = std::make_unique<LMSFum::CLengthMeasurementSystemMGR>();
    manager_->registerWithThreadManager();
    // Wraps the manager's own thread, so it comes after the registration with the thread manager.
    lms_ = std::make_unique<vyxtest::CRunner>(manager_->getThread());
    // The start-up order matters: create, read, resolve, initialize, and only then the run mode
    // whose sub mode makes the calibration.
    lms_->run([this] {
      manager_->doCreateSubSystem();
      read_ = manager_->doReadConfiguration();
      resolved_ = manager_->doResolveRelations();
      manager_->doInitialize(token());
      manager_->doEnterAnyRunMode(SYMI::eService, LMSFum::CLengthMeasurementSystemMGR::kCalibrationButtonhole,
                                  token());
    });
  }
  // The manager ends first, while the axis, condition checking and the bus are still there. Each
  // double or handler then goes on its own thread, the runner goes before the manager whose thread
  // it uses, and the store leaves its slot last of these.
  void TearDown() override {
    lms_->run([this] { manager_->doTerminate(); });
    ffy_->run([this] { feed_.reset(); });
    ccv_->run([this] { conditions_.reset(); });
    service_.reset();
    VirtualClock::drain();
    bus_.stop();
    lms_.reset();
    manager_.reset();
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::clear(&store_);
    MSGI::TLastMessage<FFYI::CMsgFFYWorkFeedStateChanged>::forget();
    PARI::detail::forgetLastParameterValues();
    EmulatorRuntime::TearDown();
  }
  // Each token reports to phase_, so phase_ has to outlive the tokens handed to the manager.
  SYMI::TConfirmationTokenPtr token() { return SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&phase_)); }
  // Runs on the manager's thread; -1 stands for a missing parameter or one without a value.
  std::int32_t setValue(std::int32_t id) {
    std::int32_t v = -1;
    lms_->run([&] {
      const PARI::TParameterConstPtr p = manager_->getConfiguration()->getCalibrationSet().getParameter(id);
      if (!p.isNull() && !p->isValueNull(PARI::TEMP, true)) v = p->getValue(PARI::TEMP, true)->getLong();
    });
    return v;
  }

  // Ignores normal confirmations and counts fatal ones; the count is atomic because the manager
  // may confirm from another thread than the one that checks it.
  class CPhase final : public SYMI::IManagerCB {
   public:
    void confirmDone() override {}
    void confirmFatalError() override { ++fatal; }
    std::atomic<int> fatal{0};
  } phase_;
  CFactoryStore store_;
  vyxtest::CMsgBusRuntime bus_;
  std::unique_ptr<vyxtest::CServiceApplication> service_;
  std::unique_ptr<vyxtest::CConditionCheckingDouble> conditions_;
  std::unique_ptr<FFYOM2::CFFYHandler> feed_;
  std::unique_ptr<LMSFum::CLengthMeasurementSystemMGR> manager_;
  std::unique_ptr<vyxtest::CRunner> lms_;
  vyxtest::CRunner* ffy_ = nullptr;
  vyxtest::CRunner* ccv_ = nullptr;
  // These start as false, so a start-up step that was not reached fails the test just like one
  // that reported an error.
  bool feedRead_ = false;
  bool read_ = false;
  bool resolved_ = false;
};

TEST_F(ButtonHoleCalibrationOnTheNetwork, EndsStoredWithTheSensitivitiesOfTheSensorsBand) {
  // Checked before the command is sent, so a broken start-up is reported as such and not as a
  // calibration without an answer.
  ASSERT_TRUE(feedRead_);
  ASSERT_TRUE(read_);
  ASSERT_TRUE(resolved_);
  ASSERT_EQ(phase_.fatal.load(), 0);
  ASSERT_NE(manager_->getCalibration(), nullptr);
  bus_.bus().send(new MSBI::CMsgSrcCommand(0));
  Texts answers;
  // At most 1200 steps of 100 ms, 120 s of virtual time; if it runs out, the comparison below
  // fails for want of the final answer.
  for (int i = 0; i < 1200; ++i) {
    VirtualClock::advance(100);
    for (const std::string& a : service_->answers.take()) answers.push_back(a.substr(0, a.find(" @")));
    // "1" only says that the run has begun, so the loop goes on until another answer follows it.
    if (!answers.empty() && answers.back() != "1") break;
  }
  EXPECT_EQ(answers, (Texts{"1", "3"}));
  // The lower edges of the network's sensor band: the calibration must find the lowest sensitivity
  // at which each channel still sees the fabric.
  EXPECT_EQ(setValue(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_A), 57);
  EXPECT_EQ(setValue(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_B), 43);
  EXPECT_EQ(setValue(PARI::SRC_CALIBRATION_LMS_DONE), 1);
  EXPECT_EQ(store_.stored.take(), Texts{"LMSFum_CLMSFumConfiguration"});
}

}  // namespace
}  // namespace calibration_network_test
