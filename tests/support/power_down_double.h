// Test support: the power-down observer's manager as its users see it, with
// an observer that keeps the callbacks registered (in order) and calls none
// by itself: the test calls them as a power-down would.
#pragma once

#include <vector>

#include "sensors/pdoi/power_down_observer.h"
#include "sensors/pdoi/power_down_observer_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace vyxtest {

class CPowerDownDouble final : public SYMI::TPassiveSubSystemMGR<PDOI::IPowerDownObserverMGR>,
                               public PDOI::IPowerDownObserver {
 public:
  CPowerDownDouble() : TPassiveSubSystemMGR({"PDO", 0}) {}
  PDOI::IPowerDownObserver* getPowerDownObserver() override { return this; }
  bool registerPowerDown(PDOI::IPowerDownCB* callback) override {
    callbacks.push_back(callback);
    return true;
  }
  bool unregisterPowerDown(PDOI::IPowerDownCB* callback) override {
    std::erase(callbacks, callback);
    return true;
  }
  std::vector<PDOI::IPowerDownCB*> callbacks;
};

}  // namespace vyxtest
