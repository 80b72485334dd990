// The emulator's file-access package's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace FSAWin32 {

// The trace source "FSAWin32", then the EEPROM service-object archive's
// entry in the archive-creator registry (kind 2).
void buildStatics();

}  // namespace FSAWin32
