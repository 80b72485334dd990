// The design-by-number page, page 1 of the embroidery window (the
// control's findByNumber and newDesign_findByNumber): a number pad types
// the number of a design of the current folder into the display, and the
// preview beside it shows the entry that has that number as it is typed.
// OK asks for that design: the control loads it, or shows "???" in the
// display when the folder has none of that number. The display is empty
// each time the page shows, and a touch on it clears it; the backspace
// repeats while held; the cancel button escapes.
//
// The pad's ten keys, 1 to 9 in three rows and 0 under the 8, are laid out
// by one function that the thread chart page's keypad shares.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::embroidery {

enum class EByNumberLook : std::uint8_t {
  BACKSPACE,
  DIGIT,
  DISPLAY_FRAME,
  DISPLAY,
  PREVIEW,
  BUTTON_OK,
  ICON,
};

const builder::SLook& byNumberLook(EByNumberLook look);
std::span<const builder::SLook> byNumberLooks();

inline constexpr std::int32_t kByNumberPage = 1;

// Where the pad's keys go: the first key's corner, the steps to the next
// key across and down, and a key's size.
struct SDigitGrid {
  std::int16_t x;
  std::int16_t y;
  std::int16_t across;
  std::int16_t down;
  std::uint16_t width;
  std::uint16_t height;
};
// The ten keys at the depth, each with the look and the key action of its
// digit (the row's text).
void appendDigitKeys(std::vector<builder::SWidget>& rows, std::uint8_t depth, const SDigitGrid& grid,
                     const builder::SLook* look, std::int32_t action);

// The page's widgets below its panel, at the given depth.
void appendByNumberPage(std::vector<builder::SWidget>& rows, std::uint8_t depth);

}  // namespace UICMirel1::embroidery
