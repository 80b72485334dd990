// The trace source "UICUtil" of the UI utilities: resources that could not
// be found or read (pictures, pages, font files).
#pragma once

#include <cstdint>
#include <string_view>

#include "system/tcsi/trace_source.h"

namespace UICUtil {

// Built on first use; level Warning.
TCSI::CTraceSource& traceSource();
// One line of the given level, when the level is enabled.
void traceLine(std::int32_t level, std::string_view text);

}  // namespace UICUtil
