// The trace source "EXM" of the exception manager.
#pragma once

#include "system/tcsi/trace_source.h"

namespace EXM {

TCSI::CTraceSource& traceSource();

}  // namespace EXM
