// The upper thread observer's manager ("UTO", default priority 5): takes
// its `CUpperThreadObserver` and the parameter set "UTO" through the life
// cycle on its working thread.
//
// create: the observer, then the set; read configuration: the set, then the
// observer's stored object; resolve relations: the sensor "diUto" and the
// exception manager handed to the observer (false only without an I/O
// point manager); initialise: the observer (a missing sensor is a fatal
// error); entering Service or ProductionTest starts the service test, the
// preparation of every mode change ends it; terminate: the observer, then
// the set. Every other phase answers at once.
#pragma once

#include <memory>

#include "sensors/utoi/upper_thread_observer_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace PARI {
class CPublicParamSetPacker;
}

namespace UTOFum {

class CUpperThreadObserver;

class CUpperThreadObserverMGR final : public SYMI::TPassiveSubSystemMGR<UTOI::IUpperThreadObserverMGR> {
 public:
  static constexpr const char* kParameterSet = "UTO";

  CUpperThreadObserverMGR();
  ~CUpperThreadObserverMGR() override;

  void doCreateSubSystem() override;
  bool doReadConfiguration() override;
  bool doResolveRelations() override;
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  void doEnterRunModeAs(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                        SYMI::TConfirmationTokenPtr token) override;
  void doPrepareModeChange() override;
  void doTerminate() override;

  UTOI::IUpperThreadObserver* getUpperThreadObserver() override;
  // Null before creation and after termination.
  CUpperThreadObserver* getObserver() const noexcept { return observer_.get(); }

  using UTOI::IUpperThreadObserverMGR::doPrepareModeChange;

 private:
  std::unique_ptr<CUpperThreadObserver> observer_;
  std::unique_ptr<PARI::CPublicParamSetPacker> parameters_;
};

}  // namespace UTOFum
