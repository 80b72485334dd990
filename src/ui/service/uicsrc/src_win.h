// The service window adapter, as far as it is built: the base of the
// service window, through which it reaches the service component. It owns
// the trace log of the window's log page, made and created with the
// adapter and terminated with it. The other models and actions of the
// service pages come with the component.
//
// Threads: the UI window thread only.
#pragma once

#include "ui/framework/uici/ui_win_adapter.h"

namespace UICUtil {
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

 private:
  CUICSrcApp* const subApp_;
  UICUtil::CUITraceLog* const traceLog_;
};

}  // namespace UICSrc
