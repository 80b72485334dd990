// The trace source "IOPMgr" of the I/O point manager.
#pragma once

#include "system/tcsi/trace_source.h"

namespace IOPMgr {

// Built on first use (see core/mmu/pooled.h for the rules).
TCSI::CTraceSource& getTraceSource();

}  // namespace IOPMgr
