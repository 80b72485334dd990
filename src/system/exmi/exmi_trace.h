// The trace source "EXMI" of the exception package.
#pragma once

#include "system/tcsi/trace_source.h"

namespace EXMI {

TCSI::CTraceSource& traceSource();

}  // namespace EXMI
