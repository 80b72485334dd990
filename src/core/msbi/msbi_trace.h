// The trace source "MSBI" of the bus's handler and message package.
#pragma once

#include "system/tcsi/trace_source.h"

namespace MSBI {

TCSI::CTraceSource& traceSource();

}  // namespace MSBI
