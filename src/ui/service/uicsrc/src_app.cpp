#include "ui/service/uicsrc/src_app.h"

#include <array>

#include "platform/oxf/om_thread.h"
#include "scripts/srci/service_test_msgs.h"
#include "ui/service/uicsrc/foot_control_models.h"
#include "ui/service/uicsrc/pt_status_models.h"
#include "ui/service/uicsrc/pt_user_confirmation.h"
#include "ui/service/uicsrc/script_runner.h"
#include "ui/service/uicsrc/step_models.h"
#include "ui/service/uicsrc/test_mode_handler.h"
#include "ui/util/uicutil/action_alter_parameter.h"
#include "ui/util/uicutil/param_settings_actions.h"

namespace UICSrc {

namespace {
// Default, Idle and IdlePAM: showing one stops a running standard script.
constexpr std::int32_t kLastIdleSubMode = 2;
}  // namespace

CUICSrcApp::CUICSrcApp() = default;

CUICSrcApp::~CUICSrcApp() {
  if (runner_ != nullptr) runner_->release();
  testModeHandler_.reset();
}

bool CUICSrcApp::create() {
  // Made on the screen thread, where its messages and its time-out arrive.
  if (testModeHandler_ == nullptr) testModeHandler_ = std::make_unique<CTestModeHandler>(oxf::OMThread::getCurrentThread());
  const auto add = [this](auto*& member, auto* thing) {
    member = thing;
    getContainer().addThing(thing);
  };
  add(state_, new CUICSrcModelState());
  add(step_, new CUICSrcModelStep());
  add(startStop_, new CUICSrcModelStartStop());
  add(startStep_, new CUICSrcModelStartStep());
  add(applyAndSave_, new UICUtil::CUIActionParamApplyAndSave());
  add(clearSettings_, new UICUtil::CUIActionParamClearSettings(kClearedLayer));
  add(subMode_, new UICUtil::CUIModelSYMSubMode());
  add(ptStatus_, new CUICSrcModelPTStatusFactory());
  add(ptConfirmation_, new CUICSrcPTUserConfirmationFactory());
  add(alterFactory_, new UICUtil::CUIActionAlterParameterFactory());
  add(footPosition_, new CUICSrcModelFootControlPosition(&getParameters()));
  add(footKickBack_, new CUICSrcModelFootControlKickBack(&getParameters()));
  add(resetAll_, new UICUtil::CUIActionParamResetAllToFactory(kScopeAll));
  add(resetSewing_, new UICUtil::CUIActionParamResetAllToFactory(kScopeSewing));
  add(resetEmbroidery_, new UICUtil::CUIActionParamResetAllToFactory(kScopeEmbroidery));
  add(resetTensions_, new UICUtil::CUIActionParamResetAllToFactory(kScopeTensions));
  if (runner_ == nullptr) {
    runner_ = new CUICSrcScriptRunner();
    runner_->addRef();
  }
  return true;
}

void CUICSrcApp::terminateChildren() {
  // The UI ends: a standard script still running goes with it, while the
  // window thread still takes the end of its executer.
  if (runner_ != nullptr) runner_->abandonRun();
  IUISubApp::terminateChildren();
  state_ = nullptr;
  step_ = nullptr;
  startStop_ = nullptr;
  startStep_ = nullptr;
  ptStatus_ = nullptr;
  ptConfirmation_ = nullptr;
  applyAndSave_ = nullptr;
  clearSettings_ = nullptr;
  subMode_ = nullptr;
  alterFactory_ = nullptr;
  footPosition_ = nullptr;
  footKickBack_ = nullptr;
  resetAll_ = nullptr;
  resetSewing_ = nullptr;
  resetEmbroidery_ = nullptr;
  resetTensions_ = nullptr;
}

void CUICSrcApp::showMode(std::int32_t runMode, std::int32_t subMode) {
  const std::array<CUICSrcModelState*, 4> models{state_, startStop_, startStep_, step_};
  for (CUICSrcModelState* model : models) {
    if (model != nullptr) model->reset();
  }
  if (ptConfirmation_ != nullptr) ptConfirmation_->reset();
  if (runner_ != nullptr) runner_->clearStatus();
  enableMsgType(MSBI::eMsgSrcCommand, true);
  if (subMode >= 0 && subMode <= kLastIdleSubMode && runner_ != nullptr) {
    runner_->runScript(runMode, subMode, SRCI::eTestStop);
  }
  IUISubApp::showMode(runMode, subMode);
}

void CUICSrcApp::onMsgSrcCommand(MSBI::CMsgSrcCommand& msg) {
  if (runner_ != nullptr) runner_->runScript(getRunMode(), getSubMode(), msg.getCommand());
}

}  // namespace UICSrc
