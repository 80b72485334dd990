// The service-test interface package's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace SRCI {

// Builds the pool and channel of each service-test message: the user's
// confirmation, the response, the command.
void buildStatics();

}  // namespace SRCI
