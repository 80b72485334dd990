#include "ui/service/uicsrc/src_win.h"

#include "ui/service/uicsrc/src_app.h"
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

}  // namespace UICSrc
