#include "storage/pla/pla_statics.h"

#include "storage/pla/pla_trace.h"

namespace PLA {

void buildStatics() { (void)traceSource(); }

}  // namespace PLA
