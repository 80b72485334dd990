// The trace source "PFE" of the platform emulator, on which the emulator
// reports faults of its network file and of its stored node values.
#pragma once

#include <cstdint>
#include <string_view>

#include "system/tcsi/trace_source.h"

namespace PFE {

// Built on first use (see core/mmu/pooled.h for the rules).
TCSI::CTraceSource& getTraceSource();

// One line of the given level and kind when the level is enabled.
void traceLine(std::int32_t level, std::string_view text,
               TCSI::ETraceKind kind = TCSI::eKindDefault);

}  // namespace PFE
