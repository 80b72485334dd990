/*
 * Calls the accessor once so that the trace source exists from start-up.
 */
#include "system/twd/twd_statics.h"

#include "system/twd/twd_trace.h"

namespace TWD {

void buildStatics() { (void)traceSource(); }

}  // namespace TWD
