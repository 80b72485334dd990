// The system manager package's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace SYM {

// Builds the trace source "SYM".
void buildStatics();

}  // namespace SYM
