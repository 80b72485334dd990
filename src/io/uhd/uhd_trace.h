// The trace sources of the stepper command package: "UHD" for the runner,
// the trigger and the executors, and " StepperPos" (with its leading blank)
// for the runners' position observables.
#pragma once

#include "system/tcsi/trace_source.h"

namespace UHD {

// Both built on first use (see core/mmu/pooled.h for the rules).
TCSI::CTraceSource& getTraceSource();
TCSI::CTraceSource& getStepperPosTraceSource();

// Whether "UHD" writes lines of the level.
bool isTraceEnabled(std::int32_t level);
// A line of the level on "UHD", kind Default (no level test).
TCSI::TWriterPtr openLine(std::int32_t level);

}  // namespace UHD
