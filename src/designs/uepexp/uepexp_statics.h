// The design model's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace UEPExp {

// The paged pool of the stitch entries, then the trace source "UEPExp".
void buildStatics();

}  // namespace UEPExp
