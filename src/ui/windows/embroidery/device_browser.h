// The pieces of the pages that browse a storage device for a design to save
// or delete (pages 2, 4 and 5): the climb to the parent folder, the two
// device tabs, the grid of the current folder's entries as a list over the
// design catalog, its two scroll arrows, the cancel button and the gauge of
// the device's free space. Each page puts them together in its own order;
// the places and the looks are the same on all three, but for the grid's
// tiles, the width of the tab panel and the gauge's place.
//
// The climb shows only below the device's root; a tab is selected while its
// device is open (the stick's shows "OFF" while its device state is
// disabled); the arrows repeat while held, each linked to its list once the
// tree exists. The gauge is the "VYX_FREE_CAPACITY" picture with a bar
// over a red field: the bar shows the open device's free space in per cent,
// followed by "%".
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "ui/windows/builder/row_writer.h"
#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::embroidery {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

enum class EBrowserLook : std::uint8_t {
  // A tile of the deletion grids, and the one whose selected number is in
  // the smaller font.
  DELETE_TILE,
  DELETE_TILE_SMALL,
  // A tile of the save grid: the same background whether selected or not.
  SAVE_TILE,
  GAUGE,
  GAUGE_FIELD,
  GAUGE_BAR,
  // The bar with its number in the smaller font.
  GAUGE_BAR_SMALL,
};

const builder::SLook& browserLook(EBrowserLook look);
std::span<const builder::SLook> browserLooks();

// A tile's number at its top right, and a folder's lower down.
inline constexpr builder::SPlace kTileNumber{2, 3, 0, 1, true};
inline constexpr builder::SPlace kFolderNumber{2, 1, 0, 24, false};
// The three states of a tile of the design grids (this page's and the
// design selection's): its picture with the entry's number, the picture
// while selected with the number larger, and a folder (which its entry
// reports as pressed) on the folder tile with the number lower down.
constexpr std::array<builder::SAspect, 3> tileAspects(const char* normal, const char* selected) {
  return {{{.state = eNormal, .drawMode = eFlat, .background = normal, .backgroundAt = builder::kCentred,
            .value = builder::text(builder::rgba(0, 0, 0, 76), 2, kTileNumber)},
           {.state = eSelected, .drawMode = eFlat, .background = selected, .backgroundAt = builder::kCentred,
            .value = builder::text(builder::rgba(0, 0, 0, 51), 3, kTileNumber)},
           {.state = ePressed, .drawMode = eFlat, .background = "BUTTONEBYFOLDER", .backgroundAt = builder::kCentred,
            .value = builder::text(builder::rgba(0, 0, 0, 76), 2, kFolderNumber)}}};
}

// The corners of the eight tiles of a grid, four across and two down.
inline constexpr std::array<std::pair<std::int16_t, std::int16_t>, 8> kBrowserTiles{
    {{0, 0}, {103, 0}, {206, 0}, {309, 0}, {0, 104}, {103, 104}, {206, 104}, {309, 104}}};

// The climb to the parent folder, at the top between the tabs and the gauge.
void appendFolderUp(std::vector<builder::SWidget>& rows, std::uint8_t depth);
// The tab panel of that width with the machine's tab and the stick's.
void appendDeviceTabs(std::vector<builder::SWidget>& rows, std::uint8_t depth, std::uint16_t width);
// The grid's list with the key; answers the writer of its rows, the tiles
// the page adds.
builder::CRows appendBrowserList(std::vector<builder::SWidget>& rows, std::uint8_t depth, std::uint16_t width,
                                 std::uint16_t height, std::int32_t step, std::int32_t key);
// A tile of the grid at its corner, a row of the list.
void appendBrowserTile(const builder::CRows& list, std::pair<std::int16_t, std::int16_t> at, EBrowserLook look);
// The arrow back to the earlier entries and the one on to the later.
void appendBrowserArrows(std::vector<builder::SWidget>& rows, std::uint8_t depth, std::int32_t list);
// The cancel button in the lower right corner, running the action.
void appendBrowserCancel(std::vector<builder::SWidget>& rows, std::uint8_t depth, std::int32_t action);
// The gauge at its left edge, its bar in the look.
void appendStorageGauge(std::vector<builder::SWidget>& rows, std::uint8_t depth, std::int16_t x, EBrowserLook bar);

}  // namespace UICMirel1::embroidery
