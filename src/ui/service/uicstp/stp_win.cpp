#include "ui/service/uicstp/stp_win.h"

#include "system/symi/run_modes.h"
#include "ui/service/uicstp/stp_app.h"

namespace UICStp {

UICUtil::CUIActionParamApplyAndSave* CUICStpWinSetup::getActionParamApplyAndSave() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICStpApp::getActionParamApplyAndSave);
}

UICUtil::CUIActionAlterParameterFactory* CUICStpWinSetup::getActionAlterParameterFactory() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICStpApp::getActionAlterParameterFactory);
}

UICUtil::CUIActionSaveRestoreParams* CUICStpWinSetup::getActionSaveRestoreParams() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICStpApp::getActionSaveRestoreParams);
}

CUICStpWinSetup::CModeAction* CUICStpWinSetup::createActionChangeSetupSubMode(std::int32_t subMode) {
  return UICUtil::CUIActionInvokeSYMModeFactory::createChangeSystemMode(SYMI::eSetup, subMode);
}

}  // namespace UICStp
