// The power-down observer's manager ("PDO"). So far it takes part in the life
// cycle, answering every phase at once, and keeps the registrations of the
// parts that act on a power-down; detecting one comes with the sensors.
#pragma once

#include <vector>

#include "sensors/pdoi/power_down_observer_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace PDOOM2 {

// Keeps the registered callbacks by priority (lowest number first, equal
// ones in the order they came). Registration may come from any thread.
class CPowerDownObserver final : public PDOI::IPowerDownObserver {
 public:
  // Traces "registerPowerDown() with power down priority: " and the priority.
  void registerPowerDown(PDOI::IPowerDownCB* callback) override;
  void unregisterPowerDown(PDOI::IPowerDownCB* callback) override;
  // Calls every registered callback in priority order, on the calling
  // thread.
  void notifyPowerDown();
  std::vector<PDOI::IPowerDownCB*> getCallbacks();

 private:
  std::vector<PDOI::IPowerDownCB*> callbacks_;
};

class CPowerDownObserverMGR final : public SYMI::TPassiveSubSystemMGR<PDOI::IPowerDownObserverMGR> {
 public:
  CPowerDownObserverMGR() : TPassiveSubSystemMGR({"PDO", 0}) {}
  PDOI::IPowerDownObserver* getPowerDownObserver() override { return &observer_; }

 private:
  CPowerDownObserver observer_;
};

}  // namespace PDOOM2
