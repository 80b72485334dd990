// The sewing processor package's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace REZ {

// The paged pools of the stitch commands, of the actions, of the
// combinations, of the patterns, of the segments and of the dual-layered
// commands, then the trace sources "REZ_Time" and "REZ".
void buildStatics();

}  // namespace REZ
