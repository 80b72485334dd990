/*
 * Switches one screen area between a service window and a production-test window according to the
 * run mode. Both windows share one calibration action, which is made first and belongs to the
 * container's children. showMode closes the window not wanted before building the other and
 * updates the sub-mode model before the component sees the mode.
 */
#include "ui/main/uicmirel1/sub_app_service.h"

#include "system/symi/run_modes.h"
#include "ui/main/uicmirel1/sub_app_support.h"

namespace UICMirel1 {

CUISubAppService::CUISubAppService() = default;
CUISubAppService::~CUISubAppService() = default;

bool CUISubAppService::create() {
  calibrate_ = addCalibrateTouch(getContainer(), getParameters());
  service_ = std::make_unique<CUIWinService>(this, calibrate_);
  productionTest_ = std::make_unique<CUIWinPTPAM>(this, calibrate_);
  // The container's create is skipped when the component's fails; the windows and the action exist
  // in either case.
  return CUICSrcApp::create() && getContainer().create();
}

void CUISubAppService::activate(UICI::CUIConfirmationTokenPtr token) { getContainer().initialize(std::move(token)); }

void CUISubAppService::deactivate(UICI::CUIConfirmationTokenPtr token) {
  if (service_ != nullptr) service_->destroyWidgets();
  if (productionTest_ != nullptr) productionTest_->close();
  getContainer().deinitialize(std::move(token));
}

void CUISubAppService::showMode(std::int32_t runMode, std::int32_t subMode) {
  UICUtil::CUIModelSYMSubMode* model = getModelSYMSubMode();
  if (runMode == SYMI::eService) {
    if (productionTest_ != nullptr) productionTest_->close();
    if (service_ != nullptr) service_->createWidgets(screenRootWindow());
    if (model != nullptr) model->setSubMode(subMode);
  } else if (runMode == SYMI::eProductionTest) {
    if (service_ != nullptr) service_->destroyWidgets();
    if (productionTest_ != nullptr) productionTest_->createWidgets(screenRootWindow());
    // Sub mode 0 in ProductionTest is stored as 2, while a sub mode of 3 would be stored
    // unchanged. The component below still receives the original value.
    if (model != nullptr) model->setSubMode(subMode == SYMI::eSubModeDefault ? kIdlePAM : subMode);
  }
  CUICSrcApp::showMode(runMode, subMode);
}

void CUISubAppService::terminateChildren() {
  if (service_ != nullptr) service_->deleteWidgetsNow();
  service_.reset();
  productionTest_.reset();
  CUICSrcApp::terminateChildren();
  // This plain pointer owns nothing, so it is cleared once the component has terminated the
  // children, the action among them.
  calibrate_ = nullptr;
}

}  // namespace UICMirel1
