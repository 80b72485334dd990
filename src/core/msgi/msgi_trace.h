// The trace source "MSGI" of the message package, on which the factory and
// the receiver threads report what stops the system.
#pragma once

#include "system/tcsi/trace_source.h"

namespace MSGI {

// Built on first use (see core/mmu/pooled.h for the rules).
TCSI::CTraceSource& getTraceSource();

}  // namespace MSGI
