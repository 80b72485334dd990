// The condition-checking interface package's part of the program's start-up
// series (app/static_series.h).
#pragma once

namespace CCVI {

// The pools and the channels of the condition messages.
void buildStatics();

}  // namespace CCVI
