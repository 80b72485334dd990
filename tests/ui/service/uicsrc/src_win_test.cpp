#include "ui/service/uicsrc/src_win.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "core/mmu/rc_ptr.h"
#include "service_test_runtime.h"
#include "ui/service/uicsrc/foot_control_models.h"
#include "ui/service/uicsrc/pt_status_models.h"
#include "ui/service/uicsrc/pt_user_confirmation.h"
#include "ui/service/uicsrc/script_runner.h"
#include "ui/service/uicsrc/service_actions.h"
#include "ui/service/uicsrc/src_app.h"
#include "ui/service/uicsrc/step_models.h"

namespace {

// The component with the two phases its machine's class adds.
class CTestServiceApp final : public UICSrc::CUICSrcApp {
 public:
  void activate(UICI::CUIConfirmationTokenPtr token) override { getContainer().initialize(std::move(token)); }
  void deactivate(UICI::CUIConfirmationTokenPtr token) override { getContainer().deinitialize(std::move(token)); }
};

class CTestServiceWindow final : public UICSrc::CUICSrcWinService {
 public:
  using CUICSrcWinService::CUICSrcWinService;
  void close() override {}
};

class ServiceWindowAdapter : public uicsrctest::ServiceRuntime {
 protected:
  void SetUp() override {
    ServiceRuntime::SetUp();
    onUi([&] {
      app_ = std::make_unique<CTestServiceApp>();
      window_ = std::make_unique<CTestServiceWindow>(app_.get());
    });
  }
  void TearDown() override {
    onUi([&] {
      window_.reset();
      if (created_) app_->terminate();
      app_.reset();
    });
    ServiceRuntime::TearDown();
  }
  void create() {
    onUi([&] { created_ = app_->create() && app_->getContainer().create(); });
    ASSERT_TRUE(created_);
  }

  bool created_ = false;
  std::unique_ptr<CTestServiceApp> app_;
  std::unique_ptr<CTestServiceWindow> window_;
};

TEST_F(ServiceWindowAdapter, ItHandsOutTheComponentsObjectsNoneBeforeItsCreate) {
  onUi([&] {
    EXPECT_EQ(window_->getModelState(), nullptr);
    EXPECT_EQ(window_->getModelScriptRunner(), nullptr);
    EXPECT_EQ(window_->getModelPTStatus(3), nullptr);
    EXPECT_EQ(window_->getActionPTUserOKConfirmation(), nullptr);
    EXPECT_EQ(window_->getModelPTUserCancelConfirmation(), nullptr);
    EXPECT_EQ(window_->getActionResetAllToFactory4(), nullptr);
  });
  create();
  onUi([&] {
    const CTestServiceApp& app = *app_;
    const CTestServiceWindow& window = *window_;
    EXPECT_NE(window.getModelState(), nullptr);
    EXPECT_EQ(window.getModelState(), app.getModelState());
    EXPECT_EQ(window.getModelStep(), app.getModelStep());
    EXPECT_NE(window.getModelFootControlPosition(), nullptr);
    EXPECT_EQ(window.getModelFootControlPosition(), app.getModelFootControlPosition());
    EXPECT_NE(window.getModelFootControlKickBack(), nullptr);
    EXPECT_EQ(window.getModelFootControlKickBack(), app.getModelFootControlKickBack());
    EXPECT_EQ(window.getModelStartStop(), app.getModelStartStop());
    EXPECT_EQ(window.getModelStartStep(), app.getModelStartStep());
    EXPECT_NE(window.getModelScriptRunner(), nullptr);
    EXPECT_EQ(window.getModelScriptRunner(), app.getScriptRunner());
    EXPECT_EQ(window.getActionResetAllToFactory4(), app.getActionResetAllToFactory4());
    EXPECT_EQ(window.getActionResetAllToFactory8(), app.getActionResetAllToFactory8());
    EXPECT_NE(window.getActionResetAllToFactory4(), window.getActionResetAllToFactory8());
    const UICSrc::CUICSrcPTUserConfirmationFactory& confirmation = *app.getPTUserConfirmationFactory();
    EXPECT_NE(window.getActionPTUserOKConfirmation(), nullptr);
    EXPECT_EQ(window.getActionPTUserOKConfirmation(), confirmation.getOKAction());
    EXPECT_EQ(window.getActionPTUserCancelConfirmation(), confirmation.getCancelAction());
    EXPECT_EQ(window.getModelPTUserOKConfirmation(), confirmation.getOKModel());
    EXPECT_EQ(window.getModelPTUserCancelConfirmation(), confirmation.getCancelModel());
    EXPECT_NE(window.getModelPTUserOKConfirmation(), window.getModelPTUserCancelConfirmation());
    // The status model of a test is the factory's, made on first request.
    auto* status = window.getModelPTStatus(3);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->getTest(), 3);
    EXPECT_EQ(app.getModelPTStatusFactory()->getModel(3), status);
    EXPECT_NE(window.getModelPTStatus(4), status);
  });
}

TEST_F(ServiceWindowAdapter, EachCreatedActionIsNewUnreferencedAndCarriesItsNumber) {
  onUi([&] {
    MMU::CRcPtr<UICSrc::CUIActionSrcMode> mode(window_->createActionSrcMode(92));
    MMU::CRcPtr<UICSrc::CUIActionSrcMode> again(window_->createActionSrcMode(92));
    MMU::CRcPtr<UICSrc::CUIActionPTMode> production(window_->createActionPTMode(136));
    MMU::CRcPtr<UICSrc::CUIActionSrcCommand> stop(window_->createActionSrcCommand(2));
    EXPECT_NE(mode.get(), again.get());
    EXPECT_EQ(mode->getSubMode(), 92);
    EXPECT_EQ(production->getSubMode(), 136);
    EXPECT_EQ(stop->getCommand(), 2);
    // The holder above took the first reference.
    EXPECT_EQ(mode->getRefCount(), 1);
  });
}

}  // namespace
