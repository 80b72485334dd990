// The parameter package's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace PARI {

// The five parameter messages (each its pool and channel), the pools of the
// parameters, their values, their extra data and the observer-list nodes,
// the paged pools of the two set kinds, the trace source "PARI", then the
// per-id receiver tables and the cache of last values, in that order.
void buildStatics();

}  // namespace PARI
