/*
 * Carries the bus through the subsystem phases. Creation stores it in an atomic pointer,
 * initialisation starts its statechart and posts the first event, termination closes it, and only
 * the destructor deletes it.
 */
#include "core/msb/msg_bus_mgr.h"

#include "core/msbi/msg_types.h"
#include "system/sym/manager_slot.h"

namespace MSB {

CMsgBusMGR::~CMsgBusMGR() {
  SYM::TManagerSlot<MSBI::IMsgBusMGR>::clear(this);
  delete bus_.exchange(nullptr);
}

void CMsgBusMGR::doCreateSubSystem() { bus_ = new CMsgBus(getThread()); }

void CMsgBusMGR::doInitialize(SYMI::TConfirmationTokenPtr token) {
  CMsgBus* bus = bus_;
  if (bus == nullptr || !bus->startBehavior()) {
    token->confirmFatalError();
    return;
  }
  auto* ev = new evInitializeMSB;
  // A refused event still belongs to the caller, hence the delete.
  if (!bus->OMReactive::send(ev)) {
    delete ev;
    token->confirmFatalError();
  }
}

void CMsgBusMGR::doStart() {
  if (MSBI::IMsgBus* bus = getBus()) {
    bus->send(new MSBI::CMsgAppModeStarted(getRunMode(), getSubMode()));
  }
}

void CMsgBusMGR::doTerminate() {
  CMsgBus* bus = bus_;
  // The exchange lets only the first call through, so the terminate event is posted at most once;
  // from here on getBus also answers null.
  if (bus == nullptr || terminated_.exchange(true)) return;
  // The bus stays until the manager goes: what is sent to it from now on
  // is dropped.
  bus->close();
  auto* ev = new evMSBTerminate;
  if (!bus->OMReactive::send(ev)) delete ev;
}

void CMsgBusMGR::doEnterAnyRunMode(SYMI::ERunModes, SYMI::ESYMISubModes,
                                   SYMI::TConfirmationTokenPtr) {
  if (CMsgBus* bus = bus_) bus->setStarted(true);
}

}  // namespace MSB
