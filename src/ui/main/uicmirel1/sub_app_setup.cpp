/*
 * Shows the setup window over the screen before it, or runs the touch calibration without a
 * window, depending on the run mode. Creation starts with the component, so after a failure there
 * the window and the action stay null, which the later methods check for.
 */
#include "ui/main/uicmirel1/sub_app_setup.h"

#include "system/symi/run_modes.h"
#include "ui/main/uicmirel1/sub_app_support.h"
#include "ui/service/uicstp/stp_delete_personal.h"

namespace UICMirel1 {

CUISubAppSetup::CUISubAppSetup() = default;
CUISubAppSetup::~CUISubAppSetup() = default;

bool CUISubAppSetup::create() {
  if (!CUICStpApp::create()) return false;
  calibrate_ = addCalibrateTouch(getContainer(), getParameters());
  window_ = std::make_unique<CUIWinSetup>(this, calibrate_);
  return getContainer().create();
}

void CUISubAppSetup::activate(UICI::CUIConfirmationTokenPtr token) {
  UICStp::setupActivated = true;
  UICUtil::CUIVFMActionDelegator* delegator = getVFMActionDelegator();
  if (UICUtil::CUIActionInvokeSYMModeFactory* modes = getActionInvokeSYMModeFactory()) {
    // Each of the two keys gets an action object of its own.
    for (const std::int32_t code : {46, 18}) bindKey(delegator, code, modes->createEnterPreviousRunMode());
  }
  getContainer().initialize(std::move(token));
}

void CUISubAppSetup::deactivate(UICI::CUIConfirmationTokenPtr token) {
  if (window_ != nullptr) window_->destroyWidgets();
  getContainer().deinitialize(std::move(token));
}

void CUISubAppSetup::showMode(std::int32_t runMode, std::int32_t subMode) {
  CUICStpApp::showMode(runMode, subMode);
  if (runMode == SYMI::eUICalibration) {
    if (calibrate_ != nullptr) {
      // The action is marked as started by the run mode before it executes, so that its end can
      // tell this start from one made in the setup window.
      calibrate_->setStartedByRunMode();
      calibrate_->execute(0.0f);
    }
  } else if (window_ != nullptr) {
    window_->createWidgets(screenRootWindow());
    // The widgets must be built before a sub mode can be shown in them.
    window_->showSubMode(subMode);
  }
}

void CUISubAppSetup::terminateChildren() {
  if (window_ != nullptr) window_->deleteWidgetsNow();
  // The window was given the calibration action, so it goes before the component terminates that
  // action with the other children.
  window_.reset();
  CUICStpApp::terminateChildren();
  calibrate_ = nullptr;
}

}  // namespace UICMirel1
