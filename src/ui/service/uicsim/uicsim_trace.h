// The trace source "UICSim" of the simulation's models.
#pragma once

#include "system/tcsi/trace_source.h"

namespace UICSim {

// Built on first use; default level 3 (warning).
TCSI::CTraceSource& traceSource();

}  // namespace UICSim
