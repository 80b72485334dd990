#include "scripts/cmdi/cmdi_statics.h"

#include "scripts/cmdi/cmd_output.h"
#include "scripts/cmdi/cmdi_events.h"
#include "scripts/cmdi/cmdi_trace.h"

namespace CMDI {

void buildStatics() {
  (void)evCMDIDoExecute::getPool();
  (void)evCMDIWaitForTimeout::getPool();
  (void)evCMDICancelTimeout::getPool();
  (void)evCMDITerminate::getPool();
  (void)evCMDISetSessionVariable::getPool();
  (void)evCMDILock::getPool();
  CMsgCMDOutput::buildPoolAndChannel();
  (void)getTraceSource();
}

}  // namespace CMDI
