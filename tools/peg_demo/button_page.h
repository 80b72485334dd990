// The demonstration's button page: a button that repeats while held, one
// that ends in a long press, a panel that scrolls content taller than
// itself, a panel that slides out and back in, and a modal dialog.
#pragma once

#include "platform/peg/peg_presentation_manager.h"

namespace peg_demo {

// Adds the page's widgets to the presentation manager (which owns them).
void buildButtonPage(peg::PegPresentationManager& pm);

}  // namespace peg_demo
