// The trace source "SERI" of the serialization package, through which the
// factories, collections and streamers report what they meet in their input.
#pragma once

#include <cstdint>
#include <string_view>

#include "system/tcsi/trace_source.h"

namespace SERI {

TCSI::CTraceSource& getTraceSource();

// One line of the given level and kind Default holding the text, when the
// level is enabled on the source.
void traceLine(std::int32_t level, std::string_view text);

}  // namespace SERI
