// The service component's sub-application, as far as it is built: it holds
// the sub-mode model of the service pages (`CUIModelSYMSubMode`), which the
// machine's service sub-application sets as it shows a mode, and the
// parameter actions of the pages: apply and save, the clearing of the
// unsaved changes (the TEMP layer), the parameter-altering action factory
// and the resets to the factory values of the scopes 12 (sewing and
// embroidery), 8 (sewing), 4 (embroidery) and 16 (the thread tensions).
//
// Service tests: it holds the four step models, the production-test status
// models and the operator's OK and Cancel (children, taken through the life
// cycle with it), and the runner of the standard scripts (one reference).
// A bus message `CMsgSrcCommand` runs, steps or stops the standard script
// of the sub mode shown (`runScript` with the sub-application's run mode
// and sub mode). Showing a mode resets the step models and the OK and
// Cancel models, clears the runner's status, and for the sub modes 0, 1
// and 2 (Default, Idle, IdlePAM) asks a running script to stop. The
// derived class calls `showMode` last, after building its window.
//
// It owns the test-mode handler (`CTestModeHandler`, test_mode_handler.h),
// made by `create`, which brings the machine back to Service::Idle 150 ms
// after a confirmed test step that nobody follows with a mode request.
// The service functions, dealer data and calibrations come with the
// component.
//
// Threads: the UI window thread only; `create` runs there, since the
// runner's and the handler's receivers deliver on the thread that makes
// them.
#pragma once

#include <cstdint>
#include <memory>

#include "core/msbi/msg_types.h"
#include "ui/framework/uici/ui_main_app.h"
#include "ui/util/uicutil/sym_mode_actions.h"

namespace UICUtil {
class CUIActionAlterParameterFactory;
class CUIActionParamApplyAndSave;
class CUIActionParamClearSettings;
class CUIActionParamResetAllToFactory;
}  // namespace UICUtil

namespace UICSrc {

class CUICSrcModelFootControlKickBack;
class CUICSrcModelFootControlPosition;
class CUICSrcModelPTStatusFactory;
class CUICSrcModelStartStep;
class CUICSrcModelStartStop;
class CUICSrcModelState;
class CUICSrcModelStep;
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

  CUICSrcApp();
  // Gives back the reference on the runner (a script still running keeps
  // the runner until its end) and deletes the test-mode handler.
  ~CUICSrcApp() override;

  // Creates the test-mode handler on the calling thread, the models and
  // actions, each a child, and the script runner; true.
  bool create() override;
  // The children go, and with them what the getters answer (the runner
  // stays until the destructor); a standard script still running is ended
  // without an outcome.
  void terminateChildren() override;
  const char* getHandlerName() const override { return "UISubAppService"; }
  // The service tests' part of showing a mode (see the header comment).
  void showMode(std::int32_t runMode, std::int32_t subMode) override;
  // Runs, steps or stops the standard script of the mode shown.
  void onMsgSrcCommand(MSBI::CMsgSrcCommand& msg) override;

  // Each null before `create` and after the children's end.
  CUICSrcModelState* getModelState() const noexcept { return state_; }
  CUICSrcModelStep* getModelStep() const noexcept { return step_; }
  CUICSrcModelStartStop* getModelStartStop() const noexcept { return startStop_; }
  CUICSrcModelStartStep* getModelStartStep() const noexcept { return startStep_; }
  CUICSrcModelPTStatusFactory* getModelPTStatusFactory() const noexcept { return ptStatus_; }
  CUICSrcPTUserConfirmationFactory* getPTUserConfirmationFactory() const noexcept { return ptConfirmation_; }
  // Null before `create`.
  CUICSrcScriptRunner* getScriptRunner() const noexcept { return runner_; }
  // Null before `create`; lives until the destructor.
  CTestModeHandler* getTestModeHandler() const noexcept { return testModeHandler_.get(); }

  // Each null before `create`.
  UICUtil::CUIModelSYMSubMode* getModelSYMSubMode() const noexcept { return subMode_; }
  UICUtil::CUIActionParamApplyAndSave* getActionParamApplyAndSave() const noexcept { return applyAndSave_; }
  UICUtil::CUIActionParamClearSettings* getActionParamClearSettings() const noexcept { return clearSettings_; }
  UICUtil::CUIActionAlterParameterFactory* getActionAlterParameterFactory() const noexcept { return alterFactory_; }
  CUICSrcModelFootControlPosition* getModelFootControlPosition() const noexcept { return footPosition_; }
  CUICSrcModelFootControlKickBack* getModelFootControlKickBack() const noexcept { return footKickBack_; }
  UICUtil::CUIActionParamResetAllToFactory* getActionResetAllToFactory12() const noexcept { return resetAll_; }
  UICUtil::CUIActionParamResetAllToFactory* getActionResetAllToFactory8() const noexcept { return resetSewing_; }
  UICUtil::CUIActionParamResetAllToFactory* getActionResetAllToFactory4() const noexcept { return resetEmbroidery_; }
  UICUtil::CUIActionParamResetAllToFactory* getActionResetAllToFactory16() const noexcept { return resetTensions_; }

 private:
  std::unique_ptr<CTestModeHandler> testModeHandler_;
  CUICSrcModelState* state_ = nullptr;
  CUICSrcModelStep* step_ = nullptr;
  CUICSrcModelStartStop* startStop_ = nullptr;
  CUICSrcModelStartStep* startStep_ = nullptr;
  CUICSrcModelPTStatusFactory* ptStatus_ = nullptr;
  CUICSrcPTUserConfirmationFactory* ptConfirmation_ = nullptr;
  CUICSrcScriptRunner* runner_ = nullptr;
  UICUtil::CUIActionParamApplyAndSave* applyAndSave_ = nullptr;
  UICUtil::CUIActionParamClearSettings* clearSettings_ = nullptr;
  UICUtil::CUIModelSYMSubMode* subMode_ = nullptr;
  UICUtil::CUIActionAlterParameterFactory* alterFactory_ = nullptr;
  CUICSrcModelFootControlPosition* footPosition_ = nullptr;
  CUICSrcModelFootControlKickBack* footKickBack_ = nullptr;
  UICUtil::CUIActionParamResetAllToFactory* resetAll_ = nullptr;
  UICUtil::CUIActionParamResetAllToFactory* resetSewing_ = nullptr;
  UICUtil::CUIActionParamResetAllToFactory* resetEmbroidery_ = nullptr;
  UICUtil::CUIActionParamResetAllToFactory* resetTensions_ = nullptr;
};

}  // namespace UICSrc
