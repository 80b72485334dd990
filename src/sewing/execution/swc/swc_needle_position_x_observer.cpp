/*
 * Stores the position from each axis state change unless the controller vetoes it.
 */
#include "sewing/execution/swc/swc_needle_position_x_observer.h"

#include "sewing/controller/swc/sewing_controller_interface.h"
#include "system/tcsi/assertion.h"

namespace SWC {
namespace {
constexpr const char* kSwcNeedlePositionXObserverSource = "swc/defaultconfig/cswcneedlepositionxobserver";
}

CSwcNeedlePositionXObserver::CSwcNeedlePositionXObserver(ISewingController* controller)
    : itsISewingController(controller) {
  TCSI::assertThat(controller != nullptr, kSwcNeedlePositionXObserverSource);
}

void CSwcNeedlePositionXObserver::onMessage(NPXI::CMsgNPXStateChanged& message) {
  // The veto is tested before anything is stored, so the position from before it stays readable,
  // or none if there was none.
  if (itsISewingController->isUpdateInWindowVetoed()) return;
  myLastPositionSteps = message.getLastPositionSteps();
}

}  // namespace SWC
