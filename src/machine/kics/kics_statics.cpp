/*
 * Asks both termination events for their pools, so start-up builds them.
 */
#include "machine/kics/kics_statics.h"

#include "machine/kics/key_input_control.h"

namespace KICS {

void buildStatics() {
  (void)evKICSTerminate::getPool();
  (void)evKICSPrepareTerminate::getPool();
}

}  // namespace KICS
