// The trace source "PDU" of the conversion tables, on which a table that
// cannot be used says why.
#pragma once

#include <string_view>

#include "system/tcsi/trace_source.h"

namespace PDU {

// Built on first use (see core/mmu/pooled.h for the rules).
TCSI::CTraceSource& getTraceSource();

// One line of the given level, kind Default, when the level is enabled.
void traceLine(std::int32_t level, std::string_view text);

}  // namespace PDU
