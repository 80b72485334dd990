// The further cards of the design edit page's deck (edit_page.h): the hoop
// page (card 1), the rotated view (card 2) and the needle and stitch plate
// (card 3).
//
// The hoop page shows the hoop with the designs, the four hoops Small,
// Medium, Large Oval and Vastrim to choose from (the chosen one shows
// selected; the rows always stand for these four, so a hoop beyond them
// shows no row selected), the hoop-position mode's switch, the switch that
// moves the hoop while editing (shown only while the attached hoop is the
// chosen one), the buttons that send the module to its bobbin-change
// (position 1) and park (position 3) positions, trace the design's outline
// with the hoop and calibrate the module, and the escape tab back to the
// edit deck, which still shows the card it showed.
//
// The rotated view shows the hoop turned over the whole screen (x and y
// exchanged), a small overview, its zoom buttons (0 to 5) and the cancel
// back to the hoop page.
//
// The needle and stitch plate card lists the needles (ten at a time, the
// upper arrow back by ten, the lower on by ten) and the five stitch plates
// (the third plate's smiley goes while the cutting tool is in use, the
// fifth's stays); a row touched makes that needle or plate the fitted one.
// The status tab at the left shows a smiley while the fitted ones suit the
// embroidery, the warning otherwise, and returns to the edit deck.
//
// Nothing in the window opens the rotated view or the needle card.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>
#include <span>

#include "ui/windows/builder/row_writer.h"
#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::embroidery {

enum class EEditHoopLook : std::uint8_t {
  SMALL_HOOP,
  MIDDLE_HOOP,
  OVAL_HOOP,
  VASTRIM_HOOP,
  MOVE_WHILE_EDITING,
  TRACE_OUTLINE,
  PARK,
  STATUS,
  SMILE,
};

const builder::SLook& editHoopLook(EEditHoopLook look);
std::span<const builder::SLook> editHoopLooks();

// The defined position the park button sends the module to.
inline constexpr const char* kMoveToPark = "<PositionId>3</PositionId>";

// Each card a full-screen panel the deck's writer adds to the design page
// deck.
void appendEditHoopPage(const builder::CRows& deck);
void appendRotatedView(const builder::CRows& deck);
void appendEditNeedlePage(const builder::CRows& deck);

}  // namespace UICMirel1::embroidery
