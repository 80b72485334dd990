// The trace source "TWD" of the thread watchdog.
#pragma once

#include "system/tcsi/trace_source.h"

namespace TWD {

TCSI::CTraceSource& traceSource();

}  // namespace TWD
