// The power-down observer's manager ("PDO", default priority 0): takes its
// `CPowerDownObserver` through the life cycle on its working thread.
//
// create: the observer; initialise: the observer with the token; prepare
// terminate: the observer ends (the phase ends when it has); terminate: the
// observer goes. Every other phase answers at once.
#pragma once

#include <memory>

#include "sensors/pdoi/power_down_observer_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace PDOOM2 {

class CPowerDownObserver;

class CPowerDownObserverMGR final : public SYMI::TPassiveSubSystemMGR<PDOI::IPowerDownObserverMGR> {
 public:
  CPowerDownObserverMGR();
  ~CPowerDownObserverMGR() override;

  void doCreateSubSystem() override;
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  void doPrepareTerminate(SYMI::TConfirmationTokenPtr token) override;
  void doTerminate() override;

  // Null before creation and after termination.
  PDOI::IPowerDownObserver* getPowerDownObserver() override;
  CPowerDownObserver* getObserver() const noexcept { return observer_.get(); }

 private:
  std::unique_ptr<CPowerDownObserver> observer_;
};

}  // namespace PDOOM2
