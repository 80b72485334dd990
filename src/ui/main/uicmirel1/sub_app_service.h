// The sub-application of the Service and ProductionTest run modes: the
// service component with the machine's service window (Service) or its
// production-test window (ProductionTest, which shows nothing of its own),
// one of them built into the root window when the mode is shown and the
// other closed first, both closed at deactivation; the sub-mode model
// follows the mode shown (ProductionTest sub mode 0 shows "IdlePAM", 2).
// It makes no key bindings. Both windows are given its touch-calibration
// action.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/main/uicmirel1/action_calibrate_touch.h"
#include "ui/service/uicsrc/src_app.h"
#include "ui/windows/embroidery/win_ptpam.h"
#include "ui/windows/service/win_service.h"

namespace UICMirel1 {

class CUISubAppService final : public UICSrc::CUICSrcApp {
 public:
  static constexpr std::int32_t kIdlePAM = 2;

  CUISubAppService();
  ~CUISubAppService() override;

  // The windows and the calibration action (a child), then the
  // component's create and, when it succeeded, the children's.
  bool create() override;
  void activate(UICI::CUIConfirmationTokenPtr token) override;
  void deactivate(UICI::CUIConfirmationTokenPtr token) override;
  void showMode(std::int32_t runMode, std::int32_t subMode) override;
  void terminateChildren() override;

  CUIWinService* getServiceWindow() const noexcept { return service_.get(); }
  CUIWinPTPAM* getProductionTestWindow() const noexcept { return productionTest_.get(); }
  // Its terminate gives back the reference of its create.
  CUIActionCalibrateTouch* getCalibrateAction() const noexcept { return calibrate_; }

 private:
  CUIActionCalibrateTouch* calibrate_ = nullptr;
  std::unique_ptr<CUIWinService> service_;
  std::unique_ptr<CUIWinPTPAM> productionTest_;
};

}  // namespace UICMirel1
