#include "ui/main/uicmirel1/sub_app_sewing.h"

#include "ui/framework/uuii/uui_mgr.h"

namespace UICMirel1 {
namespace {

peg::PegThing* rootWindow() {
  UUII::IUUIMGR* manager = UUII::IUUIMGR::instance();
  UUII::IUUIWindowManager* windows = manager != nullptr ? manager->getWindowManager() : nullptr;
  return windows != nullptr ? windows->getRootWindow() : nullptr;
}

}  // namespace

CUISubAppSewing::~CUISubAppSewing() = default;

bool CUISubAppSewing::create() {
  if (!CUICSewApp::create()) return false;
  window_ = std::make_unique<CUIWinSewing>(this);
  return true;
}

void CUISubAppSewing::activate(UICI::CUIConfirmationTokenPtr token) {
  CUICSewApp::activate(std::move(token));
  if (window_ != nullptr) window_->createWidgets(rootWindow());
  if (UICUtil::CUIVFMActionDelegator* delegator = getVFMActionDelegator()) delegator->enableDelegators(true);
}

void CUISubAppSewing::deactivate(UICI::CUIConfirmationTokenPtr token) {
  CUICSewApp::deactivate(std::move(token));
  if (window_ != nullptr) window_->hide();
}

void CUISubAppSewing::onEnterSetup() {
  CUICSewApp::onEnterSetup();
  if (UICUtil::CUIVFMActionDelegator* delegator = getVFMActionDelegator()) delegator->enableDelegators(false);
}

void CUISubAppSewing::onExitSetup() {
  CUICSewApp::onExitSetup();
  if (UICUtil::CUIVFMActionDelegator* delegator = getVFMActionDelegator()) delegator->enableDelegators(true);
}

}  // namespace UICMirel1
