// The condition-checking interface package's part of the program's start-up
// series (app/static_series.h).
#pragma once

namespace CCVI {

// The pool and the channel of the condition-item state message.
void buildStatics();

}  // namespace CCVI
