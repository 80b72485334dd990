/*
 * Creates the observer and its parameter set, gives the observer its sensor and exception manager,
 * and turns run mode changes into events for its statechart. Creation has to come first, because
 * the later phases use both objects without a null check. Resolving relations has to precede
 * initialisation, where the observer needs its sensor.
 */
#include "sensors/utofum/upper_thread_observer_mgr.h"

#include "io/iopi/io_point_casts.h"
#include "io/iopi/io_point_mgr.h"
#include "parameters/pari/param_set_packer.h"
#include "sensors/utofum/upper_thread_observer.h"
#include "storage/plai/persistence_mgr.h"
#include "system/tcsi/assertion.h"

namespace UTOFum {
namespace {

// Owns the event until it is accepted: a refused one is deleted here before the assertion reports
// it. The cast selects the statechart's send, because the observer also inherits a send from its
// message sender base and the bare name would be ambiguous.
void post(CUpperThreadObserver& observer, oxf::OMEvent* event) {
  if (static_cast<oxf::OMReactive&>(observer).send(event)) return;
  delete event;
  TCSI::assertThat(false, "utofum/defaultconfig/cupperthreadobservermgr");
}

}  // namespace

CUpperThreadObserverMGR::CUpperThreadObserverMGR() : TPassiveSubSystemMGR({"UTO", 5}) {}

// Defined here because the unique_ptr members need complete types, which the header only
// forward-declares.
CUpperThreadObserverMGR::~CUpperThreadObserverMGR() = default;

void CUpperThreadObserverMGR::doCreateSubSystem() {
  observer_ = std::make_unique<CUpperThreadObserver>(getThread());
  parameters_ = std::make_unique<PARI::CPublicParamSetPacker>(kParameterSet);
}

bool CUpperThreadObserverMGR::doReadConfiguration() {
  if (!parameters_->load()) return false;
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  // A missing persistence manager and a failed load both end in the trace line below; a parameter
  // set that fails to load has already returned without it.
  if (persistence != nullptr && persistence->loadObject(*observer_, CUpperThreadObserver::kClassName)) return true;
  if (TCSI::isTraceEnabled(getTraceSource(), TCSI::eTraceError)) {
    TCSI::openTraceLine(getTraceSource(), TCSI::eTraceError, TCSI::eKindDefault)
        ->writeCString("\"UTOFum::CUpperThreadObserver\" could not be read");
  }
  return false;
}

bool CUpperThreadObserverMGR::doResolveRelations() {
  IOPI::IIOPointMGR* const points = IOPI::getIOPointMGR();
  if (points == nullptr) return false;
  observer_->setSensor(IOPI::castToDigitalInput(points->getIOPoint(CUpperThreadObserver::kSensorName)));
  observer_->setExceptionManager(EXMI::IExmMGR::instance());
  return true;
}

void CUpperThreadObserverMGR::doInitialize(SYMI::TConfirmationTokenPtr token) { observer_->initialize(token); }

void CUpperThreadObserverMGR::doEnterRunModeAs(SYMI::ERunModes runMode, SYMI::ESYMISubModes /*subMode*/,
                                               SYMI::TConfirmationTokenPtr /*token*/) {
  if (runMode == SYMI::eService || runMode == SYMI::eProductionTest) post(*observer_, new evUTOEnterSRCMode());
}

// Sent whatever the current mode is, as the manager does not remember whether it started the
// service test.
void CUpperThreadObserverMGR::doPrepareModeChange() { post(*observer_, new evUTOPrepareModeChange()); }

void CUpperThreadObserverMGR::doTerminate() {
  observer_.reset();
  parameters_.reset();
}

UTOI::IUpperThreadObserver* CUpperThreadObserverMGR::getUpperThreadObserver() { return observer_.get(); }

}  // namespace UTOFum
