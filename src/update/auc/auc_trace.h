// The update package's trace source "AUC" (level 3 by default).
#pragma once

#include <cstdint>
#include <string>

#include "system/tcsi/trace_source.h"

namespace AUC {

TCSI::CTraceSource& getTraceSource();
// A line of the level on "AUC", kind Default, when the level is enabled.
void traceLine(std::int32_t level, const std::string& text);

}  // namespace AUC
