// The lower thread observer's manager ("LTO", default priority 15): takes
// its `CLowerThreadObserver` and the parameter set "LTO" through the life
// cycle on its working thread.
//
// create: the observer, then the set; read configuration: the set, then the
// observer's stored object; resolve relations: the persistence and the
// exception managers; initialise: the observer's statechart, then the
// detection; every run-mode entry chooses the detection's ignore count and
// tells the observer operational, service or locked; start: the service
// polling may begin; prepare terminate: the observer and its detection end
// (the phase ends when the detection has); terminate: the set, then the
// observer.
#pragma once

#include <memory>

#include "sensors/ltoi/lower_thread_observer_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace PARI {
class CPublicParamSetPacker;
}

namespace LTOOM3 {

class CLowerThreadObserver;

class CLowerThreadObserverMGR final : public SYMI::TPassiveSubSystemMGR<LTOI::ILowerThreadObserverMGR> {
 public:
  static constexpr const char* kParameterSet = "LTO";
  static constexpr SYMI::ESYMISubModes kSensorLowerBobbin = 47;
  static constexpr SYMI::ESYMISubModes kUserSewing = 91;
  static constexpr SYMI::ESYMISubModes kUserEmbroidery = 130;

  CLowerThreadObserverMGR();
  ~CLowerThreadObserverMGR() override;

  void doCreateSubSystem() override;
  bool doReadConfiguration() override;
  bool doResolveRelations() override;
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  void doStart() override;
  void doEnterSewingMode(SYMI::TConfirmationTokenPtr token) override;
  void doEnterEmbroideryMode(SYMI::TConfirmationTokenPtr token) override;
  void doEnterStitchRegulatorMode(SYMI::TConfirmationTokenPtr token) override;
  void doEnterRunModeAs(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                        SYMI::TConfirmationTokenPtr token) override;
  void doEnterAnyRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                         SYMI::TConfirmationTokenPtr token) override;
  void doPrepareTerminate(SYMI::TConfirmationTokenPtr token) override;
  void doTerminate() override;

  LTOI::ILowerThreadObserver* getLowerThreadObserver() override;
  // Null before creation and after termination.
  CLowerThreadObserver* getObserver() const noexcept { return observer_.get(); }

  // The per-mode forms with the sub mode stay those of the base.
  using LTOI::ILowerThreadObserverMGR::doEnterEmbroideryMode;
  using LTOI::ILowerThreadObserverMGR::doEnterSewingMode;
  using LTOI::ILowerThreadObserverMGR::doEnterStitchRegulatorMode;

 private:
  void enterOperational();

  std::unique_ptr<CLowerThreadObserver> observer_;
  std::unique_ptr<PARI::CPublicParamSetPacker> parameters_;
};

}  // namespace LTOOM3
