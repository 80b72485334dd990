#include "core/msb/msg_bus_mgr.h"

#include "core/msbi/msg_types.h"
#include "system/sym/manager_slot.h"

namespace MSB {

CMsgBusMGR::~CMsgBusMGR() {
  SYM::TManagerSlot<MSBI::IMsgBusMGR>::clear(this);
  // Only a bus that was never handed to the runtime for ending is left here.
  delete bus_;
}

void CMsgBusMGR::doCreateSubSystem() { bus_ = new CMsgBus(getThread()); }

void CMsgBusMGR::doInitialize(SYMI::TConfirmationTokenPtr token) {
  if (bus_ == nullptr || !bus_->startBehavior()) {
    token->confirmFatalError();
    return;
  }
  auto* ev = new evInitializeMSB;
  if (!bus_->OMReactive::send(ev)) {
    delete ev;
    token->confirmFatalError();
  }
}

void CMsgBusMGR::doStart() {
  if (bus_ != nullptr) bus_->send(new MSBI::CMsgAppModeStarted(getRunMode(), getSubMode()));
}

void CMsgBusMGR::doTerminate() {
  if (bus_ == nullptr) return;
  // The bus ends on its own thread and the runtime deletes it there.
  bus_->setDeleteAfterEnd(true);
  auto* ev = new evMSBTerminate;
  if (!bus_->OMReactive::send(ev)) {
    delete ev;
    delete bus_;
  }
  bus_ = nullptr;
}

void CMsgBusMGR::doEnterAnyRunMode(SYMI::ERunModes, SYMI::ESYMISubModes,
                                   SYMI::TConfirmationTokenPtr) {
  if (bus_ != nullptr) bus_->setStarted(true);
}

}  // namespace MSB
