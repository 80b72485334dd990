// The serialization package's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace SERI {

// Builds the trace source "SERI".
void buildStatics();

}  // namespace SERI
