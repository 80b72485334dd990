// The presser-foot pressure's manager ("PFP", priority constant 22): takes
// the pressure reading `CPresserFootPressure` and, in the service sub mode
// "CalibrationPresserFootPressure", its calibration through the life cycle
// on its working thread.
//
// create: the reading (its poller on this thread, its statechart on the
// framework's main thread); read configuration: the reading's; resolve
// relations: the persistence manager and the bus; initialise: the reading;
// start (after every run-mode entry): polling, and the calibration's entry
// when there is one; every run-mode entry asks for the next level to be
// published; entering Service, Setup or ProductionTest ends a listener left
// from before and, in the calibration sub mode, makes the calibration's
// handler and listener; preparing a mode change stops polling and the
// listening, and ends the handler; prepare terminate: the reading
// deinitialises; terminate: everything goes.
#pragma once

#include <memory>

#include "axes/pfpi/presser_foot_pressure_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace PFPOM2 {

class CPFPServiceHandler;
class CPFPServiceListener;
class CPresserFootPressure;

class CPresserFootPressureMGR final : public SYMI::TPassiveSubSystemMGR<PFPI::IPresserFootPressureMGR> {
 public:
  static constexpr SYMI::ESYMISubModes kCalibrationPresserFootPressure = 96;

  CPresserFootPressureMGR();
  ~CPresserFootPressureMGR() override;

  void doCreateSubSystem() override;
  bool doReadConfiguration() override;
  bool doResolveRelations() override;
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  void doStart() override;
  void doEnterAnyRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                         SYMI::TConfirmationTokenPtr token) override;
  void doEnterRunModeAs(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                        SYMI::TConfirmationTokenPtr token) override;
  void doPrepareModeChange(SYMI::TConfirmationTokenPtr token) override;
  void doPrepareTerminate(SYMI::TConfirmationTokenPtr token) override;
  void doTerminate() override;

  PFPI::IPresserFootPressure* getPresserFootPressure() override;

  // Null outside their times (see above).
  CPresserFootPressure* getPressure() const noexcept { return pressure_.get(); }
  CPFPServiceHandler* getServiceHandler() const noexcept { return handler_.get(); }
  CPFPServiceListener* getServiceListener() const noexcept { return listener_.get(); }

  using PFPI::IPresserFootPressureMGR::doPrepareModeChange;

 private:
  std::unique_ptr<CPFPServiceHandler> handler_;
  std::unique_ptr<CPFPServiceListener> listener_;
  std::unique_ptr<CPresserFootPressure> pressure_;
};

}  // namespace PFPOM2
