// Receiver of the needle-position-X axis's state changes for the sewing
// controller. So far it only holds the controller: the state-change message
// comes with the stepper axes.
#pragma once

#include "sewing/execution/swc/swc_object.h"

namespace SWC {

class ISewingController;

class CSwcNeedlePositionXObserver final : public ASwcObject {
 public:
  // The controller is not owned.
  explicit CSwcNeedlePositionXObserver(ISewingController* controller)
      : itsISewingController(controller) {}

  ISewingController* getItsISewingController() const { return itsISewingController; }

 private:
  ISewingController* itsISewingController;
};

}  // namespace SWC
