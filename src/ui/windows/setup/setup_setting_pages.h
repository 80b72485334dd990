// The setup pages of the machine's settings, as rows of the window builder:
// the display page, the sewing settings and the embroidery pages.
//
// The parameter slider row, one for every numeric setting (`kSliderRows`):
// the row's icon, a reset button that shows the value (the undo picture
// while the value is at its default, selected while it is not) and sets the
// default back, and the slider: its track, the value bar that moves the knob
// picture along it, the bar of the default and over them the touch bar that
// a drag sets. While the row shows, its knob turns its parameter; hiding it
// gives the knob back to what it turned before. A reset and a drag are
// saved when the finger is lifted.
//
// The display page: the brightness row, the sewing-light switch (saved
// when the finger is lifted) and the welcome text, edited in the text-entry
// box; leaving the page saves. The sewing settings: a deck of three
// sub-pages that the page-turn buttons leaf through: the speed limit and
// the thread-tension offset rows; the securing stitches after the pattern
// end and after the thread cutter, each a deck that follows its mode
// parameter (off, in line, on the spot; a mode without a card shows
// nothing), whose amount controls edit the amount of the mode in force. The
// embroidery pages: the settings (speed, tension offset, cutting between
// colours and the stop for manual cutting) and the reference point, whose
// offset pad shows while the hoop state is 2 (the oval hoop's picture
// otherwise); OK saves, Cancel sends back the offsets the page showed with.
//
// The theme page: the installed themes' previews in a grid of twelve tiles,
// the current theme's selected, that the arrows scroll by a grid; touching
// a tile chooses its theme at once, and lifting the finger saves. The
// thread monitor page: a switch for each monitor (saved when the finger is
// lifted) beside its animation of two pictures, which steps every second
// whether the monitor is on or not. The bobbin winder page: the winder's
// speed row (knob 1, a turn over the whole range in steps of 5), saved as
// the window goes.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::setup {

void appendDisplayPage(std::vector<builder::SWidget>& rows, std::uint8_t depth);
void appendSewingPages(std::vector<builder::SWidget>& rows, std::uint8_t depth);
void appendEmbroideryPages(std::vector<builder::SWidget>& rows, std::uint8_t depth);
void appendThemePage(std::vector<builder::SWidget>& rows, std::uint8_t depth);
void appendMonitorPage(std::vector<builder::SWidget>& rows, std::uint8_t depth);
void appendBobbinWinderPage(std::vector<builder::SWidget>& rows, std::uint8_t depth);

}  // namespace UICMirel1::setup
