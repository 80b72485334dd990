// The trace source "MSB" of the message bus and its manager.
#pragma once

#include "system/tcsi/trace_source.h"

namespace MSB {

TCSI::CTraceSource& traceSource();

}  // namespace MSB
