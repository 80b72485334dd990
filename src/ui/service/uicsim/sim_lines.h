// Lines of the simulation's drawings whose ends may lie anywhere: an
// emulator value of any size puts a point far beyond the kit's 16-bit
// coordinates. Only the part of such a line near the drawing's area is
// handed to the kit, so the kit gets small coordinates and no long walk
// outside the screen.
#pragma once

#include "platform/peg/peg_thing.h"
#include "platform/peg/peg_types.h"

namespace UICSim {

// How far beyond the area a line is kept as it is.
inline constexpr int kLineMargin = 512;

// Draws the line from (x1, y1) to (x2, y2): as it is while both ends lie
// within the margin around the area, else only its part within it (nothing
// when none is).
void drawLine(peg::PegThing& thing, const peg::PegRect& area, int x1, int y1, int x2, int y2,
              const peg::PegColor& color);

// The part of the line within the margin around the area: the ends as they
// are while both lie within it, else the ends of the part within it; false
// when no part is.
bool clipLine(const peg::PegRect& area, int& x1, int& y1, int& x2, int& y2) noexcept;

// Whether the point lies within the margin around the area.
bool nearArea(const peg::PegRect& area, int x, int y) noexcept;

}  // namespace UICSim
