// The kit's demonstration screen: one window with every kind of drawing (fills
// and special fills, transparency, lines of several widths, ellipses, a
// bitmap with a colour key and both effects, text in both built-in fonts) and
// a message window over it. The demonstration program shows it, the tests
// compare it with its reviewed picture and the benchmark redraws it.
#pragma once

#include "platform/peg/peg_presentation_manager.h"

namespace peg {

// Adds the screen's things to the presentation manager (which owns them).
void buildDemoScreen(PegPresentationManager& pm);

}  // namespace peg
