#include "io/iopmgr/iopmgr_statics.h"

#include "io/iopmgr/iopmgr_trace.h"

namespace IOPMgr {

void buildStatics() { (void)getTraceSource(); }

}  // namespace IOPMgr
