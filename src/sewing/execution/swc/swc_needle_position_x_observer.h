// Receiver of the needle-position-X axis's state changes for the sewing
// controller. While the controller vetoes updates inside the stitch window
// (its main drive runs) a state change is ignored; otherwise its position is
// read and nothing further is done with it.
//
// Threads: made on the sewing controller's working thread, where the
// messages are delivered.
#pragma once

#include <cstdint>
#include <optional>

#include "axes/npxi/npx_messages.h"
#include "sewing/execution/swc/swc_object.h"

namespace SWC {

class ISewingController;

class CSwcNeedlePositionXObserver final : public NPXI::CMsgNPXStateChanged::CMsgNPXStateChangedReceiver,
                                          public ASwcObject {
 public:
  // The controller is not owned and must be given (assertion).
  explicit CSwcNeedlePositionXObserver(ISewingController* controller);

  void onMessage(NPXI::CMsgNPXStateChanged& message) override;

  ISewingController* getItsISewingController() const { return itsISewingController; }
  // The position of the last state change taken (none before one).
  std::optional<std::int32_t> getLastPositionSteps() const { return myLastPositionSteps; }

 private:
  ISewingController* itsISewingController;
  std::optional<std::int32_t> myLastPositionSteps;
};

}  // namespace SWC
