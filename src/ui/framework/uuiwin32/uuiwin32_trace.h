// The trace source "UUIWin32" of the screen window: what goes wrong with the
// window, its position and its screen copies.
#pragma once

#include <string_view>

#include "system/tcsi/trace_source.h"

namespace UUIWin32 {

// Built on first use; level Warning.
TCSI::CTraceSource& getTraceSource();
void traceError(std::string_view text);
void traceInfo(std::string_view text);

// The package in the program's start-up series (app/static_series.h): its
// trace source.
void buildStatics();

}  // namespace UUIWin32
