#include "scripts/cmdi/cmdi_statics.h"

#include "scripts/cmdi/cmd_output.h"
#include "scripts/cmdi/cmdi_events.h"
#include "scripts/cmdi/cmdi_trace.h"

namespace CMDI {

void buildStatics() {
  (void)evCMDISetSessionVariable::getPool();
  CMsgCMDOutput::buildPoolAndChannel();
  (void)getTraceSource();
}

}  // namespace CMDI
