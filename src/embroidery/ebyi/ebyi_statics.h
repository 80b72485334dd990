// The embroidery interface package's part of the program's start-up series
// (app/static_series.h), the registration of its message classes and its
// trace source "EBYI".
#pragma once

#include "system/tcsi/trace_source.h"

namespace EBYI {

// Built on first use, or by the series.
TCSI::CTraceSource& getTraceSource();

// Builds the package's trace source, the pool and channel of each message
// class, then the holders of the kept messages.
void buildStatics();

// Registers the creator of each message class with the message factory.
void registerMessages();

}  // namespace EBYI
