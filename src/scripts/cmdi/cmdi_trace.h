// The trace source "CMDI" of the command-script package: where commands
// without a session of their own, the command factory and the script loader
// report.
#pragma once

#include <cstdint>
#include <string_view>

#include "system/tcsi/trace_source.h"

namespace CMDI {

// Built on first use (see core/mmu/pooled.h for the rules).
TCSI::CTraceSource& getTraceSource();

// One line of the given level and kind Default holding the text, when the
// level is enabled on the source.
void traceLine(std::int32_t level, std::string_view text);

}  // namespace CMDI
