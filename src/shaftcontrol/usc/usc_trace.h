// The upper shaft control's trace source.
#pragma once

#include "system/tcsi/trace_source.h"

namespace USC {

// "USC", default level Warning; built on first use.
TCSI::CTraceSource& getTraceSource();

// Builds the trace source (the start-up series, app/static_series.h).
void buildStatics();

// One line on "USC" at the level, when the level is on (of the kind given,
// else of the default kind).
void traceLine(std::int32_t level, const char* text);
void traceLine(std::int32_t level, std::int32_t kind, const char* text);

}  // namespace USC
