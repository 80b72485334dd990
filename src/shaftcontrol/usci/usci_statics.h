// The upper shaft control's interface package's part of the program's
// start-up series (app/static_series.h), and the registration of its message
// classes.
#pragma once

namespace USCI {

// Builds the pool and channel of `CMsgUSCState`.
void buildStatics();

// Registers the creator of `CMsgUSCState` with the message factory.
void registerMessages();

}  // namespace USCI
