// The command script interpreter package's part of the program's start-up
// series (app/static_series.h).
#pragma once

namespace CSI {

// Builds the pools of the interpreter's events, in the order of their ids,
// and its trace source "CSI".
void buildStatics();

}  // namespace CSI
