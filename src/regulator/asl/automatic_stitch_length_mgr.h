// The stitch regulator's manager ("ASL", owner property 9). It owns the
// run-mode tracker and the main statechart and turns every life-cycle phase
// into calls on them; all of it runs on its working thread.
//
// Run-mode entries: the sub mode "SensorKLV" (49) starts the sensor test;
// "StitchRegulatorKLVSewing" (6) and "StitchRegulatorFreeHand" (5) enter the
// regulator's mode, in the Service run mode as service work, and only 6 as
// regulated sewing; "KLVFirmwareAutoUpdate" (104) is noted as the update's
// mode; any other sub mode only clears the flags, and its phase is done at
// once. ProductionTest stops the main statechart's polling and nothing more.
#pragma once

#include <memory>

#include "system/symi/passive_sub_system_mgr.h"

namespace ASL {

class CASL;
class CMode;

class CAutomaticStitchLengthMGR final
    : public SYMI::TPassiveSubSystemMGR<SYMI::ISubSystemMGR, CAutomaticStitchLengthMGR> {
 public:
  static constexpr SYMI::ESYMISubModes kSubModeStitchRegulatorFreeHand = 5;
  static constexpr SYMI::ESYMISubModes kSubModeStitchRegulatorKLVSewing = 6;
  static constexpr SYMI::ESYMISubModes kSubModeSensorKLV = 49;
  static constexpr SYMI::ESYMISubModes kSubModeKLVFirmwareAutoUpdate = 104;

  CAutomaticStitchLengthMGR();
  ~CAutomaticStitchLengthMGR() override;

  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(CAutomaticStitchLengthMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static CAutomaticStitchLengthMGR* instance();

  void doCreateSubSystem() override;
  bool doReadConfiguration() override;
  bool doResolveRelations() override;
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  void doCalibrate(SYMI::TConfirmationTokenPtr token) override;
  void doStart() override;
  void doEnterAnyRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                         SYMI::TConfirmationTokenPtr token) override;
  void doEnterProductionTestMode(SYMI::ESYMISubModes subMode, SYMI::TConfirmationTokenPtr token) override;
  void doPrepareModeChange(SYMI::TConfirmationTokenPtr token) override;
  using ISubSystemMGR::doPrepareModeChange;
  void doPrepareTerminate(SYMI::TConfirmationTokenPtr token) override;
  void doTerminate() override;

  // Null before creation and after termination.
  CASL* getASL() const noexcept { return asl_.get(); }
  CMode* getMode() const noexcept { return mode_.get(); }

 private:
  std::unique_ptr<CASL> asl_;
  std::unique_ptr<CMode> mode_;
};

}  // namespace ASL
