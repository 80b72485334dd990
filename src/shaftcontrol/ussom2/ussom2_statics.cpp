/*
 * Has the trace source built at start-up rather than on first use.
 */
#include "shaftcontrol/ussom2/ussom2_statics.h"

#include "shaftcontrol/ussom2/upper_shaft_security.h"

namespace USSOM2 {

void buildStatics() { (void)getTraceSource(); }

}  // namespace USSOM2
