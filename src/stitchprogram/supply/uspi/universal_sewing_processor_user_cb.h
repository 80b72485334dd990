// `IUniversalSewingProcessorUserCB`: how the stitch supply calls the sewing
// controller. The sewing controller implements it and registers it with the
// sewing processor; it may be missing, so every caller asks the holder
// (`REZ::CUniversalSewingProcessorCB`) first and does nothing without one.
//
// Declared so far: the notifications of the stitch generators and the
// publishing of parameters; the controller's other operations join with the
// parts of the stitch supply that call them.
#pragma once

#include <cstdint>

#include "parameters/pari/parameter.h"

namespace USPI {

class IUniversalSewingProcessorUserCB {
 public:
  virtual ~IUniversalSewingProcessorUserCB() = default;

  // A tie-up or add-on run has gone through its stitches.
  virtual void onGeneratorFinished() = 0;
  // Stitches now come back along the stitch history.
  virtual void onBackSteppingActive() = 0;
  // Stitches come from the stitch program again.
  virtual void onRegularSewing() = 0;
  // Asks for a change of a bool parameter (the controller sends the request).
  virtual void sendBoolParameter(std::int32_t parameterId, bool value) = 0;
  // Announces a value (the controller queues the parameter-changed message).
  virtual void publishParameter(const PARI::TParameterConstPtr& parameter) = 0;
};

}  // namespace USPI
