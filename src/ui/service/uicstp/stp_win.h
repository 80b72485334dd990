// The setup window adapter, as far as it is built: the base of the setup
// window, through which it reaches the setup component. It hands out the
// sub-application's apply-and-save action, parameter-altering action
// factory and save and restore of parameter values (each none without a
// sub-application or before its create), and makes the actions that change
// the setup sub mode. The other models, catalogs and the trace log of the
// setup pages come with the component.
//
// Threads: the UI window thread only.
#pragma once

#include <cstdint>

#include "ui/framework/uici/ui_win_adapter.h"
#include "ui/util/uicutil/sym_mode_actions.h"

namespace UICUtil {
class CUIActionAlterParameterFactory;
class CUIActionParamApplyAndSave;
class CUIActionSaveRestoreParams;
}  // namespace UICUtil

namespace UICStp {

class CUICStpApp;

class CUICStpWinSetup : public UICI::IUIWinAdapter {
 public:
  // The sub-application is not owned; the adapter works without one.
  explicit CUICStpWinSetup(CUICStpApp* subApp) : subApp_(subApp) {}

  // The window takes itself off the screen.
  void close() override = 0;

  CUICStpApp* getSubApp() const noexcept { return subApp_; }
  UICUtil::CUIActionParamApplyAndSave* getActionParamApplyAndSave() const noexcept;
  UICUtil::CUIActionAlterParameterFactory* getActionAlterParameterFactory() const noexcept;
  UICUtil::CUIActionSaveRestoreParams* getActionSaveRestoreParams() const noexcept;
  // A new action, count 0, that asks for the Setup run mode with the sub
  // mode.
  using CModeAction = UICUtil::CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode;
  static CModeAction* createActionChangeSetupSubMode(std::int32_t subMode);

 private:
  CUICStpApp* const subApp_;
};

}  // namespace UICStp
