// The information page of the sewing window (card 1 of the main page deck):
// beside the left information panel the functions of the current pattern
// and the shortcuts to the setting pages, and the return tab to the main
// view.
//
// A feature deck shows one of two grids. For a pattern without the
// length-control feature: mirroring both ways, the long stitch, the
// securing choice, the pattern repeat with its remainder, the offset with
// its value, the balance, the stitch counter, the pattern size with the
// picture of its two or three sizes over the counter's place, the
// permanent reverse; in combination mode the delete control, the add
// shortcut and the combination repeat shortcut take the places of the
// securing, the repeat and the empty place beside them, and the counter
// goes. For a pattern with it: the length-control grid (a column of radio
// marks for the mode, the recording, length, manual and counter controls,
// the securing choice, the offset, the cutting space width and the balance),
// hidden while tapering. Both grids have the thread tension, needle and
// stitch plate, presser foot and pressure shortcuts at the right edge.
//
// The mirror up-down, the long stitch and the balance shortcuts are keyed
// (`eMirrorFavourite`...) so that the window registers them as favourite
// functions while they are shown.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ui/windows/builder/window_builder.h"
#include "ui/windows/sewing/sewing_parts.h"

namespace UICMirel1::sewing {

// Appends the page's controls below its page panel, at the given depth.
void appendInformationPage(std::vector<builder::SWidget>& rows, std::uint8_t depth);

// A keyed control and the favourite function it is while shown.
struct SFavourite {
  std::int32_t key;
  std::int32_t function;
};
inline constexpr std::array<SFavourite, 4> kInformationFavourites{
    {{eMirrorFavourite, 3}, {eLongStitchFavourite, 1}, {eBalanceFavourite, 9}, {eLengthControlBalanceFavourite, 9}}};

}  // namespace UICMirel1::sewing
