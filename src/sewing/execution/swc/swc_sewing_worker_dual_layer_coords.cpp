#include "sewing/execution/swc/swc_sewing_worker_dual_layer_coords.h"

namespace SWC {

CSwcSewingWorkerDualLayerCoords::CSwcSewingWorkerDualLayerCoords(
    const CSwcConfiguration* configuration, ISewingController* controller)
    : CSwcSewingWorker(configuration, controller) {}

}  // namespace SWC
