// The trace source "FSAWin32" of the emulator's file-access package: what
// the EEPROM service-object archive refuses.
#pragma once

#include "system/tcsi/trace_source.h"

namespace FSAWin32 {

TCSI::CTraceSource& traceSource();

}  // namespace FSAWin32
