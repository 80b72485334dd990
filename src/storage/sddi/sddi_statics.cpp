/*
 * Constructs the trace source during start-up by calling its accessor once.
 */
#include "storage/sddi/sddi_statics.h"

#include "storage/sddi/sddi_trace.h"

namespace SDDI {

void buildStatics() { (void)traceSource(); }

}  // namespace SDDI
