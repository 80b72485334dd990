// The trace interface package's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace TCSI {

// Builds the paged pools of the trace line writers: null, trace record, tee.
void buildStatics();

}  // namespace TCSI
