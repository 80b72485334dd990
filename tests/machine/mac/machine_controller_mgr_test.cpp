// The machine controller's manager: it makes and deletes the mode
// controller, and hands its calibration and prepare phases to scripts as
// messages with the phase's token.
#include "machine/mac/machine_controller_mgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mode_controller_fixture.h"

namespace {

using mactest::Lines;

// Notes every phase message: "calibrate <post> token" / "prepare <mode> token".
class CPhaseListener final : public MACI::CMsgMACSystemDoCalibrate::CMsgMACSystemDoCalibrateReceiver,
                             public MACI::CMsgMACPrepareModeChange::CMsgMACPrepareModeChangeReceiver {
 public:
  void onCMsgMACSystemDoCalibrate(MACI::CMsgMACSystemDoCalibrate& m) override {
    log.add(std::string("calibrate ") + (m.getPostCalibrate() ? "post " : "") +
            (m.getConfirmationToken().isNull() ? "no token" : "token"));
  }
  void onCMsgMACPrepareModeChange(MACI::CMsgMACPrepareModeChange& m) override {
    log.add("prepare " + SYMI::getRunModeName(m.getRunMode(), m.getSubMode()) +
            (m.getConfirmationToken().isNull() ? " no token" : " token"));
  }
  vyxtest::CStringLog log;
};

class MachineControllerManager : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    manager_ = std::make_unique<MAC::CMachineControllerMGR>();
    manager_->registerWithThreadManager();
    runner_ = std::make_unique<vyxtest::CRunner>(manager_->getThread());
    tester_ = &thread("TESTER", 15);
    tester_->run([this] { listener_ = std::make_unique<CPhaseListener>(); });
  }
  void TearDown() override {
    runner_->run([this] { manager_->doTerminate(); });
    tester_->run([this] { listener_.reset(); });
    runner_.reset();
    oxf::VirtualClock::drain();
    manager_.reset();
    ChannelRuntime::TearDown();
  }

  std::unique_ptr<MAC::CMachineControllerMGR> manager_;
  std::unique_ptr<vyxtest::CRunner> runner_;
  vyxtest::CRunner* tester_ = nullptr;
  std::unique_ptr<CPhaseListener> listener_;
  mactest::CPhaseAnswers answers_;
};

TEST_F(MachineControllerManager, OwnsTheModeControllerFromCreationToTermination) {
  EXPECT_EQ(manager_->getMachineController(), nullptr);
  runner_->run([this] { manager_->doCreateSubSystem(); });
  EXPECT_NE(manager_->getMachineController(), nullptr);
  runner_->run([this] { manager_->doTerminate(); });
  EXPECT_EQ(manager_->getMachineController(), nullptr);
}

TEST_F(MachineControllerManager, HandsItsPhasesToScriptsWithTheirTokens) {
  answers_.since = oxf::VirtualClock::nowMs();
  runner_->run([this] {
    manager_->doCalibrate(answers_.token());
    manager_->doPostCalibrate(answers_.token());
    manager_->doPrepareModeChange(SYMI::eService, 38, answers_.token());
  });
  EXPECT_EQ(listener_->log.entries(),
            (Lines{"calibrate token", "calibrate post token", "prepare Service::SensorKnobs token"}));
  EXPECT_EQ(answers_.log.entries(), (Lines{"done@0", "done@0", "done@0"}))
      << "each phase is done once its message has been handled";
}

}  // namespace
