// The left information panel of the sewing window: the left 200 x 272
// pixels of the main view, the information page and the setting pages, one
// function that appends the panel's rows wherever a page places it, each copy
// complete with its own widgets, wrappers and actions.
//
// The panel shows the state of the stitch being sewn. Its decks follow the
// sub-application's models: single-pattern or combination mode (parameter
// 81); in single-pattern mode whether the pattern has the length-control
// feature, then the width class (5.5 narrow, 9 wide, 11 nothing) or the
// segment feature (manual segment, else the length-control layout). Every
// layout has the needle stop, the stitch width (opens the stitch width
// page), the length display (opens the stitch length page), the feed dog
// and the needle position; the combination layout the combination strip
// with its scroll controls. While a copy is shown, knob 1 changes the stitch
// width (a turn of 380 degrees across the whole range) and knob 2 the stitch
// length (460 degrees); hiding the copy gives the knobs back what they did.
//
// Also here: the info control of the main view, and the return panel the
// setting pages place at 144, 101 (their icon and the control that shows
// the main sewing page).
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/windows/builder/window_builder.h"
#include "ui/windows/sewing/sewing_looks.h"

namespace UICMirel1::sewing {

// Appends the panel at 0, 0 of the parent row above, at the given depth.
void appendLeftPanel(std::vector<builder::SWidget>& rows, std::uint8_t depth);
// Appends the info control of the main view (opens the information page).
void appendInfoControl(std::vector<builder::SWidget>& rows, std::uint8_t depth);

// A setting page's return panel: its size, its icon's look and model (own
// model: `builder::kOwn`) and whether it has the control that returns.
struct SReturnPanel {
  std::uint16_t width = 88;
  std::uint16_t height = 71;
  ELook icon = ELook::PLAIN;
  std::int32_t iconModel = builder::kOwn;
  std::uint16_t iconHeight = 64;
  bool returns = true;
};
void appendReturnPanel(std::vector<builder::SWidget>& rows, std::uint8_t depth, const SReturnPanel& panel);

}  // namespace UICMirel1::sewing
