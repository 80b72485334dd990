// The catalog package's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace PCC {

// The paged pools of folders and entries.
void buildStatics();

}  // namespace PCC
