#include "ui/service/uicstp/stp_win.h"

#include "system/symi/run_modes.h"
#include "ui/service/uicstp/stp_app.h"

namespace UICStp {
namespace {

// What the sub-application's getter answers; none without one.
template <class TResult>
TResult* fromApp(CUICStpApp* subApp, TResult* (CUICStpApp::*getter)() const noexcept) {
  return subApp != nullptr ? (subApp->*getter)() : nullptr;
}

}  // namespace

UICUtil::CUIActionParamApplyAndSave* CUICStpWinSetup::getActionParamApplyAndSave() const noexcept {
  return fromApp(subApp_, &CUICStpApp::getActionParamApplyAndSave);
}

UICUtil::CUIActionAlterParameterFactory* CUICStpWinSetup::getActionAlterParameterFactory() const noexcept {
  return fromApp(subApp_, &CUICStpApp::getActionAlterParameterFactory);
}

UICUtil::CUIActionSaveRestoreParams* CUICStpWinSetup::getActionSaveRestoreParams() const noexcept {
  return fromApp(subApp_, &CUICStpApp::getActionSaveRestoreParams);
}

CUICStpWinSetup::CModeAction* CUICStpWinSetup::createActionChangeSetupSubMode(std::int32_t subMode) {
  return UICUtil::CUIActionInvokeSYMModeFactory::createChangeSystemMode(SYMI::eSetup, subMode);
}

}  // namespace UICStp
