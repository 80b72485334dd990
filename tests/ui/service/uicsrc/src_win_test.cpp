#include "ui/service/uicsrc/src_win.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "core/mmu/rc_ptr.h"
#include "platform/os/host_files.h"
#include "service_test_runtime.h"
#include "support/factory_dir.h"
#include "ui/embroidery/uiceby/eby_actions.h"
#include "ui/embroidery/uiceby/eby_control_model.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uici/ui_parameters.h"
#include "ui/service/uicsrc/foot_control_models.h"
#include "ui/service/uicsrc/klv_direction_model.h"
#include "ui/service/uicsrc/tta_calibration_model.h"
#include "ui/sewing/uicsew/sew_control.h"
#include "ui/util/uicutil/file_container_model.h"
#include "ui/util/uicutil/observables_models.h"
#include "ui/util/uicutil/small_models.h"
#include "ui/util/uicutil/vfm_action_delegator.h"
#include "ui/service/uicsrc/foot_control_models.h"
#include "ui/service/uicsrc/pt_status_models.h"
#include "ui/service/uicsrc/pt_user_confirmation.h"
#include "ui/service/uicsrc/script_runner.h"
#include "ui/service/uicsrc/service_actions.h"
#include "ui/service/uicsrc/src_app.h"
#include "ui/service/uicsrc/step_models.h"

namespace src_win_test {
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
    EXPECT_EQ(window_->getModelKLVDirection(), nullptr);
    EXPECT_EQ(window_->getModelSewCatalog(), nullptr);
    EXPECT_EQ(window_->createModelKeyStateForFunction(13), nullptr);
    EXPECT_NE(window_->getHoopModel(), nullptr) << "the process's, with or without a component";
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
    // The test pages' models and the component's factories.
    const struct {
      const void* handedOut;
      const void* held;
    } shared[] = {
        {window.getModelFootControlPosition(), static_cast<UIF::CUIFValueModel*>(app.getModelFootControlPosition())},
        {window.getModelFootControlKickBack(),
         static_cast<UIF::CUIFPresentationModel*>(app.getModelFootControlKickBack())},
        {window.getModelKLVDirection(), static_cast<UIF::CUIFPresentationModel*>(app.getModelKLVDirection())},
        {window.getModelTTACalibration(), static_cast<UIF::CUIFValueModel*>(app.getModelTTACalibration())},
        {window.getVFMActionDelegator(), app.getVFMActionDelegator()},
        {window.getActionInvokeSYMModeFactory(), app.getActionInvokeSYMModeFactory()},
        {window.getActionEbyCalibrate(), app.getActionEbyCalibrate()},
        {window.getModelSewCatalog(), app.getSewControl()->getStitchCatalog()},
        {window.getHoopModel(), UICEby::CUICEbyModelHoop::getInstance()},
    };
    for (const auto& pair : shared) {
      EXPECT_NE(pair.handedOut, nullptr);
      EXPECT_EQ(pair.handedOut, pair.held);
    }
  });
}

TEST_F(ServiceWindowAdapter, TheServiceScriptListIsKeptAndEachFileContainerIsNew) {
  std::string archive;
  ASSERT_FALSE(osl::readWholeFile(vyxtest::factoryDir() + "/" + CTestServiceWindow::kServiceScripts, archive));
  root_->write(CTestServiceWindow::kServiceScripts, archive);
  onUi([&] {
    UICUtil::CUIModelFileContainer* scripts = window_->getModelServiceScripts();
    ASSERT_NE(scripts, nullptr);
    EXPECT_EQ(window_->getModelServiceScripts(), scripts);
    EXPECT_EQ(scripts->getRefCount(), 1) << "the adapter's one";
    // The factory's two scripts, by the names the archive lists.
    ASSERT_EQ(scripts->getFileCount(), 2u);
    EXPECT_EQ(static_cast<UICUtil::CUIModelFileContainer::CFile*>(scripts->getModelForValue(0))->getDisplayName(),
              "footcontroltest.xml");
    EXPECT_EQ(static_cast<UICUtil::CUIModelFileContainer::CFile*>(scripts->getModelForValue(1))->getDisplayName(),
              "klvsensortest.xml");
    MMU::CRcPtr<UICUtil::CUIModelFileContainer> first(window_->createModelFileContainer(CTestServiceWindow::kServiceScripts));
    MMU::CRcPtr<UICUtil::CUIModelFileContainer> second(window_->createModelFileContainer(CTestServiceWindow::kServiceScripts));
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(first.get(), scripts);
    EXPECT_EQ(first->getRefCount(), 1) << "the holder's one: made unreferenced";
    EXPECT_EQ(first->getFilter(), "*.xml");
    EXPECT_TRUE(first->isRefreshPending()) << "its members are read again at its first use";
    EXPECT_EQ(first->getFileCount(), 2u);
  });
}

TEST_F(ServiceWindowAdapter, AParameterModelIsTheOneTheComponentsModelsUse) {
  create();
  onUi([&] {
    UICI::CUIParameters& parameters = app_->getParameters();
    const std::size_t models = parameters.getModelCount();
    UICI::CUIParamAdapter* direction = window_->getParameter(UICSrc::CUICSrcModelKLVDirection::kDirectionId);
    ASSERT_NE(direction, nullptr);
    EXPECT_EQ(direction, parameters.getParam(UICSrc::CUICSrcModelKLVDirection::kDirectionId));
    EXPECT_EQ(parameters.getModelCount(), models) << "the direction model's, made by its create";
    const MMU::CRcPtr<UICI::CUIParamAdapter> windowsOwn(
        window_->getUIParameters().getParam(UICSrc::CUICSrcModelKLVDirection::kDirectionId));
    EXPECT_NE(direction, windowsOwn.get()) << "not the window's own";
    CTestServiceWindow alone(nullptr);
    EXPECT_EQ(alone.getParameter(UICSrc::CUICSrcModelKLVDirection::kDirectionId), nullptr);
  });
}

TEST_F(ServiceWindowAdapter, KeyStateAndObservableModelsAreNewEachTime) {
  create();
  onUi([&] {
    MMU::CRcPtr<UICUtil::CUIModelKeyState> unmapped(window_->createModelKeyStateForFunction(999));
    ASSERT_FALSE(unmapped.isNull()) << "a function no key gives still has a model";
    EXPECT_FALSE(unmapped->isEnabled()) << "that follows no key";
    MMU::CRcPtr<UICUtil::CUIModelKeyState> key(window_->createModelKeyStateForKeyCode(0x1234));
    EXPECT_EQ(key->getKeyCode(), 0x1234);
    EXPECT_TRUE(key->isEnabled());
    EXPECT_EQ(key->getRefCount(), 1);
    MMU::CRcPtr<UICUtil::CUIModelObservables> observables(window_->createModelObservables());
    MMU::CRcPtr<UICUtil::CUIModelObservables> again(window_->createModelObservables());
    EXPECT_NE(observables.get(), again.get());
    EXPECT_EQ(observables->getRefCount(), 1);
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
}  // namespace src_win_test
