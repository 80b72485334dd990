/*
 * Passes the life cycle and the run modes on to one observer along two paths: direct calls for
 * loading, starting the statechart and choosing the ignore count, and events queued with `post`
 * for what the observer's statechart has to act on. `doCreateSubSystem` comes first, since the
 * later phases work on the observer and the parameter set it makes. A phase that cannot go on
 * answers false or confirms a fatal error on its token.
 */
#include "sensors/ltoom3/lower_thread_observer_mgr.h"

#include "parameters/pari/param_set_packer.h"
#include "sensors/ltoom3/lower_thread_observer.h"
#include "sensors/ltoom3/ltoom3_trace.h"
#include "storage/plai/persistence_mgr.h"

namespace LTOOM3 {

CLowerThreadObserverMGR::CLowerThreadObserverMGR() : TPassiveSubSystemMGR({"LTO", 15, 0, true, false}) {}

CLowerThreadObserverMGR::~CLowerThreadObserverMGR() = default;

void CLowerThreadObserverMGR::doCreateSubSystem() {
  observer_ = std::make_unique<CLowerThreadObserver>(getThread());
  parameters_ = std::make_unique<PARI::CPublicParamSetPacker>(kParameterSet);
}

bool CLowerThreadObserverMGR::doReadConfiguration() {
  // A set that does not load ends the phase before the observer's stored object is touched.
  if (!parameters_->load()) return false;
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  // The null test stands first, so no load is tried without a persistence manager; both failures
  // share one trace line and one answer.
  if (persistence == nullptr || !persistence->loadObject(*observer_, CLowerThreadObserver::kClassName)) {
    if (isTraceEnabled(TCSI::eTraceError)) {
      openTraceLine(TCSI::eTraceError)->writeCString("\"LowerThreadObserver\" could not be read");
    }
    return false;
  }
  // Without a detector nothing could ever be observed: a fault of the stored
  // object, which the start reports instead of running blind.
  if (observer_->getDetection().getDetectors().empty()) {
    if (isTraceEnabled(TCSI::eTraceError)) {
      openTraceLine(TCSI::eTraceError)->writeCString("\"LowerThreadObserver\" holds no thread-break detector");
    }
    return false;
  }
  return true;
}

bool CLowerThreadObserverMGR::doResolveRelations() {
  const bool persistence = PLAI::IPersistenceMGR::getInstance() != nullptr;
  return CThreadBreakDetection::checkRelations() && persistence;
}

void CLowerThreadObserverMGR::doInitialize(SYMI::TConfirmationTokenPtr token) {
  // The detection is initialised only once the observer's statechart runs; otherwise a token that
  // is not null gets the fatal error.
  if (observer_->startBehavior()) {
    observer_->getDetection().initialize(token);
  } else if (!token.isNull()) {
    token->confirmFatalError();
  }
}

void CLowerThreadObserverMGR::doStart() { post(*observer_, new evLTOStart()); }

void CLowerThreadObserverMGR::enterOperational() { post(*observer_, new evLTOEnterOperational()); }

void CLowerThreadObserverMGR::doEnterSewingMode(SYMI::TConfirmationTokenPtr /*token*/) {
  // Set directly and before the event is queued, so the count is in place when the observer takes
  // the event.
  observer_->getDetection().useSewingIgnoreStitches();
  enterOperational();
}

void CLowerThreadObserverMGR::doEnterEmbroideryMode(SYMI::TConfirmationTokenPtr /*token*/) {
  observer_->getDetection().useEmbroideryIgnoreStitches();
  enterOperational();
}

void CLowerThreadObserverMGR::doEnterStitchRegulatorMode(SYMI::TConfirmationTokenPtr /*token*/) {
  observer_->getDetection().useKlvIgnoreStitches();
  enterOperational();
}

void CLowerThreadObserverMGR::doEnterRunModeAs(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                                               SYMI::TConfirmationTokenPtr /*token*/) {
  if (subMode == kSensorLowerBobbin) {
    post(*observer_, new evLTOEnterService());
  } else if (subMode == kUserSewing && runMode == SYMI::eSetup) {
    // Sewing counts only together with the setup run mode, embroidery in every run mode: sub mode
    // 91 outside setup falls through to locked, 130 becomes operational regardless.
    observer_->getDetection().useSewingIgnoreStitches();
    enterOperational();
  } else if (subMode == kUserEmbroidery) {
    observer_->getDetection().useEmbroideryIgnoreStitches();
    enterOperational();
  } else {
    post(*observer_, new evLTOEnterLocked());
  }
}

void CLowerThreadObserverMGR::doEnterAnyRunMode(SYMI::ERunModes /*runMode*/, SYMI::ESYMISubModes /*subMode*/,
                                                SYMI::TConfirmationTokenPtr /*token*/) {
  post(*observer_, new evLTOEnterLocked());
}

void CLowerThreadObserverMGR::doPrepareTerminate(SYMI::TConfirmationTokenPtr token) {
  // The token moves into the event, so this call can return while the observer still has to end.
  post(*observer_, new evLTODeInit(std::move(token)));
}

void CLowerThreadObserverMGR::doTerminate() {
  // The reverse of the order of creation.
  parameters_.reset();
  observer_.reset();
}

LTOI::ILowerThreadObserver* CLowerThreadObserverMGR::getLowerThreadObserver() { return observer_.get(); }

}  // namespace LTOOM3
