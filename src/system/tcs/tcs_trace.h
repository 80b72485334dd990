// The trace source of the trace control ("TCS"), also the source of the
// log's own records (sync, tick, assertion).
#pragma once

#include "system/tcsi/trace_source.h"

namespace TCS {

TCSI::CTraceSource& getTraceSource();

}  // namespace TCS
