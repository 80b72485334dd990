// The needle position X axis's manager ("NPX", priority constant 1): takes
// its one `CNPXHandler` through the life cycle on its working thread.
//
// create: the handler; read configuration: the handler's; calibrate: the
// calibration queued behind the window (the phase does not wait for it); a
// fatal error switches the stepper current off; terminate: the handler goes.
// Every other phase answers at once.
#pragma once

#include <memory>

#include "axes/npxi/needle_position_x_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace NPXOM2 {

class CNPXHandler;

class CNeedlePositionXMGR final : public SYMI::TPassiveSubSystemMGR<NPXI::INeedlePositionXMGR> {
 public:
  CNeedlePositionXMGR();
  ~CNeedlePositionXMGR() override;

  void doCreateSubSystem() override;
  bool doReadConfiguration() override;
  void doCalibrate(SYMI::TConfirmationTokenPtr token) override;
  void onFatalError() override;
  void doTerminate() override;

  // Null before creation and after termination.
  CNPXHandler* getHandler() const noexcept { return handler_.get(); }

 private:
  std::unique_ptr<CNPXHandler> handler_;
};

}  // namespace NPXOM2
