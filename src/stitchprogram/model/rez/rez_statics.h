// The sewing processor package's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace REZ {

// The paged pools of the stitch commands, of the actions and of the
// segments, then the trace source "REZ".
void buildStatics();

}  // namespace REZ
