// The trace source "MGC" of the message controller: the host's texts it
// cannot serve and the messages it cannot forward.
#pragma once

#include <cstdint>
#include <string_view>

#include "system/tcsi/trace_source.h"

namespace MGC {

// Built on first use; level Warning.
TCSI::CTraceSource& getTraceSource();

// One line of the given level and kind Processing, when the level is enabled.
void traceLine(std::int32_t level, std::string_view text);

}  // namespace MGC
