/*
 * Calls `traceSource` for its side effect of building the source; the reference is dropped.
 */
#include "ui/service/uicsrc/uicsrc_statics.h"

#include "ui/service/uicsrc/uicsrc_trace.h"

namespace UICSrc {

void buildStatics() { (void)traceSource(); }

}  // namespace UICSrc
