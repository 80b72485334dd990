/*
 * Hands the service window the objects it binds to, nearly all of them fetched anew from the
 * sub-application on each call. The simple getters pass a member-function pointer to
 * `UICI::fromSubApp`, so one rule covers the missing sub-application, and an object not made yet
 * comes back as null. Two objects are held here instead: the trace log and, from its first
 * request, the list of service scripts. The `create...` methods keep nothing and pass each new
 * object to the caller. Since the sub-application's children can end before the window does,
 * callers should test a pointer each time and not store it.
 */
#include "ui/service/uicsrc/src_win.h"

#include "ui/embroidery/uiceby/eby_actions.h"
#include "ui/embroidery/uiceby/eby_control_model.h"
#include "ui/framework/uici/ui_parameters.h"
#include "ui/service/uicsrc/foot_control_models.h"
#include "ui/service/uicsrc/klv_direction_model.h"
#include "ui/service/uicsrc/pt_user_confirmation.h"
#include "ui/service/uicsrc/script_runner.h"
#include "ui/service/uicsrc/service_actions.h"
#include "ui/service/uicsrc/src_app.h"
#include "ui/service/uicsrc/step_models.h"
#include "ui/service/uicsrc/tta_calibration_model.h"
#include "ui/sewing/uicsew/sew_control.h"
#include "ui/util/uicutil/file_container_model.h"
#include "ui/util/uicutil/observables_models.h"
#include "ui/util/uicutil/small_models.h"
#include "ui/util/uicutil/trace_log.h"
#include "ui/util/uicutil/vfm_action_delegator.h"

namespace UICSrc {

// The log's create holds it; its terminate lets it go.
CUICSrcWinService::CUICSrcWinService(CUICSrcApp* subApp) : subApp_(subApp), traceLog_(new UICUtil::CUITraceLog) {
  (void)traceLog_->create();
}

// Runs after the derived window's own destructor, so code in that destructor can still use the log
// and the script list.
CUICSrcWinService::~CUICSrcWinService() {
  traceLog_->terminate();
  // Gives back the single reference taken in `getModelServiceScripts`; the pointer is still null
  // if the list was never asked for. A widget holding its own reference keeps the list alive
  // beyond this.
  if (serviceScripts_ != nullptr) serviceScripts_->release();
}

// Tests the pointer itself because the lookup goes through the parameter collection with an id,
// which a plain getter pointer cannot express.
UICI::CUIParamAdapter* CUICSrcWinService::getParameter(std::int32_t id) {
  return subApp_ != nullptr ? subApp_->getParameters().getParam(id) : nullptr;
}

UICUtil::CUIModelSYMSubMode* CUICSrcWinService::getModelSYMSubMode() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICSrcApp::getModelSYMSubMode);
}

UICUtil::CUIActionParamApplyAndSave* CUICSrcWinService::getActionParamApplyAndSave() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICSrcApp::getActionParamApplyAndSave);
}

UICUtil::CUIActionParamClearSettings* CUICSrcWinService::getActionParamClearSettings() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICSrcApp::getActionParamClearSettings);
}

UICUtil::CUIActionParamResetAllToFactory* CUICSrcWinService::getActionResetTensionToFactory() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICSrcApp::getActionResetAllToFactory16);
}

// Scope 12 is the sum of 8 (sewing) and 4 (embroidery), which have getters of their own below; the
// tensions, scope 16, are reached only through `getActionResetTensionToFactory`.
UICUtil::CUIActionParamResetAllToFactory* CUICSrcWinService::getActionResetAllToFactory() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICSrcApp::getActionResetAllToFactory12);
}

UICUtil::CUIActionAlterParameterFactory* CUICSrcWinService::getActionAlterParameterFactory() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICSrcApp::getActionAlterParameterFactory);
}

UICUtil::CUIActionParamResetAllToFactory* CUICSrcWinService::getActionResetAllToFactory4() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICSrcApp::getActionResetAllToFactory4);
}

UICUtil::CUIActionParamResetAllToFactory* CUICSrcWinService::getActionResetAllToFactory8() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICSrcApp::getActionResetAllToFactory8);
}

CUICSrcModelState* CUICSrcWinService::getModelState() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICSrcApp::getModelState);
}

CUICSrcModelStep* CUICSrcWinService::getModelStep() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICSrcApp::getModelStep);
}

CUICSrcModelStartStop* CUICSrcWinService::getModelStartStop() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICSrcApp::getModelStartStop);
}

CUICSrcModelStartStep* CUICSrcWinService::getModelStartStep() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICSrcApp::getModelStartStep);
}

// The runner outlasts the sub-application's children, so a non-null answer here does not mean that
// the step models still exist.
CUICSrcScriptRunner* CUICSrcWinService::getModelScriptRunner() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICSrcApp::getScriptRunner);
}

// Takes two steps, since the models belong to a factory: the factory is null before the
// sub-application's `create` and after its children's end, and must be tested before it is asked
// for the test's model.
CUICSrcModelPTStatusFactory::CUICSrcModelPTStatus* CUICSrcWinService::getModelPTStatus(std::int32_t test) const {
  CUICSrcModelPTStatusFactory* const factory = UICI::fromSubApp(subApp_, &CUICSrcApp::getModelPTStatusFactory);
  return factory != nullptr ? factory->getModel(test) : nullptr;
}

namespace {
// Shared by the four OK and Cancel getters below. `TResult` is deduced from the getter passed in,
// so actions and models use the same code; it has to be a pointer type because a missing factory
// yields null.
template <class TResult>
TResult fromConfirmation(const CUICSrcApp* subApp, TResult (CUICSrcPTUserConfirmationFactory::*getter)() const) {
  CUICSrcPTUserConfirmationFactory* const factory =
      UICI::fromSubApp(subApp, &CUICSrcApp::getPTUserConfirmationFactory);
  // The parentheses around `factory->*getter` are required, as a call binds tighter than `->*`.
  return factory != nullptr ? (factory->*getter)() : nullptr;
}
}  // namespace

UIF::IUIFActionCB* CUICSrcWinService::getActionPTUserOKConfirmation() const noexcept {
  return fromConfirmation(subApp_, &CUICSrcPTUserConfirmationFactory::getOKAction);
}

UIF::IUIFActionCB* CUICSrcWinService::getActionPTUserCancelConfirmation() const noexcept {
  return fromConfirmation(subApp_, &CUICSrcPTUserConfirmationFactory::getCancelAction);
}

UIF::CUIFPresentationModel* CUICSrcWinService::getModelPTUserOKConfirmation() const noexcept {
  return fromConfirmation(subApp_, &CUICSrcPTUserConfirmationFactory::getOKModel);
}

UIF::CUIFPresentationModel* CUICSrcWinService::getModelPTUserCancelConfirmation() const noexcept {
  return fromConfirmation(subApp_, &CUICSrcPTUserConfirmationFactory::getCancelModel);
}

// Returning the model as its `UIF` base needs the complete class, so its header must stay
// included; a forward declaration would not allow the conversion. The same holds for the
// kick-back, direction and tension getters.
UIF::CUIFValueModel* CUICSrcWinService::getModelFootControlPosition() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICSrcApp::getModelFootControlPosition);
}

UIF::CUIFPresentationModel* CUICSrcWinService::getModelFootControlKickBack() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICSrcApp::getModelFootControlKickBack);
}

UIF::CUIFPresentationModel* CUICSrcWinService::getModelKLVDirection() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICSrcApp::getModelKLVDirection);
}

UIF::CUIFValueModel* CUICSrcWinService::getModelTTACalibration() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICSrcApp::getModelTTACalibration);
}

// The delegator is deleted only with the sub-application, so after the children's end this still
// returns a pointer, though to an object already ended.
UICUtil::CUIVFMActionDelegator* CUICSrcWinService::getVFMActionDelegator() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICSrcApp::getVFMActionDelegator);
}

UICUtil::CUIActionInvokeSYMModeFactory* CUICSrcWinService::getActionInvokeSYMModeFactory() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICSrcApp::getActionInvokeSYMModeFactory);
}

UICEby::CUIActionEbyCalibrate* CUICSrcWinService::getActionEbyCalibrate() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICSrcApp::getActionEbyCalibrate);
}

// The control exists from the sub-application's `create` to its destructor, also in the sub modes
// that keep it down, so a non-null control does not tell that it is active.
UICUtil::CUIStorageDeviceCatalog* CUICSrcWinService::getModelSewCatalog() const noexcept {
  UICSew::CUICSewControl* const control = UICI::fromSubApp(subApp_, &CUICSrcApp::getSewControl);
  return control != nullptr ? control->getStitchCatalog() : nullptr;
}

UICEby::CUICEbyModelHoop* CUICSrcWinService::getHoopModel() const { return CUICSrcApp::getHoopModel(); }

UICUtil::CUIModelFileContainer* CUICSrcWinService::getModelServiceScripts() {
  if (serviceScripts_ == nullptr) {
    serviceScripts_ = new UICUtil::CUIModelFileContainer(kServiceScripts, kScriptPattern);
    // The list starts with count 0. Without this reference the first widget to let it go would
    // delete it, and `serviceScripts_` would dangle on the next call.
    serviceScripts_->addRef();
  }
  return serviceScripts_;
}

// Needs no sub-application. The sub mode is passed on unchecked, and an action that nobody
// references is never freed.
CUIActionSrcMode* CUICSrcWinService::createActionSrcMode(std::int32_t subMode) const {
  return new CUIActionSrcMode(subMode);
}

CUIActionPTMode* CUICSrcWinService::createActionPTMode(std::int32_t subMode) const {
  return new CUIActionPTMode(subMode);
}

CUIActionSrcCommand* CUICSrcWinService::createActionSrcCommand(std::int32_t command) const {
  return new CUIActionSrcCommand(command);
}

UICUtil::CUIModelKeyState* CUICSrcWinService::createModelKeyStateForFunction(std::int32_t function) const {
  UICUtil::CUIModelKeyState::CUIModelKeyStateFactory* const factory =
      UICI::fromSubApp(subApp_, &CUICSrcApp::getModelKeyStateFactory);
  // Tested before the range, so without a factory even an impossible function code gives null and
  // not an unregistered model.
  if (factory == nullptr) return nullptr;
  // A code no key can give follows no key.
  if (function < 0 || function > 0xFFFF) return UICUtil::CUIModelKeyState::makeUnregistered();
  // The range test above makes this cast lossless. Without it 65536 would become 0 and -1 would
  // become 65535, and the model would follow the key of an unrelated function.
  return factory->createForFunction(static_cast<std::uint16_t>(function));
}

// Needs no range test, as the parameter type already limits the code to 0 to 65535.
UICUtil::CUIModelKeyState* CUICSrcWinService::createModelKeyStateForKeyCode(std::uint16_t keyCode) const {
  UICUtil::CUIModelKeyState::CUIModelKeyStateFactory* const factory =
      UICI::fromSubApp(subApp_, &CUICSrcApp::getModelKeyStateFactory);
  return factory != nullptr ? factory->createForKeyCode(keyCode) : nullptr;
}

UICUtil::CUIModelObservables* CUICSrcWinService::createModelObservables() const {
  return new UICUtil::CUIModelObservables(nullptr);
}

UICUtil::CUIModelFileContainer* CUICSrcWinService::createModelFileContainer(const std::string& archive) const {
  auto* made = new UICUtil::CUIModelFileContainer(archive, kScriptPattern);
  // Marked before it is handed out, so the caller has no refresh to request for the first listing.
  made->markForRefresh();
  return made;
}

}  // namespace UICSrc
