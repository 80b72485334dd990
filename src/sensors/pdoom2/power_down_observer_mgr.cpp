#include "sensors/pdoom2/power_down_observer_mgr.h"

#include "sensors/pdoom2/power_down_observer.h"
#include "system/tcsi/assertion.h"

namespace PDOOM2 {

CPowerDownObserverMGR::CPowerDownObserverMGR() : TPassiveSubSystemMGR({"PDO", 0}) {}

CPowerDownObserverMGR::~CPowerDownObserverMGR() = default;

// The statechart starts with the observer: subsystems initialised before
// this one register their callbacks in their own initialisation, and a
// registration that reached a statechart not yet started would be lost.
void CPowerDownObserverMGR::doCreateSubSystem() {
  observer_ = std::make_unique<CPowerDownObserver>(getThread());
  const bool started = observer_->startBehavior();
  TCSI::assertThat(started, "pdoom2/defaultconfig/cpowerdownobservermgr");
}

void CPowerDownObserverMGR::doInitialize(SYMI::TConfirmationTokenPtr token) { observer_->initialize(token); }

void CPowerDownObserverMGR::doPrepareTerminate(SYMI::TConfirmationTokenPtr token) {
  auto* event = new evPDODeInit(std::move(token));
  if (observer_->send(event)) return;
  delete event;
  TCSI::assertThat(false, "pdoom2/defaultconfig/cpowerdownobservermgr");
}

void CPowerDownObserverMGR::doTerminate() { observer_.reset(); }

PDOI::IPowerDownObserver* CPowerDownObserverMGR::getPowerDownObserver() { return observer_.get(); }

}  // namespace PDOOM2
