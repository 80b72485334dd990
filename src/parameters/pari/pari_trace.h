// The trace source "PARI" of the parameter package: what the parameters, sets
// and parameter messages refuse or report.
#pragma once

#include "system/tcsi/trace_source.h"

namespace PARI {

TCSI::CTraceSource& traceSource();

}  // namespace PARI
