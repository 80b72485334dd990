// The sewing component's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace UICSew {

// The stitch editor's paged pool of points, then the trace source "UICSew".
void buildStatics();

}  // namespace UICSew
