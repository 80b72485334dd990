// The sewing controller's manager ("SWC"): makes the stitch manager and the
// mode changer and turns every life-cycle phase and run-mode entry of the
// system manager into one event or call on the mode changer, the phase's
// confirmation token travelling inside the event.
//
// Threads: the system manager calls the phases one at a time; the queued
// events are taken on the manager's working thread, the prepare-mode-change
// handling is awaited (see CSwcModeChanger::prepareModeChange). The state
// questions may be asked from any thread.
#pragma once

#include <cstdint>

#include "sewing/controller/swci/sewing_controller_mgr.h"

namespace SWC {

class CStitchManager;
class CSwcModeChanger;

class CSewingControllerMGR final : public SWCI::ISewingControllerMGR {
 public:
  // Per-owner number of the manager, also its default thread priority.
  static constexpr unsigned kOwnerNumber = 13;

  CSewingControllerMGR();
  // Deletes the mode changer when it is still there (see the .cpp).
  ~CSewingControllerMGR() override;

  // IThreadOwner.
  const char* getName() const override { return "SWC"; }
  unsigned getDefaultPriority() const override { return kOwnerNumber; }

  // ISubSystemMGR.
  void doCreateSubSystem() override;
  void doEnterEmbroideryMode(SYMI::TConfirmationTokenPtr token) override;
  void doEnterServiceMode(SYMI::ESYMISubModes subMode, SYMI::TConfirmationTokenPtr token) override;
  void doEnterSewingMode(SYMI::TConfirmationTokenPtr token) override;
  void doEnterStitchRegulatorMode(SYMI::ESYMISubModes subMode,
                                  SYMI::TConfirmationTokenPtr token) override;
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  void doPrepareModeChange(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                           SYMI::TConfirmationTokenPtr token) override;
  void doPrepareTerminate(SYMI::TConfirmationTokenPtr token) override;
  bool doReadConfiguration() override;
  // The storage devices are registered now: the utility stitches can be
  // loaded (see `REZ::CSwcUtilityStitches::setStorageReady`).
  void onSystemInitialized() override;
  bool doResolveRelations() override;
  void doStart() override;
  void doTerminate() override;
  using SYMI::ISubSystemMGR::doEnterEmbroideryMode;
  using SYMI::ISubSystemMGR::doEnterSewingMode;
  using SYMI::ISubSystemMGR::doEnterStitchRegulatorMode;
  using SYMI::ISubSystemMGR::doPrepareModeChange;

  // ISewingControllerMGR.
  bool isSewingModeActive() const override;
  bool isSewingSilent() const override;
  bool isSilentRunMode(std::int32_t runMode, std::int32_t subMode) const override;
  bool isSewingRunMode(std::int32_t runMode, std::int32_t subMode) const override;

  // Enters the service balance adjustment.
  void doEnterServiceBalanceAdjustmentMode(SYMI::TConfirmationTokenPtr token);

  // The two top-level objects (null before creation).
  CStitchManager* getItsCStitchManager() const noexcept { return itsCStitchManager; }
  CSwcModeChanger* getItsCSwcModeChanger() const noexcept { return itsCSwcModeChanger; }

 private:
  // Not owned: the mode changer deletes it at termination.
  CStitchManager* itsCStitchManager = nullptr;
  // Owned.
  CSwcModeChanger* itsCSwcModeChanger = nullptr;
};

}  // namespace SWC
