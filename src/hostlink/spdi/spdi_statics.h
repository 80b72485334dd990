// The serial protocol interface package's part of the program's start-up
// series (app/static_series.h).
#pragma once

namespace SPDI {

// Builds the pools and channels of `CMsgSPDSend` and `CMsgSPDReceive`.
void buildStatics();

}  // namespace SPDI
