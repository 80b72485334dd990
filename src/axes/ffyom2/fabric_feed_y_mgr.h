// The fabric feed Y axis's manager ("FFY", priority constant 1): takes its
// one `CFFYHandler` through the life cycle on its working thread.
//
// create: the handler; read configuration: the handler's; calibrate: the
// calibration queued behind the window (the phase does not wait for it);
// terminate: the handler goes. Every other phase answers at once.
#pragma once

#include <memory>

#include "axes/ffyi/fabric_feed_y_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace FFYOM2 {

class CFFYHandler;

class CFabricFeedYMGR final : public SYMI::TPassiveSubSystemMGR<FFYI::IFabricFeedYMGR> {
 public:
  CFabricFeedYMGR();
  ~CFabricFeedYMGR() override;

  void doCreateSubSystem() override;
  bool doReadConfiguration() override;
  void doCalibrate(SYMI::TConfirmationTokenPtr token) override;
  void doTerminate() override;

  // Null before creation and after termination.
  CFFYHandler* getHandler() const noexcept { return handler_.get(); }

 private:
  std::unique_ptr<CFFYHandler> handler_;
};

}  // namespace FFYOM2
