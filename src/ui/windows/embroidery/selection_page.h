// The design selection page, page 0 of the embroidery window: the designs
// and folders of one storage device as a grid of tiles, four across and two
// down (the catalog as the list's model, eight entries a scroll step), the
// two device buttons (the machine's design folder, the memory stick), the
// climb to the parent folder, delete, selection by number, the two scroll
// arrows and the escape button. Its looks are the records below; the page
// panel itself has the frame's plain look.
//
// The up arrow steps back towards the first entries and the down arrow on
// towards the last: each is the list's control of that way, linked once
// the whole tree exists, and each repeats while it is held. A tile shows
// its entry's thumbnail (the model's picture) on the tile and the entry's
// number at its top right; a folder, which its entry model reports as
// pressed, shows on the folder tile with the number lower down. Rows beep
// as the design lists do (click type 1).
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::embroidery {

enum class ESelectionLook : std::uint8_t {
  SCROLLUP,
  SCROLLDOWN,
  BUTTON_CANCEL,
  FRAMED,
  BUTTONEBYBIG,
  BUTTONFOLDERUP,
  DEVICE_MACHINE,
  DEVICE_MEMORYSTICK,
  BUTTON_DELETE,
  BUTTON_SELECTIONBYNUMBER,
};

const builder::SLook& selectionLook(ESelectionLook look);
std::span<const builder::SLook> selectionLooks();

// The key of the design list.
inline constexpr std::int32_t kDesignListKey = 100;
// The tiles of one grid and the click type of a tile.
inline constexpr std::int32_t kTilesShown = 8;
inline constexpr float kTileBeep = 1.0f;

// The page's widgets below its panel, at the given depth.
void appendSelectionPage(std::vector<builder::SWidget>& rows, std::uint8_t depth);

}  // namespace UICMirel1::embroidery
