// The trace source "SDDWin32" of the directory devices.
#pragma once

#include <cstdint>
#include <string_view>

#include "system/tcsi/trace_source.h"

namespace SDDWin32 {

TCSI::CTraceSource& traceSource();

// One line of the source at the level, when the level is enabled.
void traceLine(std::int32_t level, std::string_view text);

}  // namespace SDDWin32
