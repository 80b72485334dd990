// The delete, saving and wait pages of the embroidery window.
//
// Page 5, the deletion from the design selection (the control's
// deleteDesign): the current folder of a device as tiles, eight at a time,
// with the device tabs, the climb to the parent folder, the gauge of the
// free space and the scroll arrows, as on page 4; its cancel button edits
// (the control then goes back to the selection). A tile touched selects its
// entry; the control deletes a chosen design.
//
// Page 3, saving: the designs in a framed box, and above it the hourglass
// beside the store icon, which blinks (13 ticks shown, 13 not) for as long
// as the page shows.
//
// Page 28, while a design loads (newDesign, addDesign): the hourglass in the
// middle of the screen, and nothing to touch.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::embroidery {

enum class EDeleteLook : std::uint8_t {
  BOX,
  HOURGLASS,
  STORE,
};

const builder::SLook& deleteLook(EDeleteLook look);
std::span<const builder::SLook> deleteLooks();

inline constexpr std::int32_t kDeletePage = 5;
inline constexpr std::int32_t kSavingPage = 3;
inline constexpr std::int32_t kWaitPage = 28;
// The key of the delete page's list.
inline constexpr std::int32_t kDeleteListKey = 600;
// The ticks the store icon shows and hides.
inline constexpr std::int32_t kStoreBlinkTicks = 13;

// The wait page's panel, a card of the main deck.
builder::SWidget waitPagePanel();
// The pages' widgets below their panels, at the given depth.
void appendDeletePage(std::vector<builder::SWidget>& rows, std::uint8_t depth);
void appendSavingPage(std::vector<builder::SWidget>& rows, std::uint8_t depth);

}  // namespace UICMirel1::embroidery
