/*
 * Carries the sewing subsystem through its life cycle: creation builds the stitch manager and the
 * mode changer on one shared thread, initialisation starts both, and later phases and mode entries
 * go to the mode changer. Tokens of mode entries and of the termination's preparation are moved
 * into the events, so these methods do not confirm them. Questions about the current state are
 * answered by the mode changer, while the run-mode questions are worked out from the numbers
 * alone. As long as there is no mode changer, events are not sent and state questions give false.
 * The readiness of the storage is a static setting of the utility stitches, switched off at
 * creation and on again once the system is initialised.
 */
#include "sewing/controller/swc/sewing_controller_mgr.h"

#include <utility>

#include "core/msbi/msg_bus_mgr.h"
#include "sensors/lmsi/length_measurement_system_mgr.h"
#include "sewing/controller/swc/stitch_manager.h"
#include "sewing/controller/swc/swc_mode_changer.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/swc_axis_server.h"
#include "stitchprogram/supply/rez/swc_utility_stitches.h"
#include "storage/plai/persistence_mgr.h"
#include "system/sym/manager_slot.h"

namespace SWC {
namespace {

// The sub modes that mean sewing in the service-like run modes.
constexpr std::int32_t kStitchRegulatorFreeHand = 5;
constexpr std::int32_t kStitchRegulatorKLVSewing = 6;
constexpr std::int32_t kUserSewing = 91;
constexpr std::int32_t kAdjustmentBalance = 92;
constexpr std::int32_t kResetTension = 99;
constexpr std::int32_t kResetToFactorySewing = 100;
constexpr std::int32_t kResetToFactoryVYX = 102;
constexpr std::int32_t kTestStitchoutButtonhole = 136;

// A sub mode missing from this list counts as silent in isSilentRunMode unless it is idle, even if
// doEnterServiceMode has a case for it, so the two must be kept in step.
bool isSewingSubMode(std::int32_t subMode) {
  switch (subMode) {
    case kStitchRegulatorFreeHand:
    case kStitchRegulatorKLVSewing:
    case kUserSewing:
    case kAdjustmentBalance:
    case kResetTension:
    case kResetToFactorySewing:
    case kResetToFactoryVYX:
    case kTestStitchoutButtonhole:
      return true;
    default:
      return false;
  }
}

// Idle sub modes form a group of their own: isSilentRunMode refuses them, and isSewingRunMode
// accepts them by this test only for Sewing and StitchRegulator.
bool isIdleSubMode(std::int32_t subMode) {
  return subMode == SYMI::eSubModeDefault || subMode == SYMI::eSubModeIdle;
}

// Sewing, Service, ProductionTest and StitchRegulator: the run modes whose
// sub modes decide between sewing and silence.
bool hasSewingSubModes(std::int32_t runMode) {
  return runMode == SYMI::eSewing || runMode == SYMI::eService ||
         runMode == SYMI::eProductionTest || runMode == SYMI::eStitchRegulator;
}

}  // namespace

CSewingControllerMGR::CSewingControllerMGR() = default;

CSewingControllerMGR::~CSewingControllerMGR() {
  // Undoes the false set in doCreateSubSystem, so that a manager destroyed before
  // onSystemInitialized does not leave loading held back for the rest of the process.
  REZ::CSwcUtilityStitches::setStorageReady(true);
  // Deleting null does nothing, so a manager that never created its parts takes the same path. The
  // stitch manager is left alone because it belongs to the mode changer.
  delete itsCSwcModeChanger;
  // The axes remember what they last sent (a thread tension, a needle
  // position) and skip a value equal to it: a machine started again in this
  // process would otherwise never send its first settings. The manager goes
  // on the subsystem's thread, which made the server.
  CSwcAxisServer::destroyInstance();
  SYM::TManagerSlot<SWCI::ISewingControllerMGR>::clear(this);
}

void CSewingControllerMGR::doCreateSubSystem() {
  // This subsystem initialises before the persistence subsystem registers
  // the storage devices; the worker's start already asks for the regular
  // tie-up, which is loaded on its first use after the start-up instead.
  REZ::CSwcUtilityStitches::setStorageReady(false);
  oxf::OMThread* const thread = SWCI::getSewingControllerThread();
  // The stitch manager must be made first, since the mode changer receives its pointer. Both get
  // the same thread.
  itsCStitchManager = new CStitchManager(thread);
  itsCSwcModeChanger = new CSwcModeChanger(getName(), itsCStitchManager, this, thread);
}

void CSewingControllerMGR::doEnterEmbroideryMode(SYMI::TConfirmationTokenPtr token) {
  if (itsCSwcModeChanger != nullptr) itsCSwcModeChanger->receiveEvSWCEnterEmbroideryMode(std::move(token));
}

void CSewingControllerMGR::doEnterServiceMode(SYMI::ESYMISubModes subMode,
                                              SYMI::TConfirmationTokenPtr token) {
  // Maps eight sub modes to four events: 5 is free hand, 6 is KLV sewing, 92 is the balance
  // adjustment, and the remaining five mean regular sewing. Sub mode 99, for example, goes through
  // doEnterSewingMode and reaches the mode changer just like a plain sewing entry. Other values
  // send no event.
  switch (subMode) {
    case kStitchRegulatorFreeHand:
      if (itsCSwcModeChanger != nullptr) itsCSwcModeChanger->receiveEvSWCEnterFreeHandSewing(std::move(token));
      break;
    case kStitchRegulatorKLVSewing:
      if (itsCSwcModeChanger != nullptr) itsCSwcModeChanger->receiveEvSWCEnterKLVSewingMode(std::move(token));
      break;
    case kUserSewing:
    case kResetTension:
    case kResetToFactorySewing:
    case kResetToFactoryVYX:
    case kTestStitchoutButtonhole:
      doEnterSewingMode(std::move(token));
      break;
    case kAdjustmentBalance:
      doEnterServiceBalanceAdjustmentMode(std::move(token));
      break;
    default:
      break;
  }
}

void CSewingControllerMGR::doEnterSewingMode(SYMI::TConfirmationTokenPtr token) {
  if (itsCSwcModeChanger != nullptr) itsCSwcModeChanger->receiveEvSWCEnterSewingMode(std::move(token));
}

void CSewingControllerMGR::doEnterStitchRegulatorMode(SYMI::ESYMISubModes subMode,
                                                      SYMI::TConfirmationTokenPtr token) {
  if (itsCSwcModeChanger == nullptr) return;
  // Only 5 and 6 are taken here, with the same events as in doEnterServiceMode; the other service
  // sub modes have no effect.
  if (subMode == kStitchRegulatorFreeHand) {
    itsCSwcModeChanger->receiveEvSWCEnterFreeHandSewing(std::move(token));
  } else if (subMode == kStitchRegulatorKLVSewing) {
    itsCSwcModeChanger->receiveEvSWCEnterKLVSewingMode(std::move(token));
  }
}

void CSewingControllerMGR::doEnterServiceBalanceAdjustmentMode(SYMI::TConfirmationTokenPtr token) {
  if (itsCSwcModeChanger != nullptr) {
    itsCSwcModeChanger->receiveEvSWCEnterServiceBalanceAdjustmentMode(std::move(token));
  }
}

void CSewingControllerMGR::doInitialize(SYMI::TConfirmationTokenPtr token) {
  bool started = true;
  if (itsCStitchManager != nullptr) started = itsCStitchManager->startBehavior();
  // The call stands left of the && so that the mode changer is started even when the stitch
  // manager failed. With false from the first and true from the second, started ends as false.
  if (itsCSwcModeChanger != nullptr) started = itsCSwcModeChanger->startBehavior() && started;
  // Only a failure is reported from here, and only if a token was given; success is not confirmed
  // by this method.
  if (!started && !token.isNull()) token->confirmFatalError();
}

void CSewingControllerMGR::doPrepareModeChange(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                                               SYMI::TConfirmationTokenPtr token) {
  if (itsCSwcModeChanger != nullptr) itsCSwcModeChanger->prepareModeChange(runMode, subMode);
  // The token is not passed on but let go here, after prepareModeChange has waited for the
  // handling. Dropping it earlier would release it while the change is still being prepared.
  token = SYMI::TConfirmationTokenPtr();
}

void CSewingControllerMGR::doPrepareTerminate(SYMI::TConfirmationTokenPtr token) {
  traceLine(4, "  confirmDone() from CSewingControllerMGR->doPrepareTerminateAndConfirm() ");
  if (itsCSwcModeChanger != nullptr) itsCSwcModeChanger->receiveEvSWCPrepareTerminate(std::move(token));
}

bool CSewingControllerMGR::doReadConfiguration() {
  // Without a mode changer the answer is false, so doCreateSubSystem has to run before the
  // configuration is read.
  return itsCSwcModeChanger != nullptr && itsCSwcModeChanger->readConfiguration();
}

void CSewingControllerMGR::onSystemInitialized() { REZ::CSwcUtilityStitches::setStorageReady(true); }

bool CSewingControllerMGR::doResolveRelations() {
  (void)LMSI::ILengthMeasurementSystemMGR::getInstance();
  // The message bus manager alone is enough. The persistence manager is asked for only when there
  // is none, and then decides the result; the length measurement manager fetched above does not
  // count.
  if (MSBI::IMsgBusMGR::instance() != nullptr) return true;
  return PLAI::IPersistenceMGR::getInstance() != nullptr;
}

void CSewingControllerMGR::doStart() {
  // Unlike doPrepareTerminate, the start and terminate events carry no token.
  if (itsCSwcModeChanger != nullptr) itsCSwcModeChanger->receiveEvSWCDoStart();
}

void CSewingControllerMGR::doTerminate() {
  if (itsCSwcModeChanger != nullptr) itsCSwcModeChanger->receiveEvSWCTerminate();
}

bool CSewingControllerMGR::isSewingModeActive() const {
  return itsCSwcModeChanger != nullptr && itsCSwcModeChanger->isSewingModeActive();
}

// Not the opposite of isSewingModeActive: before creation both are false.
bool CSewingControllerMGR::isSewingSilent() const {
  return itsCSwcModeChanger != nullptr && itsCSwcModeChanger->isSewingSilent();
}

bool CSewingControllerMGR::isSilentRunMode(std::int32_t runMode, std::int32_t subMode) const {
  // Setup is silent whatever the sub mode. A run mode outside Setup and the four with sewing sub
  // modes is neither silent nor sewing.
  if (runMode == SYMI::eSetup) return true;
  return hasSewingSubModes(runMode) && !isIdleSubMode(subMode) && !isSewingSubMode(subMode);
}

bool CSewingControllerMGR::isSewingRunMode(std::int32_t runMode, std::int32_t subMode) const {
  // Sewing and StitchRegulator count as sewing even when idle, Service and ProductionTest only
  // with a listed sub mode. Service with 91 fails this test but passes the one below.
  if ((runMode == SYMI::eSewing || runMode == SYMI::eStitchRegulator) && isIdleSubMode(subMode)) {
    return true;
  }
  return hasSewingSubModes(runMode) && isSewingSubMode(subMode);
}

}  // namespace SWC
