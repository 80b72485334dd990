// The demonstration's drawer page: the UI framework's bitmap drawer at work
// on the screen, one panel each for an outline with its shadow, an embossed
// rim and the blur, every panel beside the same drawing left as it was.
#pragma once

#include "platform/peg/peg_presentation_manager.h"

namespace peg_demo {

// Adds the page's things to the presentation manager (which owns them).
void buildDrawerPage(peg::PegPresentationManager& pm);

}  // namespace peg_demo
