// The trace source "UIF" of the UI framework's widgets, models and images.
#pragma once

#include "system/tcsi/trace_source.h"

namespace UIF {

// Built on first use; level Warning.
TCSI::CTraceSource& getTraceSource();

}  // namespace UIF
