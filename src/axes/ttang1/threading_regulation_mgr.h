// The thread tension axis's manager ("TTA", priority constant 1): takes its
// `CTTAHandler` and `CThreadHandler` through the life cycle on its working
// thread.
//
// create: both; read configuration: the handler's; calibrate: the handler's
// calibration run, which holds the phase until it has ended, then the set of
// the current thread kind; terminate: both go. Every other phase answers at
// once; no run mode asks anything of its own.
#pragma once

#include <memory>

#include "axes/ttai/thread_tension_adjustment_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace TTANG1 {

class CTTAHandler;
class CThreadHandler;

class CThreadingRegulationMGR final
    : public SYMI::TPassiveSubSystemMGR<TTAI::IThreadTensionAdjustmentMGR> {
 public:
  CThreadingRegulationMGR();
  ~CThreadingRegulationMGR() override;

  void doCreateSubSystem() override;
  bool doReadConfiguration() override;
  void doCalibrate(SYMI::TConfirmationTokenPtr token) override;
  void doTerminate() override;

  // Null before creation and after termination.
  CTTAHandler* getHandler() const noexcept { return handler_.get(); }
  CThreadHandler* getThreadHandler() const noexcept { return threadHandler_.get(); }

 private:
  std::unique_ptr<CTTAHandler> handler_;
  std::unique_ptr<CThreadHandler> threadHandler_;
};

}  // namespace TTANG1
