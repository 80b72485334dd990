/*
 * Calls `getTraceSource` for its effect alone; the returned source is dropped.
 */
#include "serialization/seri/seri_statics.h"

#include "serialization/seri/trace.h"

namespace SERI {

void buildStatics() { (void)getTraceSource(); }

}  // namespace SERI
