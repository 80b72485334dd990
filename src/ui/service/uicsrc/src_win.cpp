#include "ui/service/uicsrc/src_win.h"

#include "ui/service/uicsrc/foot_control_models.h"
#include "ui/service/uicsrc/pt_user_confirmation.h"
#include "ui/service/uicsrc/script_runner.h"
#include "ui/service/uicsrc/service_actions.h"
#include "ui/service/uicsrc/src_app.h"
#include "ui/service/uicsrc/step_models.h"
#include "ui/util/uicutil/trace_log.h"

namespace UICSrc {

// The log's create holds it; its terminate lets it go.
CUICSrcWinService::CUICSrcWinService(CUICSrcApp* subApp) : subApp_(subApp), traceLog_(new UICUtil::CUITraceLog) {
  (void)traceLog_->create();
}

CUICSrcWinService::~CUICSrcWinService() { traceLog_->terminate(); }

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

CUICSrcModelFootControlPosition* CUICSrcWinService::getModelFootControlPosition() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICSrcApp::getModelFootControlPosition);
}

CUICSrcModelFootControlKickBack* CUICSrcWinService::getModelFootControlKickBack() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICSrcApp::getModelFootControlKickBack);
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

CUICSrcScriptRunner* CUICSrcWinService::getModelScriptRunner() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICSrcApp::getScriptRunner);
}

CUICSrcModelPTStatusFactory::CUICSrcModelPTStatus* CUICSrcWinService::getModelPTStatus(std::int32_t test) const {
  CUICSrcModelPTStatusFactory* const factory = UICI::fromSubApp(subApp_, &CUICSrcApp::getModelPTStatusFactory);
  return factory != nullptr ? factory->getModel(test) : nullptr;
}

namespace {
template <class TResult>
TResult fromConfirmation(const CUICSrcApp* subApp, TResult (CUICSrcPTUserConfirmationFactory::*getter)() const) {
  CUICSrcPTUserConfirmationFactory* const factory =
      UICI::fromSubApp(subApp, &CUICSrcApp::getPTUserConfirmationFactory);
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

CUIActionSrcMode* CUICSrcWinService::createActionSrcMode(std::int32_t subMode) const {
  return new CUIActionSrcMode(subMode);
}

CUIActionPTMode* CUICSrcWinService::createActionPTMode(std::int32_t subMode) const {
  return new CUIActionPTMode(subMode);
}

CUIActionSrcCommand* CUICSrcWinService::createActionSrcCommand(std::int32_t command) const {
  return new CUIActionSrcCommand(command);
}

}  // namespace UICSrc
