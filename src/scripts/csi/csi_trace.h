// The trace source "CSI" of the command script interpreter: its running
// state, the results it sends and the host's streams it cannot serve.
#pragma once

#include <cstdint>
#include <string_view>

#include "system/tcsi/trace_source.h"

namespace CSI {

// Built on first use (see core/mmu/pooled.h for the rules); level Warning.
TCSI::CTraceSource& getTraceSource();

// One line of the given level and kind Processing holding the text, when the
// level is enabled on the source.
void traceLine(std::int32_t level, std::string_view text);

}  // namespace CSI
