// The user interface's main manager ("UIC"), on the window thread. It takes
// part in the life cycle through the UI manager base with a main application
// that has no sub-applications yet but serves the message boxes other
// subsystems ask for, and runs the embroidery component's
// control on a thread of its own from initialisation to termination; a fatal
// error covers the screen with its text. The rest of its work comes with the
// user interface.
#pragma once

#include <memory>

#include "platform/oxf/om_thread.h"
#include "ui/embroidery/uiceby/eby_control.h"
#include "ui/framework/uici/ui_main_app.h"
#include "ui/framework/uici/uic_mgr.h"
#include "ui/framework/uuii/uui_window_manager.h"
#include "ui/util/uicutil/msg_bus_msg_box.h"

namespace UICMirel1 {

// The main application until the user interface's applications come: it
// serves no run mode, so each phase is done as soon as its services have
// gone through it. Its one service is the message boxes that other
// subsystems ask for; its first activation registers the message-box
// window and makes that service on the window thread.
class CUICMirel1MainApp final : public UICI::IUIMainApp {
 public:
  ~CUICMirel1MainApp() override;
  void activate(UICI::CUIConfirmationTokenPtr token) override;
  void deactivate(UICI::CUIConfirmationTokenPtr token) override;
  void startRunMode() override;
  UICI::IUISubApp* getSubApp(std::int32_t runMode, std::int32_t subMode) override;

  UICUtil::CUIMsgBusMsgBox* getMsgBoxService() const noexcept { return msgBox_.get(); }

 private:
  std::unique_ptr<UICUtil::CUIMsgBusMsgBox> msgBox_;
};

class CUICMirel1MGR final : public UICI::IUICMGR {
 public:
  // The embroidery control's thread.
  static constexpr const char* kEmbroideryThreadName = "UICEby";
  // What a fatal error shows, centred in the 16-pixel font.
  static constexpr const char* kFatalErrorText = "FATAL ERROR! PLEASE RESTART MACHINE!";

  // The machine's screen is 480 x 272.
  CUICMirel1MGR() { UUII::IUUIWindowManager::setScreenSize(480, 272); }
  ~CUICMirel1MGR() override;

  unsigned getDefaultPriority() const override { return 30; }
  bool isDefaultShareable() const override { return true; }

  // Makes the main application.
  void doCreateSubSystem() override;
  // Starts the main application and the embroidery control; a control that
  // cannot start (no bus, no design manager) is an error line, not a fault
  // of the start-up.
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  // Stops the embroidery control and ends its thread.
  void doTerminate() override;
  // Covers the kit's screen with the fatal error's text, white on black, and
  // keeps it on top (the manager's thread: the window thread). Without an
  // open screen nothing is shown; a second fatal error shows it once.
  void onFatalError() override;
  UICI::IUIMainApp* getMainApp() override { return mainApp_.get(); }

 private:
  void endEmbroideryControl();

  std::unique_ptr<CUICMirel1MainApp> mainApp_;
  std::unique_ptr<oxf::OMThread> embroideryThread_;
  std::unique_ptr<UICEby::CUICEbyControl> embroideryControl_;
  bool fatalErrorShown_ = false;
};

}  // namespace UICMirel1
