// A needle that points in a direction: a line from the centre of a widget's
// client rectangle towards an angle in whole degrees (0 to the right,
// counterclockwise, the screen's y axis pointing down), a green dot at the
// centre and a red dot at the tip. Dials and direction displays draw it
// through their bitmap providers' missing-picture drawing.
//
// Threads: the screen window thread, as every drawing.
#pragma once

#include "platform/peg/peg_thing.h"
#include "platform/peg/peg_types.h"

namespace UICUtil {

// Where a needle lies: its centre and its tip, in screen coordinates.
struct SNeedle {
  int cx = 0;
  int cy = 0;
  int tipX = 0;
  int tipY = 0;
};

// The needle in the client rectangle at the angle: centred, as long as half
// the smaller side minus 4, the angle's sine and cosine taken from the kit's
// whole-degree table (any angle, negative ones wrapping round).
SNeedle needleFor(const peg::PegRect& client, int degrees) noexcept;
// Draws it in the thing: the blue line (0, 0, 191), then the filled green
// dot (0, 191, 0) at the centre and the red one (191, 0, 0) at the tip, each
// 7 pixels across.
void drawNeedle(peg::PegThing& thing, const SNeedle& needle);

}  // namespace UICUtil
