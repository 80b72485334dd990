// The service component's sub-application, as far as it is built: it holds
// the sub-mode model of the service pages (`CUIModelSYMSubMode`), which the
// machine's service sub-application sets as it shows a mode. The service
// functions, scripts, dealer data and calibrations come with the component.
//
// Threads: the UI window thread only.
#pragma once

#include <cstdint>

#include "ui/framework/uici/ui_main_app.h"
#include "ui/util/uicutil/sym_mode_actions.h"

namespace UICSrc {

class CUICSrcApp : public UICI::IUISubApp {
 public:
  CUICSrcApp();
  ~CUICSrcApp() override;

  // Creates the sub-mode model (a child); true.
  bool create() override;
  const char* getHandlerName() const override { return "UISubAppService"; }

  // Null before `create`.
  UICUtil::CUIModelSYMSubMode* getModelSYMSubMode() const noexcept { return subMode_; }

 private:
  UICUtil::CUIModelSYMSubMode* subMode_ = nullptr;
};

}  // namespace UICSrc
