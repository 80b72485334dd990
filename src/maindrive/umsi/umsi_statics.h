// The main drive's interface package's part of the program's start-up
// series (app/static_series.h), the registration of its message classes and
// its trace source "UMSI".
#pragma once

#include "system/tcsi/trace_source.h"

namespace UMSI {

// Built on first use, or by the series.
TCSI::CTraceSource& getTraceSource();

// Builds the package's trace source, then the pool and channel of each
// message class of the package.
void buildStatics();

// Registers the creator of each message class with the message factory.
void registerMessages();

}  // namespace UMSI
