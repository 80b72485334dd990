// The sewing processor package's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace REZ {

// The paged pool of the stitch commands, then the trace source "REZ".
void buildStatics();

}  // namespace REZ
