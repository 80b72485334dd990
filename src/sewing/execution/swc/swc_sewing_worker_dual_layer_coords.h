// The sewing worker for dual-layered coordinates: the one worker strategy the
// sewing controller creates. So far it is the recording worker of its base.
#pragma once

#include "sewing/execution/swc/swc_sewing_worker.h"

namespace SWC {

class CSwcSewingWorkerDualLayerCoords final : public CSwcSewingWorker {
 public:
  CSwcSewingWorkerDualLayerCoords(const CSwcConfiguration* configuration,
                                  ISewingController* controller);
};

}  // namespace SWC
