// The update manager: its thread defaults, the controller's life from the
// creation phase to termination, and every run-mode entry reaching the
// controller.
#include "update/auc/automatic_update_controller_mgr.h"

#include <gtest/gtest.h>

#include <memory>

#include "update/auc/auc_controller_fixture.h"
#include "update/auci/automatic_update_controller_mgr.h"

namespace automatic_update_controller_mgr_test {
namespace {

using AUC::CAutomaticUpdateControllerMGR;

// The makeWithDouble function has no fixture to ask, so the run log reaches it through this
// global. SetUp must fill it before create() lets the manager build its controller.
std::shared_ptr<auctest::SRuns> gRuns;

std::unique_ptr<AUC::CAutomaticUpdateController> makeWithDouble(oxf::OMThread* thread) {
  return std::make_unique<AUC::CAutomaticUpdateController>(thread, std::make_unique<auctest::CChartsDouble>(gRuns));
}

// Creation and termination run on the manager's own thread through managerThread_, while the
// phases between them are called from the test's thread.
class Manager : public auctest::ControllerRuntime {
 protected:
  void SetUp() override {
    ControllerRuntime::SetUp();
    gRuns = runs_;
    manager_ = std::make_unique<CAutomaticUpdateControllerMGR>(&makeWithDouble);
    manager_->registerWithThreadManager();
    managerThread_ = std::make_unique<vyxtest::CRunner>(manager_->getThread());
  }
  // The order matters: the controller is terminated while the manager's thread still runs, then
  // the runner goes, then the manager whose thread it was using.
  void TearDown() override {
    managerThread_->run([this] { manager_->doTerminate(); });
    managerThread_.reset();
    manager_.reset();
    gRuns.reset();
    ControllerRuntime::TearDown();
  }
  void create() {
    managerThread_->run([this] { manager_->doCreateSubSystem(); });
    ASSERT_TRUE(manager_->doReadConfiguration());
    ASSERT_TRUE(manager_->doResolveRelations());
    // Initialising hands over a token, and the drain lets the work queued by it finish before the
    // test goes on.
    manager_->doInitialize(token());
    oxf::VirtualClock::drain();
  }

  std::unique_ptr<CAutomaticUpdateControllerMGR> manager_;
  std::unique_ptr<vyxtest::CRunner> managerThread_;
};

TEST_F(Manager, IsAUCWithPriority20AndNoOneRegisteredItYet) {
  EXPECT_STREQ(manager_->getName(), "AUC");
  EXPECT_EQ(manager_->getDefaultPriority(), 20u);
  EXPECT_EQ(AUCI::IAutomaticUpdateControllerMGR::instance(), nullptr);
}

TEST_F(Manager, HandsOutTheControllerOnlyBetweenCreationAndTermination) {
  EXPECT_EQ(manager_->getAutomaticUpdateController(), nullptr);
  // Terminating before anything was created, and twice in a row afterwards, has to be tolerated.
  // TearDown relies on this, as it terminates once more in each test.
  managerThread_->run([this] { manager_->doTerminate(); });
  create();
  AUCI::IAutomaticUpdateController* const controller = manager_->getAutomaticUpdateController();
  ASSERT_NE(controller, nullptr);
  // The cast turns the controller into its interface first, so that two pointers of the same type
  // are compared.
  EXPECT_EQ(controller, static_cast<AUCI::IAutomaticUpdateController*>(manager_->getController()));
  managerThread_->run([this] {
    manager_->doTerminate();
    manager_->doTerminate();
  });
  EXPECT_EQ(manager_->getAutomaticUpdateController(), nullptr);
}

TEST_F(Manager, EveryRunModeEntryReachesTheControllerWithItsSubModeAndToken) {
  create();
  for (std::int32_t runMode = SYMI::eSewing; runMode <= SYMI::eStitchRegulator; ++runMode) {
    // The counter is compared with its value at the start of the round: entering the mode adds one
    // finished token, and preparing the change away from it makes two.
    const int before = phases_.done.load();
    manager_->doEnterRunMode(static_cast<SYMI::ERunModes>(runMode), 21, token());
    oxf::VirtualClock::drain();
    EXPECT_EQ(phases_.done.load() - before, 1) << runMode;
    EXPECT_STREQ(manager_->getController()->getActiveLeafName(), "CAutomaticUpdateController_modeActivated_idle")
        << runMode;
    manager_->doStart();
    startCommand();
    EXPECT_EQ(runs_->starts.take(), (auctest::TLines{"restore"})) << runMode;
    report(auctest::kSucceeded);
    manager_->doPrepareModeChange(static_cast<SYMI::ERunModes>(runMode), 0, token());
    oxf::VirtualClock::drain();
    EXPECT_EQ(phases_.done.load() - before, 2) << runMode;
    EXPECT_STREQ(manager_->getController()->getActiveLeafName(), "CAutomaticUpdateController_idle") << runMode;
  }
  // A round leaves two lines, one for the start and one for the success, so 14 lines stand for
  // seven run modes.
  EXPECT_EQ(listener_.take().size(), 14u);
}

}  // namespace
}  // namespace automatic_update_controller_mgr_test
