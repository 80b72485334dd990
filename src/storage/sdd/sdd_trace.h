// The trace source "SDD" of the storage device manager and its device
// automata.
#pragma once

#include <cstdint>
#include <string_view>

#include "system/tcsi/trace_source.h"

namespace SDD {

TCSI::CTraceSource& traceSource();

// One line of the source at the level, when the level is enabled.
void traceLine(std::int32_t level, std::string_view text);

}  // namespace SDD
