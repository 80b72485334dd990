// The demonstration's widget page: widgets of the UI framework in their
// states (normal, disabled with its derived look, selected, pressed, selected
// and disabled), in each background draw mode, and with texts that wrap and
// step down to smaller fonts.
#pragma once

#include "platform/peg/peg_presentation_manager.h"

namespace peg_demo {

// Adds the page's widgets to the presentation manager (which owns them).
void buildWidgetPage(peg::PegPresentationManager& pm);

}  // namespace peg_demo
