/*
 * Calls the accessor only for its side effect, building the static.
 */
#include "core/msb/msb_statics.h"

#include "core/msb/msb_trace.h"

namespace MSB {

void buildStatics() { (void)traceSource(); }

}  // namespace MSB
