#include "ui/main/uicmirel1/sub_app_sewing.h"

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/variant.h"
#include "ui/framework/uuii/uui_mgr.h"
#include "ui/main/uicmirel1/win_sew_threadwise.h"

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
  // The component's things are created already; these two join them.
  increment_ = new UICUtil::CUIActionIncrementParameter(PARI::SEW_OFFSET_X, kOffsetStep);
  decrement_ = new UICUtil::CUIActionIncrementParameter(PARI::SEW_OFFSET_X, -kOffsetStep);
  for (UICUtil::CUIActionIncrementParameter* action : {increment_, decrement_}) getContainer().addThing(action);
  return increment_->create() && decrement_->create();
}

void CUISubAppSewing::activate(UICI::CUIConfirmationTokenPtr token) {
  CUICSewApp::activate(std::move(token));
  // The advice window opens only while Sewing is active.
  UICSew::IUICSewWinThreadwise::setFactory(new CUICSewWinThreadwise::CFactory);
  PARI::TParameterConstPtr held;
  if (const PARI::CVariant* length = PARI::getLastPublishedValue(PARI::SEW_MAX_HISTORY_STITCHES, held)) {
    if (UICSew::CUICSewControl* control = getSewControl()) control->setHistoryMaxItems(length->getLong());
  }
  if (window_ != nullptr) window_->createWidgets(rootWindow());
  if (UICUtil::CUIVFMActionDelegator* delegator = getVFMActionDelegator()) {
    delegator->enableDelegators(true);
    if (decrement_ != nullptr) delegator->delegateRepeatedFunction(6, 8, kRepeatMs, decrement_);
    if (increment_ != nullptr) delegator->delegateRepeatedFunction(7, 9, kRepeatMs, increment_);
  }
}

void CUISubAppSewing::deactivate(UICI::CUIConfirmationTokenPtr token) {
  CUICSewApp::deactivate(std::move(token));
  UICSew::IUICSewWinThreadwise::destroyFactory();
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
