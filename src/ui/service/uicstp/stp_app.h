// The setup component's sub-application "UISubAppSetup", as far as it is
// built: the apply-and-save action, the key-function delegator and the
// run-mode action factory that the machine's setup sub-application binds
// its keys with, the parameter-altering action factory and the save and
// restore of parameter values over the sub-application's parameters (each
// a child, in that order). The other setup models and the catalogs come
// with the component.
//
// Threads: the UI window thread only.
#pragma once

#include <cstdint>

#include "ui/framework/uici/ui_main_app.h"
#include "ui/util/uicutil/sym_mode_actions.h"
#include "ui/util/uicutil/vfm_action_delegator.h"

namespace UICUtil {
class CUIActionAlterParameterFactory;
class CUIActionParamApplyAndSave;
class CUIActionSaveRestoreParams;
}  // namespace UICUtil

namespace UICStp {

class CUICStpApp : public UICI::IUISubApp {
 public:
  CUICStpApp();
  // Deletes the key-function delegator.
  ~CUICStpApp() override;

  // Creates the actions, the delegator and the factories (children); true.
  bool create() override;
  // The children go, and with them what the getters answer.
  void terminateChildren() override;
  const char* getHandlerName() const override { return "UISubAppSetup"; }

  // Null before `create`.
  UICUtil::CUIVFMActionDelegator* getVFMActionDelegator() const noexcept { return delegator_; }
  UICUtil::CUIActionInvokeSYMModeFactory* getActionInvokeSYMModeFactory() const noexcept { return modeFactory_; }
  UICUtil::CUIActionParamApplyAndSave* getActionParamApplyAndSave() const noexcept { return applyAndSave_; }
  UICUtil::CUIActionAlterParameterFactory* getActionAlterParameterFactory() const noexcept { return alterFactory_; }
  UICUtil::CUIActionSaveRestoreParams* getActionSaveRestoreParams() const noexcept { return saveRestore_; }

 private:
  UICUtil::CUIActionParamApplyAndSave* applyAndSave_ = nullptr;
  UICUtil::CUIVFMActionDelegator* delegator_ = nullptr;
  UICUtil::CUIActionInvokeSYMModeFactory* modeFactory_ = nullptr;
  UICUtil::CUIActionAlterParameterFactory* alterFactory_ = nullptr;
  UICUtil::CUIActionSaveRestoreParams* saveRestore_ = nullptr;
};

}  // namespace UICStp
