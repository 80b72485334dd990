#include "sewing/controller/swc/sewing_controller_mgr.h"

#include "system/sym/manager_slot.h"

namespace SWC {

// Until the mode changer is built every phase answers at once.
CSewingControllerMGR::CSewingControllerMGR() = default;
CSewingControllerMGR::~CSewingControllerMGR() {
  SYM::TManagerSlot<SWCI::ISewingControllerMGR>::clear(this);
}
void CSewingControllerMGR::doCreateSubSystem() {}
void CSewingControllerMGR::doEnterEmbroideryMode(SYMI::TConfirmationTokenPtr) {}
void CSewingControllerMGR::doEnterServiceMode(SYMI::ESYMISubModes, SYMI::TConfirmationTokenPtr) {}
void CSewingControllerMGR::doEnterSewingMode(SYMI::TConfirmationTokenPtr) {}
void CSewingControllerMGR::doEnterStitchRegulatorMode(SYMI::ESYMISubModes,
                                                      SYMI::TConfirmationTokenPtr) {}
void CSewingControllerMGR::doInitialize(SYMI::TConfirmationTokenPtr) {}
void CSewingControllerMGR::doPrepareModeChange(SYMI::ERunModes, SYMI::ESYMISubModes,
                                               SYMI::TConfirmationTokenPtr) {}
void CSewingControllerMGR::doPrepareTerminate(SYMI::TConfirmationTokenPtr) {}
bool CSewingControllerMGR::doReadConfiguration() { return true; }
bool CSewingControllerMGR::doResolveRelations() { return true; }
void CSewingControllerMGR::doStart() {}
void CSewingControllerMGR::doTerminate() {}
bool CSewingControllerMGR::isSewingModeActive() const { return false; }
bool CSewingControllerMGR::isSewingSilent() const { return false; }
bool CSewingControllerMGR::isSilentRunMode(std::int32_t, std::int32_t) const { return false; }
bool CSewingControllerMGR::isSewingRunMode(std::int32_t, std::int32_t) const { return false; }
void CSewingControllerMGR::doEnterServiceBalanceAdjustmentMode(SYMI::TConfirmationTokenPtr) {}

}  // namespace SWC
