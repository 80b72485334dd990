#include "ui/service/uicsrc/src_app.h"

#include "ui/util/uicutil/action_alter_parameter.h"
#include "ui/util/uicutil/param_settings_actions.h"

namespace UICSrc {

CUICSrcApp::CUICSrcApp() = default;
CUICSrcApp::~CUICSrcApp() = default;

bool CUICSrcApp::create() {
  const auto add = [this](auto*& member, auto* thing) {
    member = thing;
    getContainer().addThing(thing);
  };
  add(applyAndSave_, new UICUtil::CUIActionParamApplyAndSave());
  add(clearSettings_, new UICUtil::CUIActionParamClearSettings(kClearedLayer));
  add(subMode_, new UICUtil::CUIModelSYMSubMode());
  add(alterFactory_, new UICUtil::CUIActionAlterParameterFactory());
  add(resetAll_, new UICUtil::CUIActionParamResetAllToFactory(kScopeAll));
  add(resetSewing_, new UICUtil::CUIActionParamResetAllToFactory(kScopeSewing));
  add(resetEmbroidery_, new UICUtil::CUIActionParamResetAllToFactory(kScopeEmbroidery));
  add(resetTensions_, new UICUtil::CUIActionParamResetAllToFactory(kScopeTensions));
  return true;
}

void CUICSrcApp::terminateChildren() {
  IUISubApp::terminateChildren();
  applyAndSave_ = nullptr;
  clearSettings_ = nullptr;
  subMode_ = nullptr;
  alterFactory_ = nullptr;
  resetAll_ = nullptr;
  resetSewing_ = nullptr;
  resetEmbroidery_ = nullptr;
  resetTensions_ = nullptr;
}

}  // namespace UICSrc
