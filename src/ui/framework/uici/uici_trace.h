// The trace source "UICI" of the UI interface package: tokens, things and
// the UI statecharts.
#pragma once

#include "system/tcsi/trace_source.h"

namespace UICI {

// Built on first use; level Warning.
TCSI::CTraceSource& getTraceSource();

}  // namespace UICI
