// The service component's sub-application: it holds the models and actions
// of the service pages, each a child taken through the life cycle with it,
// made in this order: the four step models of the service tests (state,
// step, start-stop, start-step), apply and save, the clearing of the unsaved
// changes (the TEMP layer), the key-state model factory, the sub-mode model
// (which the machine's service sub-application sets as it shows a mode),
// the production-test status models and the operator's OK and Cancel, the
// key-function delegator, the run-mode action factory, the
// parameter-altering action factory, the embroidery module's calibration,
// a sewing control of its own (for the stitch patterns of the sewing tests),
// the foot-control test's position and kick-back, the resets to the factory
// values of the scopes 12 (sewing and embroidery), 8 (sewing), 4
// (embroidery) and 16 (the thread tensions), the stitch-regulator sensor's
// direction and the thread-tension chart; then the runner of the standard
// scripts (one reference). The pages' hoop model is the embroidery
// component's one (`getHoopModel`).
//
// A bus message `CMsgSrcCommand` runs, steps or stops the standard script
// of the sub mode shown (`runScript` with the sub-application's run mode
// and sub mode). Showing a mode resets the step models and the OK and
// Cancel models, clears the runner's status, asks a running script to stop
// in the sub modes 0, 1 and 2 (Default, Idle, IdlePAM), and takes the
// sewing control up for the three tests that sew stitch patterns of their
// own, choosing their patterns unless the control shows them already: 83
// (duration run) category 11, 92 (feed-dog balance) category 10 in Service
// and 12 in ProductionTest, 136 (buttonhole stitch-out) category 13. In
// every other sub mode (among them 20 to 22, which save and restore the
// user's settings) the control is down, so that it neither follows the
// sewing controller nor touches the user's combination. A control taken up
// again is started and given its patterns once its initialization is done
// (a start or a choice while it initializes would go nowhere). The derived
// class calls `showMode` last, after building its window. A mode change
// needs no preparation: `prepareModeChange` confirms at once, a running
// script runs on.
//
// It owns the test-mode handler (`CTestModeHandler`, test_mode_handler.h),
// made by `create`, which brings the machine back to Service::Idle 150 ms
// after a confirmed test step that nobody follows with a mode request.
//
// Threads: the UI window thread only; `create` runs there, since the
// runner's, the handler's and the models' receivers deliver on the thread
// that makes them.
#pragma once

#include <cstdint>
#include <memory>

#include "core/msbi/msg_types.h"
#include "ui/framework/uici/ui_main_app.h"
#include "ui/util/uicutil/small_models.h"
#include "ui/util/uicutil/sym_mode_actions.h"

namespace UICEby {
class CUIActionEbyCalibrate;
class CUICEbyModelHoop;
}  // namespace UICEby

namespace UICSew {
class CUICSewControl;
}  // namespace UICSew

namespace UICUtil {
class CUIActionAlterParameterFactory;
class CUIActionParamApplyAndSave;
class CUIActionParamClearSettings;
class CUIActionParamResetAllToFactory;
class CUIVFMActionDelegator;
}  // namespace UICUtil

namespace UICSrc {

class CUICSrcModelFootControlKickBack;
class CUICSrcModelFootControlPosition;
class CUICSrcModelKLVDirection;
class CUICSrcModelPTStatusFactory;
class CUICSrcModelStartStep;
class CUICSrcModelStartStop;
class CUICSrcModelState;
class CUICSrcModelStep;
class CUICSrcModelTTACalibration;
class CUICSrcPTUserConfirmationFactory;
class CUICSrcScriptRunner;

class CUICSrcApp : public UICI::IUISubApp {
 public:
  class CTestModeHandler;

  // The layer the clearing action empties: the unsaved changes.
  static constexpr std::int32_t kClearedLayer = 2;
  // The scopes of the resets.
  static constexpr std::int32_t kScopeAll = 12;
  static constexpr std::int32_t kScopeSewing = 8;
  static constexpr std::int32_t kScopeEmbroidery = 4;
  static constexpr std::int32_t kScopeTensions = 16;

  // A sub mode whose test sews stitch patterns of their own, in a run mode
  // (-1 any), and their category.
  struct STestCategory {
    std::int32_t subMode;
    std::int32_t runMode;
    std::int32_t category;
  };
  // The first row that fits wins.
  static constexpr STestCategory kTestCategories[] = {
      {83, -1, 11},  // TestDurationRun: "SrcDurationRunStitches"
      {92, 2, 10},   // AdjustmentBalance in Service: "SrcFeedDogBalanceStitches"
      {92, -1, 12},  // AdjustmentBalance elsewhere: "PTFeedDogBalanceStitches"
      {136, -1, 13}, // TestStitchoutButtonhole: "PTButtonhole"
  };
  // The category the sub mode's test needs in the run mode, 0 for none
  // (the sewing control is down then).
  static std::int32_t testCategoryOf(std::int32_t runMode, std::int32_t subMode) noexcept;

  CUICSrcApp();
  // Gives back the reference on the runner (a script still running keeps
  // the runner until its end), deletes the test-mode handler, and then the
  // delegator and the sewing control, whose terminate does not.
  ~CUICSrcApp() override;

  // Creates the test-mode handler on the calling thread, the models and
  // actions, each a child, and the script runner; true.
  bool create() override;
  // The children go, and with them what the getters answer (the runner
  // stays until the destructor); a standard script still running is ended
  // without an outcome.
  void terminateChildren() override;
  const char* getHandlerName() const override { return "UISubAppService"; }
  // Nothing to prepare: the token is let go, which confirms the phase.
  void prepareModeChange(UICI::CUIConfirmationTokenPtr token) override;
  // The service tests' part of showing a mode (see the header comment).
  void showMode(std::int32_t runMode, std::int32_t subMode) override;
  // Runs, steps or stops the standard script of the mode shown.
  void onMsgSrcCommand(MSBI::CMsgSrcCommand& msg) override;

  // Each null before `create` and after the children's end.
  CUICSrcModelState* getModelState() const noexcept { return state_; }
  CUICSrcModelStep* getModelStep() const noexcept { return step_; }
  CUICSrcModelStartStop* getModelStartStop() const noexcept { return startStop_; }
  CUICSrcModelStartStep* getModelStartStep() const noexcept { return startStep_; }
  UICUtil::CUIActionParamApplyAndSave* getActionParamApplyAndSave() const noexcept { return applyAndSave_; }
  UICUtil::CUIActionParamClearSettings* getActionParamClearSettings() const noexcept { return clearSettings_; }
  UICUtil::CUIModelKeyState::CUIModelKeyStateFactory* getModelKeyStateFactory() const noexcept { return keyStates_; }
  UICUtil::CUIModelSYMSubMode* getModelSYMSubMode() const noexcept { return subMode_; }
  CUICSrcModelPTStatusFactory* getModelPTStatusFactory() const noexcept { return ptStatus_; }
  CUICSrcPTUserConfirmationFactory* getPTUserConfirmationFactory() const noexcept { return ptConfirmation_; }
  UICUtil::CUIActionInvokeSYMModeFactory* getActionInvokeSYMModeFactory() const noexcept { return modeFactory_; }
  UICUtil::CUIActionAlterParameterFactory* getActionAlterParameterFactory() const noexcept { return alterFactory_; }
  UICEby::CUIActionEbyCalibrate* getActionEbyCalibrate() const noexcept { return ebyCalibrate_; }
  CUICSrcModelFootControlPosition* getModelFootControlPosition() const noexcept { return footPosition_; }
  CUICSrcModelFootControlKickBack* getModelFootControlKickBack() const noexcept { return footKickBack_; }
  UICUtil::CUIActionParamResetAllToFactory* getActionResetAllToFactory12() const noexcept { return resetAll_; }
  UICUtil::CUIActionParamResetAllToFactory* getActionResetAllToFactory8() const noexcept { return resetSewing_; }
  UICUtil::CUIActionParamResetAllToFactory* getActionResetAllToFactory4() const noexcept { return resetEmbroidery_; }
  UICUtil::CUIActionParamResetAllToFactory* getActionResetAllToFactory16() const noexcept { return resetTensions_; }
  CUICSrcModelKLVDirection* getModelKLVDirection() const noexcept { return klvDirection_; }
  CUICSrcModelTTACalibration* getModelTTACalibration() const noexcept { return ttaCalibration_; }
  // Null before `create`; they live until the destructor (ended with the
  // children).
  UICUtil::CUIVFMActionDelegator* getVFMActionDelegator() const noexcept { return delegator_; }
  UICSew::CUICSewControl* getSewControl() const noexcept { return sewControl_; }
  // Null before `create`.
  CUICSrcScriptRunner* getScriptRunner() const noexcept { return runner_; }
  // Null before `create`; lives until the destructor.
  CTestModeHandler* getTestModeHandler() const noexcept { return testModeHandler_.get(); }
  // The embroidery component's hoop model, the one of the process.
  static UICEby::CUICEbyModelHoop* getHoopModel();

 private:
  // Starts the sewing control once a showing's initialization of it is
  // done and chooses the patterns of the mode shown then.
  class CStartSewControl final : public UICI::IUIConfirmationCB {
   public:
    explicit CStartSewControl(CUICSrcApp& owner) : owner_(owner) {}
    void onUIConfirmDone() override;
    void onUIConfirmFailed() override {}

   private:
    CUICSrcApp& owner_;
  };

  // Takes the sewing control up or down for the sub mode and chooses the
  // patterns of its test.
  void prepareSewControl(std::int32_t runMode, std::int32_t subMode);
  void chooseTestPatterns(std::int32_t runMode, std::int32_t subMode);

  std::unique_ptr<CTestModeHandler> testModeHandler_;
  CUICSrcModelState* state_ = nullptr;
  CUICSrcModelStep* step_ = nullptr;
  CUICSrcModelStartStop* startStop_ = nullptr;
  CUICSrcModelStartStep* startStep_ = nullptr;
  UICUtil::CUIActionParamApplyAndSave* applyAndSave_ = nullptr;
  UICUtil::CUIActionParamClearSettings* clearSettings_ = nullptr;
  UICUtil::CUIModelKeyState::CUIModelKeyStateFactory* keyStates_ = nullptr;
  UICUtil::CUIModelSYMSubMode* subMode_ = nullptr;
  CUICSrcModelPTStatusFactory* ptStatus_ = nullptr;
  CUICSrcPTUserConfirmationFactory* ptConfirmation_ = nullptr;
  UICUtil::CUIVFMActionDelegator* delegator_ = nullptr;
  UICUtil::CUIActionInvokeSYMModeFactory* modeFactory_ = nullptr;
  UICUtil::CUIActionAlterParameterFactory* alterFactory_ = nullptr;
  UICEby::CUIActionEbyCalibrate* ebyCalibrate_ = nullptr;
  UICSew::CUICSewControl* sewControl_ = nullptr;
  CUICSrcModelFootControlPosition* footPosition_ = nullptr;
  CUICSrcModelFootControlKickBack* footKickBack_ = nullptr;
  UICUtil::CUIActionParamResetAllToFactory* resetAll_ = nullptr;
  UICUtil::CUIActionParamResetAllToFactory* resetSewing_ = nullptr;
  UICUtil::CUIActionParamResetAllToFactory* resetEmbroidery_ = nullptr;
  UICUtil::CUIActionParamResetAllToFactory* resetTensions_ = nullptr;
  CUICSrcModelKLVDirection* klvDirection_ = nullptr;
  CUICSrcModelTTACalibration* ttaCalibration_ = nullptr;
  CUICSrcScriptRunner* runner_ = nullptr;
  CStartSewControl startSewControl_{*this};
};

}  // namespace UICSrc
