// The sewing processor. So far it is only installed; supplying stitches
// comes with the stitch supply.
#pragma once

#include "stitchprogram/supply/uspi/universal_sewing_processor_mgr.h"

namespace REZ {

class CUniversalSewingProcessorMGR final : public USPI::IUniversalSewingProcessorMGR {};

}  // namespace REZ
