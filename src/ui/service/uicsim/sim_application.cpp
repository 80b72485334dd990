/*
 * Owns the two simulations through raw pointers and ties the fabric's late creation to a flag that
 * create sets and terminateChildren clears.
 */
#include "ui/service/uicsim/sim_application.h"

#include "parameters/pari/param_ids.h"
#include "ui/framework/uici/ui_confirmation_token.h"
#include "ui/service/uicsim/sim_bobbin_winder.h"
#include "ui/service/uicsim/sim_fabric.h"

namespace UICSim {

CUISimulation::CUISimulation() : IUISubApp("CUISimulation") {}

CUISimulation::~CUISimulation() { terminateChildren(); }

bool CUISimulation::create() {
  created_ = true;
  winder_ = new CUICSimBobbinWinder();
  return true;
}

CSimFabricObserver* CUISimulation::getFabricObserver() {
  if (fabric_ == nullptr && created_) fabric_ = new CSimFabricObserver();
  return fabric_;
}

void CUISimulation::activate(UICI::CUIConfirmationTokenPtr token) {
  getContainer().start();
  setParamFilter(PARI::VYX_PRESSER_FOOT_NAME, true);
  // The token is let go last, once the container has started and the parameter filter is set.
  token = nullptr;
}

void CUISimulation::deactivate(UICI::CUIConfirmationTokenPtr token) { token = nullptr; }

void CUISimulation::startRunMode() {}

void CUISimulation::terminateChildren() {
  // Cleared first, so getFabricObserver makes no new fabric from here on; the nulled pointers let
  // the destructor call this again harmlessly.
  created_ = false;
  delete fabric_;
  fabric_ = nullptr;
  delete winder_;
  winder_ = nullptr;
}

void CUISimulation::onMessage(PARI::CMsgPARParameterChanged&) {}

}  // namespace UICSim
