// The trace source "REZ" of the sewing processor package, on which the stitch
// program model, the processor and the stitch supply report: errors at
// level 2, warnings at level 3, value echoes at level 4.
#pragma once

#include <cstdint>
#include <source_location>
#include <string_view>

#include "system/tcsi/trace_source.h"

namespace REZ {

// Built on first use (see core/mmu/pooled.h for the rules); default level 3.
TCSI::CTraceSource& traceSource();

// The source "REZ_Time" on which the model times its costly copies (scope
// timers at level 4), so that they can be followed apart from the package's
// other lines; default level 3.
TCSI::CTraceSource& timeTraceSource();

// One line of the given level and kind (Default unless given), when the
// level is enabled.
void traceLine(std::int32_t level, std::string_view text);
void traceLine(std::int32_t level, std::int32_t kind, std::string_view text);

// A base-class operation that a subclass had to replace was reached: the
// error line (its qualified name, "()", two blanks and why) and an assertion
// failure in the given source, at the caller's line. Never returns.
[[noreturn]] void failBaseOperation(
    std::string_view line, const char* assertSource,
    std::source_location where = std::source_location::current());

}  // namespace REZ
