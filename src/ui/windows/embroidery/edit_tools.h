// The tool deck of the design edit card (edit_page.h): five cards at the
// card's right edge.
//
// Card 0, the tools: mirror left-right and up-down (each a switch), move,
// scale and rotate (each shows the design's state, selected while it is
// changed, and opens its panel), delete (shown and enabled while the
// selected design can go; it deletes, then returns to the overview) and
// the information tab that returns to the overview. While the tools show,
// knob 1 moves the selected design across and knob 2 along.
//
// Cards 1 to 4, the panels of moving, scaling, rotating and the lettering
// values: each shows its values as buttons that put them back to their
// defaults (greyed while they are there), maps the knobs to the tool while
// it shows (each mapping marked by its knob's picture: knob 1 moves across
// by 100 a turn, knob 2 along; knob 1 scales by 20, turns by 60; the
// lettering values by 100) and has a tab back to the tools. Showing a panel
// sets the knob tool (move 0, scale 1, rotate 2, lettering 4), hiding it
// sets -1: "Center" on the move panel centres the selected design in the
// hoop, "+90" on the rotate panel turns it to the next multiple of 90
// degrees (setting the tool that shows again repeats its action). Nothing
// opens the lettering panel.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>
#include <span>

#include "ui/windows/builder/row_writer.h"
#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::embroidery {

enum class EEditToolLook : std::uint8_t {
  FRAME,
  MIRROR_X,
  MIRROR_Y,
  MOVE,
  SCALE,
  ROTATE,
  DELETE_DESIGN,
  INFO_TAB,
  RESET,
  KNOB1,
  KNOB2,
  CENTER,
  MOVE_TAB,
  SCALE_TAB,
  PLUS90,
  ROTATE_TAB,
  LETTERING_TAB,
};

const builder::SLook& editToolLook(EEditToolLook look);
std::span<const builder::SLook> editToolLooks();

// The tool deck, which the edit card's writer adds to the card.
void appendToolDeck(const builder::CRows& card);

}  // namespace UICMirel1::embroidery
