/*
 * Turns the steps of a sewing mode into calls on the sewing controller. The base class makes the
 * calls for regular sewing, and the subclasses replace just the steps in which their mode differs,
 * so revoking conditions, unregistering the main drive and stopping run the same code for all
 * modes. The controller can refuse a start or an exit; the refusal then goes to the exception
 * manager. The modes share no state beyond the controller and the stitch manager they were given.
 */
#include "sewing/controller/swc/swc_mode.h"

#include "sewing/controller/swc/sewing_controller.h"
#include "sewing/controller/swc/stitch_manager.h"
#include "system/exmi/exception.h"
#include "system/exmi/exm_mgr.h"
#include "system/symi/run_modes.h"
#include "system/tcsi/assertion.h"

namespace SWC {

namespace {

constexpr const char* kBaseSource = "swc/defaultconfig/cswcmode";
constexpr const char* kKlvSource = "swc/defaultconfig/cswcmodeklvsewing";
constexpr const char* kKlvFreeHandSource = "swc/defaultconfig/cswcmodeklvfreehandsewing";
constexpr const char* kBalanceSource = "swc/defaultconfig/cswcmodeservicebalanceadjustmentsewing";

// An error-severity report of a refused mode change to the exception
// manager.
void reportUnsupported(const char* text) {
  constexpr std::int32_t kSeverityError = 1;
  EXMI::raise(new EXMI::CSWC_UnsuportedFunction(text, kSeverityError));
}

}  // namespace

CSwcMode::CSwcMode(ISewingController* sewingController, CStitchManager* stitchManager)
    : itsCStitchManager(stitchManager), itsCSewingController(sewingController) {}

CSwcMode::~CSwcMode() = default;

// The path names the class whose code asks, so an inherited step asserts with the base path even
// when a KLV mode runs it.
ISewingController& CSwcMode::controller(const char* sourcePath) const {
  TCSI::assertThat(itsCSewingController != nullptr, sourcePath);
  return *itsCSewingController;
}

bool CSwcMode::reportStartFailure(const char* text) {
  reportUnsupported(text);
  return false;
}

bool CSwcMode::doRegisterMainDrive() {
  controller(kBaseSource).doRegisterMainDriveForRegularSewing();
  return true;
}

bool CSwcMode::doRevokeConditions() {
  controller(kBaseSource).doRevokeConditions();
  return true;
}

bool CSwcMode::doSetConditions() {
  controller(kBaseSource).doSetConditionsForSewingMode();
  return true;
}

bool CSwcMode::doStartMode() {
  // The right side runs only when the controller answers false; it reports the refusal and makes
  // the whole answer false.
  return controller(kBaseSource).enterSewingMode() || reportStartFailure("CSwcMode::doStartMode() failed ");
}

void CSwcMode::doStopMode(std::int32_t runMode) {
  ISewingController& sewingController = controller(kBaseSource);
  if (!sewingController.exitSewingMode()) reportUnsupported("CSwcMode::doStopMode() failed ");
  if (itsCStitchManager != nullptr) {
    itsCStitchManager->quitEditing();
    // Editing is quit before the export. Only a change to embroidery exports; termination passes a
    // different run mode and skips it.
    if (runMode == SYMI::eEmbroidery) itsCStitchManager->exportSewnStitches(false);
  }
  // The mode changer allows the bus again when it next enters its working state.
  sewingController.setMsgBusAllowed(false);
}

bool CSwcMode::doUnregisterMainDrive() {
  controller(kBaseSource).doUnregisterMainDrive();
  return true;
}

bool CSwcModeServiceBalanceAdjustmentSewing::doSetConditions() {
  controller(kBalanceSource).doSetConditionsForServiceBalanceAdjustmentMode();
  return true;
}

// There is no KLV counterpart for undoing this: the base's doUnregisterMainDrive removes it.
bool CSwcModeKlvSewing::doRegisterMainDrive() {
  controller(kKlvSource).doRegisterMainDriveForKLV();
  return true;
}

bool CSwcModeKlvSewing::doSetConditions() {
  controller(kKlvSource).doSetConditionsForKLVMode();
  return true;
}

bool CSwcModeKlvSewing::doStartMode() {
  return controller(kKlvSource).enterKlvSewingMode() ||
         reportStartFailure("CSwcModeKlvSewing::doStartMode() failed ");
}

bool CSwcModeKlvFreeHandSewing::doRegisterMainDrive() {
  controller(kKlvFreeHandSource).doRegisterMainDriveForKLVFreeHandSewing();
  return true;
}

bool CSwcModeKlvFreeHandSewing::doSetConditions() {
  controller(kKlvFreeHandSource).doSetConditionsForFreeHandSewingMode();
  return true;
}

bool CSwcModeKlvFreeHandSewing::doStartMode() {
  return controller(kKlvFreeHandSource).enterKlvFreeHandSewingMode() ||
         reportStartFailure("CSwcModeKlvFreeHandSewing::doStartMode() failed ");
}

}  // namespace SWC
