// The service component's sub-application: its children in their order,
// what showing a mode resets, stops and prepares (the sewing control and
// the stitch patterns of a test), the test commands it answers, and the
// mode change it needs no preparation for. On the factory's standard
// scripts, on virtual time.
#include "ui/service/uicsrc/src_app.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/host_files.h"
#include "service_test_runtime.h"
#include "support/factory_dir.h"
#include "support/phase_recorder.h"
#include "ui/embroidery/uiceby/eby_actions.h"
#include "ui/embroidery/uiceby/eby_control_model.h"
#include "ui/service/uicsrc/foot_control_models.h"
#include "ui/service/uicsrc/klv_direction_model.h"
#include "ui/service/uicsrc/pt_status_models.h"
#include "ui/service/uicsrc/pt_user_confirmation.h"
#include "ui/service/uicsrc/script_runner.h"
#include "ui/service/uicsrc/step_models.h"
#include "ui/service/uicsrc/tta_calibration_model.h"
#include "ui/sewing/uicsew/sew_control.h"
#include "ui/sewing/uicsew/sew_control_models.h"
#include "ui/util/uicutil/action_alter_parameter.h"
#include "ui/util/uicutil/param_settings_actions.h"
#include "ui/util/uicutil/vfm_action_delegator.h"

namespace src_app_test {
namespace {

using UICSrc::CUICSrcApp;

// The component with the two phases its machine's class adds, creating
// its children as that class does.
class CServiceAppUnderTest final : public CUICSrcApp {
 public:
  bool create() override { return CUICSrcApp::create() && getContainer().create(); }
  void activate(UICI::CUIConfirmationTokenPtr token) override { getContainer().initialize(std::move(token)); }
  void deactivate(UICI::CUIConfirmationTokenPtr token) override { getContainer().deinitialize(std::move(token)); }
};

// Counts a model's notifications.
class CNotes final : public UIF::CUIFModelCB {
 public:
  void onModelChanged() override { ++count; }
  int count = 0;
};

class ServiceSubApp : public uicsrctest::ServiceRuntime {
 protected:
  void SetUp() override {
    ServiceRuntime::SetUp();
    std::string archive;
    ASSERT_FALSE(osl::readWholeFile(vyxtest::factoryDir() + "/" + UICSrc::CUICSrcScriptRunner::kArchive, archive));
    root_->write(UICSrc::CUICSrcScriptRunner::kArchive, archive);
    onUi([&] { app_ = std::make_unique<CServiceAppUnderTest>(); });
    ASSERT_TRUE(bringUp(*app_));
    up_ = true;
  }
  void TearDown() override {
    if (up_) {
      vyxtest::CPhaseRecorder down;
      app_->deinitialize(token(down));
      oxf::VirtualClock::drain();
      onUi([&] { app_->terminate(); });
    }
    onUi([&] { app_.reset(); });
    ServiceRuntime::TearDown();
  }
  // As the main application shows a mode of this sub-application.
  void show(std::int32_t runMode, std::int32_t subMode) {
    onUi([&] {
      app_->setRunMode(runMode);
      app_->setSubMode(subMode);
      app_->showMode(runMode, subMode);
    });
  }
  static void command(std::int32_t code) {
    (void)MSBI::IMsgBusMGR::instance()->getBus()->send(new MSBI::CMsgSrcCommand(code));
    oxf::VirtualClock::drain();
  }

  std::unique_ptr<CServiceAppUnderTest> app_;
  bool up_ = false;
};

TEST_F(ServiceSubApp, ItMakesItsChildrenInTheirOrderAndHandsThemOut) {
  std::vector<UICI::IUIThing*> children;
  onUi([&] {
    const CUICSrcApp& app = *app_;
    children = {app.getModelState(),
                app.getModelStep(),
                app.getModelStartStop(),
                app.getModelStartStep(),
                app.getActionParamApplyAndSave(),
                app.getActionParamClearSettings(),
                app.getModelKeyStateFactory(),
                app.getModelSYMSubMode(),
                app.getModelPTStatusFactory(),
                app.getPTUserConfirmationFactory(),
                app.getVFMActionDelegator(),
                app.getActionInvokeSYMModeFactory(),
                app.getActionAlterParameterFactory(),
                app.getActionEbyCalibrate(),
                app.getSewControl(),
                app.getModelFootControlPosition(),
                app.getModelFootControlKickBack(),
                app.getActionResetAllToFactory12(),
                app.getActionResetAllToFactory8(),
                app.getActionResetAllToFactory4(),
                app.getActionResetAllToFactory16(),
                app.getModelKLVDirection(),
                app.getModelTTACalibration()};
    EXPECT_EQ(app.getActionResetAllToFactory12()->getScopeSent(), 12);
    EXPECT_EQ(app.getActionResetAllToFactory8()->getScopeSent(), 8);
    EXPECT_EQ(app.getActionResetAllToFactory4()->getScopeSent(), 4);
    EXPECT_EQ(app.getActionResetAllToFactory16()->getScopeSent(), 16);
    EXPECT_EQ(CUICSrcApp::getHoopModel(), UICEby::CUICEbyModelHoop::getInstance());
    EXPECT_NE(CUICSrcApp::getHoopModel(), nullptr);
  });
  std::vector<UICI::IUIThing*> listed;
  onUi([&] { listed = app_->getContainer().getThings(); });
  EXPECT_EQ(listed, children);
  EXPECT_STREQ(app_->getLifeStateName(), "CUICSrcApp_started");
}

// One row a showing, each after the one before: the mode shown, the test
// command then sent on the bus (-1 none), and what follows: the test's
// state and the runner's status (reset by the showing, unless a script it
// stopped ended since), whether a standard script runs, the sewing
// control's life state, its category and how often one was chosen so far.
TEST_F(ServiceSubApp, ShowingAModeResetsStopsAndPreparesTheSewingControlAndCommandsRunTheScriptShown) {
  constexpr std::int32_t kService = 2;
  constexpr std::int32_t kProductionTest = 4;
  constexpr const char* kUp = "CUICSewControl_started";
  constexpr const char* kDown = "CUICSewControl_uninitialized";
  constexpr const char* kFailed = "Test failed!";
  const struct {
    std::int32_t runMode;
    std::int32_t subMode;
    std::int32_t command;
    std::int32_t state;
    const char* status;
    bool running;
    const char* control;
    std::int32_t category;
    int chosen;
  } rows[] = {
      {kService, 83, 0, 1, "Duration run: stop the test to end it", true, kUp, 11, 1},  // TestDurationRun
      {kService, 92, -1, 0, "", true, kUp, 10, 2},          // AdjustmentBalance: reset, the script runs on
      {kService, 1, -1, 4, kFailed, false, kDown, 0, 2},    // Idle stops it, with no patterns to sew
      {kService, 1, 0, 0, "", false, kDown, 0, 2},          // Idle has no script to start
      {kProductionTest, 92, -1, 0, "", false, kUp, 12, 3},  // up again, with its patterns
      {kService, 20, -1, 0, "", false, kDown, 0, 3},        // SaveUserSettings
      {kService, 22, -1, 0, "", false, kDown, 0, 3},        // AutomaticUpdateRestoreUserSettings
      {kService, 80, 0, 1, "Main motor: starting", true, kDown, 0, 3},  // TestMainMotor sews nothing
      {kService, 136, -1, 0, "", true, kUp, 13, 4},         // TestStitchoutButtonhole
      {kService, 136, -1, 0, "", true, kUp, 13, 4},         // chosen already: nothing again
      {kService, 0, 1, 4, kFailed, false, kDown, 0, 4},     // Default stops; a step starts nothing
      {kService, 21, 2, 0, "", false, kDown, 0, 4},         // RestoreUserSettings
      {kService, 83, -1, 0, "", false, kUp, 11, 5},         // up again, with its patterns
  };
  UICSew::CUICSewControl* control = app_->getSewControl();
  UICSrc::CUICSrcScriptRunner* runner = app_->getScriptRunner();
  CNotes chosen;
  onUi([&] { control->getModelStitchCategory()->addCallback(&chosen); });
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.runMode) + "/" + std::to_string(row.subMode));
    show(row.runMode, row.subMode);
    if (row.command >= 0) command(row.command);
    EXPECT_EQ(app_->getModelState()->getTestState(), row.state);
    EXPECT_EQ(runner->getStatus(), row.status);
    EXPECT_EQ(runner->isRunning(), row.running);
    EXPECT_STREQ(control->getLifeStateName(), row.control);
    EXPECT_EQ(control->getCategory(), row.category);
    EXPECT_EQ(chosen.count, row.chosen);
  }
  onUi([&] { control->getModelStitchCategory()->removeCallback(&chosen); });
}

TEST_F(ServiceSubApp, AModeChangeIsConfirmedAtOnceAndARunningScriptRunsOn) {
  show(2, 83);
  command(0);
  ASSERT_TRUE(app_->getScriptRunner()->isRunning());
  vyxtest::CPhaseRecorder phase;
  onUi([&] { app_->prepareModeChange(token(phase)); });
  EXPECT_EQ(phase.done, 1);
  EXPECT_TRUE(app_->getScriptRunner()->isRunning());
  EXPECT_EQ(traffic_->take(), (std::vector<std::string>{"command 0", "response 1"}));
}

}  // namespace
}  // namespace src_app_test
