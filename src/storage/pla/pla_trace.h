// The trace source "PLA" of the persistence package: what the EEPROM device
// and the compressed buffers report.
#pragma once

#include <string_view>

#include "system/tcsi/trace_source.h"

namespace PLA {

TCSI::CTraceSource& traceSource();

// One line of the source at the level, when the level is enabled.
void traceLine(std::int32_t level, std::string_view text);

}  // namespace PLA
