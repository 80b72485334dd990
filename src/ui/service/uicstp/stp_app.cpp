#include "ui/service/uicstp/stp_app.h"

#include "ui/util/uicutil/action_alter_parameter.h"
#include "ui/util/uicutil/param_settings_actions.h"

namespace UICStp {

CUICStpApp::CUICStpApp() = default;

CUICStpApp::~CUICStpApp() {
  // A sub-application destroyed before its terminate was handled: its
  // things go first, the delegator among them, then the delegator.
  getContainer().terminate();
  delete delegator_;
}

bool CUICStpApp::create() {
  const auto add = [this](auto*& member, auto* thing) {
    member = thing;
    getContainer().addThing(thing);
  };
  add(applyAndSave_, new UICUtil::CUIActionParamApplyAndSave());
  add(delegator_, new UICUtil::CUIVFMActionDelegator());
  add(modeFactory_, new UICUtil::CUIActionInvokeSYMModeFactory());
  add(alterFactory_, new UICUtil::CUIActionAlterParameterFactory());
  add(saveRestore_, new UICUtil::CUIActionSaveRestoreParams(&getParameters()));
  return true;
}

// The delegator is deleted by the destructor.
void CUICStpApp::terminateChildren() {
  IUISubApp::terminateChildren();
  applyAndSave_ = nullptr;
  modeFactory_ = nullptr;
  alterFactory_ = nullptr;
  saveRestore_ = nullptr;
}

}  // namespace UICStp
