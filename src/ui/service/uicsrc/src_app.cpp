#include "ui/service/uicsrc/src_app.h"

#include <array>
#include <utility>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/om_thread.h"
#include "scripts/srci/service_test_msgs.h"
#include "ui/embroidery/uiceby/eby_actions.h"
#include "ui/embroidery/uiceby/eby_control_model.h"
#include "ui/service/uicsrc/foot_control_models.h"
#include "ui/service/uicsrc/klv_direction_model.h"
#include "ui/service/uicsrc/pt_status_models.h"
#include "ui/service/uicsrc/pt_user_confirmation.h"
#include "ui/service/uicsrc/script_runner.h"
#include "ui/service/uicsrc/step_models.h"
#include "ui/service/uicsrc/test_mode_handler.h"
#include "ui/service/uicsrc/tta_calibration_model.h"
#include "ui/sewing/uicsew/sew_control.h"
#include "ui/util/uicutil/action_alter_parameter.h"
#include "ui/util/uicutil/param_settings_actions.h"
#include "ui/util/uicutil/vfm_action_delegator.h"

namespace UICSrc {

namespace {
// Default, Idle and IdlePAM: showing one stops a running standard script.
constexpr std::int32_t kLastIdleSubMode = 2;
}  // namespace

std::int32_t CUICSrcApp::testCategoryOf(std::int32_t runMode, std::int32_t subMode) noexcept {
  for (const STestCategory& row : kTestCategories) {
    if (row.subMode == subMode && (row.runMode < 0 || row.runMode == runMode)) return row.category;
  }
  return 0;
}

// Its states are named after it: "CUICSrcApp_started" and the others.
CUICSrcApp::CUICSrcApp() : IUISubApp("CUICSrcApp") {}

CUICSrcApp::~CUICSrcApp() {
  if (runner_ != nullptr) runner_->release();
  testModeHandler_.reset();
  // Destroyed before its terminate was handled: the things go first, the
  // delegator and the control among them, then those two.
  getContainer().terminate();
  delete delegator_;
  // A start pending on its initialization finds no control any more.
  delete std::exchange(sewControl_, nullptr);
}

UICEby::CUICEbyModelHoop* CUICSrcApp::getHoopModel() { return UICEby::CUICEbyModelHoop::getInstance(); }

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
  add(keyStates_, new UICUtil::CUIModelKeyState::CUIModelKeyStateFactory());
  add(subMode_, new UICUtil::CUIModelSYMSubMode());
  add(ptStatus_, new CUICSrcModelPTStatusFactory());
  add(ptConfirmation_, new CUICSrcPTUserConfirmationFactory());
  add(delegator_, new UICUtil::CUIVFMActionDelegator());
  add(modeFactory_, new UICUtil::CUIActionInvokeSYMModeFactory());
  add(alterFactory_, new UICUtil::CUIActionAlterParameterFactory());
  add(ebyCalibrate_, new UICEby::CUIActionEbyCalibrate());
  add(sewControl_, new UICSew::CUICSewControl());
  add(footPosition_, new CUICSrcModelFootControlPosition(&getParameters()));
  add(footKickBack_, new CUICSrcModelFootControlKickBack(&getParameters()));
  add(resetAll_, new UICUtil::CUIActionParamResetAllToFactory(kScopeAll));
  add(resetSewing_, new UICUtil::CUIActionParamResetAllToFactory(kScopeSewing));
  add(resetEmbroidery_, new UICUtil::CUIActionParamResetAllToFactory(kScopeEmbroidery));
  add(resetTensions_, new UICUtil::CUIActionParamResetAllToFactory(kScopeTensions));
  add(klvDirection_, new CUICSrcModelKLVDirection(&getParameters()));
  add(ttaCalibration_, new CUICSrcModelTTACalibration());
  if (runner_ == nullptr) {
    runner_ = new CUICSrcScriptRunner();
    runner_->addRef();
  }
  return true;
}

// The delegator and the sewing control are deleted by the destructor.
void CUICSrcApp::terminateChildren() {
  // The UI ends: a standard script still running goes with it, while the
  // window thread still takes the end of its executer.
  if (runner_ != nullptr) runner_->abandonRun();
  IUISubApp::terminateChildren();
  state_ = nullptr;
  step_ = nullptr;
  startStop_ = nullptr;
  startStep_ = nullptr;
  applyAndSave_ = nullptr;
  clearSettings_ = nullptr;
  keyStates_ = nullptr;
  subMode_ = nullptr;
  ptStatus_ = nullptr;
  ptConfirmation_ = nullptr;
  modeFactory_ = nullptr;
  alterFactory_ = nullptr;
  ebyCalibrate_ = nullptr;
  footPosition_ = nullptr;
  footKickBack_ = nullptr;
  resetAll_ = nullptr;
  resetSewing_ = nullptr;
  resetEmbroidery_ = nullptr;
  resetTensions_ = nullptr;
  klvDirection_ = nullptr;
  ttaCalibration_ = nullptr;
}

void CUICSrcApp::prepareModeChange(UICI::CUIConfirmationTokenPtr token) { token = {}; }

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
  prepareSewControl(runMode, subMode);
  IUISubApp::showMode(runMode, subMode);
}

void CUICSrcApp::prepareSewControl(std::int32_t runMode, std::int32_t subMode) {
  if (sewControl_ == nullptr) return;
  // Down wherever no test sews patterns of its own: an active pattern
  // control would follow the sewing controller and could touch the user's
  // combination. A control already up or down drops the request, which
  // still confirms.
  if (testCategoryOf(runMode, subMode) == 0) {
    sewControl_->deinitialize({});
    return;
  }
  sewControl_->initialize(UICI::CUIConfirmationTokenPtr(
      new UICI::CUIConfirmationToken(UICI::CUIConfirmationTokenPtr(), &startSewControl_)));
  sewControl_->start();
  chooseTestPatterns(runMode, subMode);
}

void CUICSrcApp::chooseTestPatterns(std::int32_t runMode, std::int32_t subMode) {
  const std::int32_t category = testCategoryOf(runMode, subMode);
  if (category == 0 || sewControl_->getCategory() == category) return;
  PARI::TParameterConstPtr first(new PARI::CParameter(PARI::VYX_CATALOG_NODE_INDEX, new PARI::CVariant(std::int32_t{1})));
  (void)sewControl_->selectCategory(category, first, true);
}

void CUICSrcApp::CStartSewControl::onUIConfirmDone() {
  if (owner_.sewControl_ == nullptr || testCategoryOf(owner_.getRunMode(), owner_.getSubMode()) == 0) return;
  owner_.sewControl_->start();
  owner_.chooseTestPatterns(owner_.getRunMode(), owner_.getSubMode());
}

void CUICSrcApp::onMsgSrcCommand(MSBI::CMsgSrcCommand& msg) {
  if (runner_ != nullptr) runner_->runScript(getRunMode(), getSubMode(), msg.getCommand());
}

}  // namespace UICSrc
