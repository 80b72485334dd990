// The setup component's sub-application "UISubAppSetup", as far as it is
// built: the key-function delegator and the run-mode action factory that
// the machine's setup sub-application binds its keys with. The setup pages
// and their models come with the component.
//
// Threads: the UI window thread only.
#pragma once

#include <cstdint>

#include "ui/framework/uici/ui_main_app.h"
#include "ui/util/uicutil/sym_mode_actions.h"
#include "ui/util/uicutil/vfm_action_delegator.h"

namespace UICStp {

class CUICStpApp : public UICI::IUISubApp {
 public:
  CUICStpApp();
  // Deletes the key-function delegator.
  ~CUICStpApp() override;

  // Creates the delegator and the factory (children); true.
  bool create() override;
  const char* getHandlerName() const override { return "UISubAppSetup"; }

  // Null before `create`.
  UICUtil::CUIVFMActionDelegator* getVFMActionDelegator() const noexcept { return delegator_; }
  UICUtil::CUIActionInvokeSYMModeFactory* getActionInvokeSYMModeFactory() const noexcept { return modeFactory_; }

 private:
  UICUtil::CUIVFMActionDelegator* delegator_ = nullptr;
  UICUtil::CUIActionInvokeSYMModeFactory* modeFactory_ = nullptr;
};

}  // namespace UICStp
