// The save design page, page 2 of the embroidery window (the control's
// saveDesign): the two device tabs choose where the designs go, the grid
// shows the current folder of that device seven entries at a time with the
// tile of the designs in the hoop in its first place (it stays there while
// the grid scrolls), the climb leads to the parent folder below the root,
// and the gauge shows the device's free space. Touching the designs' tile
// saves them into the folder shown (the control names the file); while the
// tile is pressed it shows the hourglass. The cancel button escapes.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::embroidery {

enum class ESaveLook : std::uint8_t {
  DESIGN_TILE,
  DESIGN,
  STORE,
};

const builder::SLook& saveLook(ESaveLook look);
std::span<const builder::SLook> saveLooks();

inline constexpr std::int32_t kSavePage = 2;
// The key of the page's list.
inline constexpr std::int32_t kSaveListKey = 500;

// The page's widgets below its panel, at the given depth.
void appendSavePage(std::vector<builder::SWidget>& rows, std::uint8_t depth);

}  // namespace UICMirel1::embroidery
