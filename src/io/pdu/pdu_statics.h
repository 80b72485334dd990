// The conversion tables' part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace PDU {

// Builds the trace source "PDU".
void buildStatics();

}  // namespace PDU
