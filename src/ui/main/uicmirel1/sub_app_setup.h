// The sub-application of the Setup and UICalibration run modes, shown over
// the sub-application of the run mode before (which stays initialized): the
// setup component with the machine's setup window, built into the root
// window when a setup sub mode is shown (after the component's models
// follow the sub mode; a window already built is only redrawn) and taken
// off the screen at deactivation.
// Its activation marks the setup as activated in this process
// (`UICStp::setupActivated`). Keys 46 and 18 go back to the previous run
// mode. In the UICalibration run
// mode it shows no window but runs its touch calibration, whose end asks
// the machine for its initial mode.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/main/uicmirel1/action_calibrate_touch.h"
#include "ui/windows/setup/win_setup.h"
#include "ui/service/uicstp/stp_app.h"

namespace UICMirel1 {

class CUISubAppSetup final : public UICStp::CUICStpApp {
 public:
  CUISubAppSetup();
  ~CUISubAppSetup() override;

  // The component's create; only when it succeeded the window and the
  // calibration action (a child), then the children's create.
  bool create() override;
  void activate(UICI::CUIConfirmationTokenPtr token) override;
  void deactivate(UICI::CUIConfirmationTokenPtr token) override;
  void showMode(std::int32_t runMode, std::int32_t subMode) override;
  void terminateChildren() override;

  CUIWinSetup* getWindow() const noexcept { return window_.get(); }
  // Its terminate gives back the reference of its create.
  CUIActionCalibrateTouch* getCalibrateAction() const noexcept { return calibrate_; }

 private:
  CUIActionCalibrateTouch* calibrate_ = nullptr;
  std::unique_ptr<CUIWinSetup> window_;
};

}  // namespace UICMirel1
