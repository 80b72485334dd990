// The reset and delete pages, card 6 of the setup deck: a deck of ten
// pages that opens on the reset menu each time the card shows.
//
// The menu leads to the reset choices (sewing, embroidery or all settings)
// and to the deletion of the user's data (the personal sewing programs, the
// own embroidery designs, the designs on the memory stick, each button with
// its count and enabled only while there is something to delete, beside the
// share of the design storage in use). Each choice has its confirmation
// page: OK runs it and Cancel does not, both back to the page before.
//
// Showing a reset confirmation chooses its reset (0 sewing, 1 embroidery,
// 2 all), and the choice stays: the deletion of the personal programs
// follows the last one shown as well, so after the embroidery page its OK
// deletes nothing until the sewing or the all page was shown (before any,
// it deletes). A delete confirmation shows a trash can whose two frames
// take turns every 20 ticks. The tenth page, the rejection of every
// wireless foot control, is opened by no control of the window.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::setup {

// The pages of the reset deck.
enum EResetPage : std::int32_t {
  eResetMenu,
  eResetChoices,
  eDeleteUserData,
  eConfirmDeleteMyDesigns,
  eConfirmDeletePersonal,
  eConfirmDeleteStick,
  eConfirmResetSewing,
  eConfirmResetEmbroidery,
  eConfirmResetAll,
  eRejectFeetControlsPage,
};

// The ticks each frame of the trash can shows.
inline constexpr std::int32_t kTrashFrameTicks = 20;

// Card 6 at the depth of the setup deck's cards.
void appendResetPages(std::vector<builder::SWidget>& rows, std::uint8_t depth);

}  // namespace UICMirel1::setup
