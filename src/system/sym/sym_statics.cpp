/*
 * Calling the accessor once constructs its function-local static trace source.
 */
#include "system/sym/sym_statics.h"

#include "system/sym/sym_trace.h"

namespace SYM {

void buildStatics() { (void)symTrace(); }

}  // namespace SYM
