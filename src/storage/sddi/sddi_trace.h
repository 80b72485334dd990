// The trace source "SDDI" of the storage device interfaces: answers that a
// client does not take, and what the blocking catalog reports.
#pragma once

#include <cstdint>
#include <string_view>

#include "system/tcsi/trace_source.h"

namespace SDDI {

TCSI::CTraceSource& traceSource();

// One line of the source at the level, when the level is enabled.
void traceLine(std::int32_t level, std::string_view text);

}  // namespace SDDI
