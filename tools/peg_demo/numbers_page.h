// The demonstration's numbers page: a list of ten entries in four rows with
// its scroll controls and page text, a card deck that advances by itself,
// minus and plus buttons on a value, and a draggable slider with a knob.
#pragma once

#include "platform/peg/peg_presentation_manager.h"

namespace peg_demo {

// Adds the page's widgets to the presentation manager (which owns them).
void buildNumbersPage(peg::PegPresentationManager& pm);

}  // namespace peg_demo
