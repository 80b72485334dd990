// The pages of the sewing window that work on the combination and on the
// stored patterns and combinations, none with the left information panel
// unless said:
//
// - combination edit (card 1): the whole combination on a strip 10,000
//   pixels high in a window of 229 that both knobs scroll while it shows (a
//   turn of 2000 degrees across the range), its overall length and width,
//   the mirror, the repeat (a long press back to its default, the
//   remainder beside it while there is one) and delete all, which empties
//   the combination and returns;
// - combination load (card 2): showing it enters the load mode; a touched
//   row loads its stored combination and returns;
// - combination delete (card 3) and pattern delete (card 18): showing it
//   enters the delete mode; a touched row deletes its entry and the page
//   stays; the pattern delete page also has a delete control that shows
//   only while the sewing control's delete state is 1;
// - combination utility (card 13), beside the left panel: the securing,
//   subdivision and subdivider patterns, and the icons the previews draw
//   them with registered as the page shows (the first registration of a
//   type stays);
// - combination save (card 16) and pattern save (card 17): showing it
//   enters the save mode; the status strip (the cell before the first
//   pattern on card 17) follows the sewing control's save state: the save
//   control for a new entry, the hourglass while storing, and once stored
//   a control that one kit tick later clicks itself back to the main page;
//   a touched row stores over its entry.
//
// Every close control posts its escape to the sewing control, then shows
// the main sewing page. The lists turn a screen of rows per scroll click.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::sewing {

// The cards of the page deck these pages are (the memory menus name those
// of the list pages, main_page.h).
inline constexpr std::int32_t kCombinationEditPage = 1;
inline constexpr std::int32_t kCombinationUtilityPage = 13;

// Appends the controls of the page of that card below its page panel, the
// last row, at the given depth (the panel gets the page's show action);
// false (nothing appended) for a card that is none of them.
bool appendMemoryPage(std::vector<builder::SWidget>& rows, std::int32_t card, std::uint8_t depth);

}  // namespace UICMirel1::sewing
