// The service window adapter, as far as it is built: the base of the
// service window, through which it reaches the service component. It owns
// the trace log of the window's log page, made and created with the
// adapter and terminated with it, and hands out the sub-application's
// sub-mode model and parameter actions (each none without a sub-application
// or before its create). The other models and actions of the service pages
// come with the component.
//
// Threads: the UI window thread only.
#pragma once

#include "ui/framework/uici/ui_win_adapter.h"

namespace UICUtil {
class CUIActionAlterParameterFactory;
class CUIActionParamApplyAndSave;
class CUIActionParamClearSettings;
class CUIActionParamResetAllToFactory;
class CUIModelSYMSubMode;
class CUITraceLog;
}  // namespace UICUtil

namespace UICSrc {

class CUICSrcApp;

class CUICSrcWinService : public UICI::IUIWinAdapter {
 public:
  // The sub-application is not owned; the adapter works without one.
  explicit CUICSrcWinService(CUICSrcApp* subApp);
  ~CUICSrcWinService() override;

  // The window takes itself off the screen.
  void close() override = 0;

  CUICSrcApp* getSubApp() const noexcept { return subApp_; }
  // Never null.
  UICUtil::CUITraceLog* getTraceLog() const noexcept { return traceLog_; }

  UICUtil::CUIModelSYMSubMode* getModelSYMSubMode() const noexcept;
  UICUtil::CUIActionParamApplyAndSave* getActionParamApplyAndSave() const noexcept;
  // Clears the unsaved changes.
  UICUtil::CUIActionParamClearSettings* getActionParamClearSettings() const noexcept;
  // The reset of the thread tensions (scope 16).
  UICUtil::CUIActionParamResetAllToFactory* getActionResetTensionToFactory() const noexcept;
  // The reset of every sewing and embroidery setting (scope 12), with the
  // stitch settings.
  UICUtil::CUIActionParamResetAllToFactory* getActionResetAllToFactory() const noexcept;
  UICUtil::CUIActionAlterParameterFactory* getActionAlterParameterFactory() const noexcept;

 private:
  CUICSrcApp* const subApp_;
  UICUtil::CUITraceLog* const traceLog_;
};

}  // namespace UICSrc
