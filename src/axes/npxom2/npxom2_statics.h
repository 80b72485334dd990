// The needle position X handler's trace source "NPXOM2", the package's part
// of the program's start-up series (app/static_series.h), and the
// registration of its stored type with the global factory.
#pragma once

#include <cstdint>
#include <string>

#include "system/tcsi/trace_source.h"

namespace NPXOM2 {

// Built on first use (see core/mmu/pooled.h for the rules).
TCSI::CTraceSource& getTraceSource();
bool isTraceEnabled(std::int32_t level);
// A line of the level on "NPXOM2", kind Default, when the level is enabled.
void traceLine(std::int32_t level, const std::string& text);
// Builds the trace source and registers the stored type.
void buildStatics();
// Registers "CStepperCmdTriggerThickness" with the global factory (once).
void registerTypes();

}  // namespace NPXOM2
