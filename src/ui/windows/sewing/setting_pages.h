// The setting pages of the sewing window that change or show one setting of
// the machine or the pattern, each beside its own copy of the left
// information panel and with the return panel at 144, 101:
//
// - offset (card 4): step buttons, a slider with the offset's callout (its
//   value times five, a touch on it restores the default) and a drag strip;
// - thread tension (card 5): a scale with the tension and its default, the
//   picture of how far off the default it is (eight steps), the callout
//   that rides along the scale, arrows, a drag strip, the offset's picture
//   while the tension offset is off its default; both knobs on the tension;
// - needle and stitch plate (card 6): an overview with the fitted needle and
//   stitch plate, a grid of the needles and one of the stitch plates to
//   choose from; the return icon is alerted while one of them or their
//   widths is off its default;
// - presser foot (card 7): the recommended foot and the alternatives a touch
//   writes as the feature's text;
// - cutting space length (card 8): the length and the length less 2 mm
//   with its bar, or for a darning stitch the darning length on a slider
//   with a callout and arrows; both knobs on the length 5 ticks after the
//   page shows;
// - cutting space width (card 9): arrows, a reset that shows the width,
//   both knobs on it;
// - stitch width (card 10) and stitch length (card 11): a slider with a
//   callout that shows the result and resets it, arrows, a drag strip, the
//   knob of the setting and a lock while it cannot change;
// - balance (card 12): a reset that shows the balance in hundredths, the
//   pattern on the balance picture (none while the selection type is 5),
//   both knobs on the balance;
// - feed dog (card 14): where the feed dog's button is, the icon up or down
//   after the machine;
// - presser-foot pressure (card 15): a scale with the pressure and its
//   default and a callout with the number;
// - stitch density and elongation (card 19): arrows and a reset for each,
//   a step to the next whole elongation factor and its slider.
//
// A touch on the place of the left panel's control that opened the stitch
// width, stitch length, presser foot or cutting space length page (a toggle
// overlay) shows the main sewing page again.
//
// The knob mappings of a page lie on top of its left panel's: the control
// that pushes them is added before the panel, and the panel is shown first
// (the last added child first).
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::sewing {

// The cards of the page deck these pages are.
inline constexpr std::int32_t kOffsetPage = 4;
inline constexpr std::int32_t kThreadTensionPage = 5;
inline constexpr std::int32_t kNeedlePage = 6;
inline constexpr std::int32_t kPresserFootPage = 7;
inline constexpr std::int32_t kCuttingLengthPage = 8;
inline constexpr std::int32_t kCuttingWidthPage = 9;
inline constexpr std::int32_t kStitchWidthPage = 10;
inline constexpr std::int32_t kStitchLengthPage = 11;
inline constexpr std::int32_t kBalancePage = 12;
inline constexpr std::int32_t kFeedDogPage = 14;
inline constexpr std::int32_t kPressurePage = 15;
inline constexpr std::int32_t kDensityPage = 19;

// Appends the controls of the page of that card below its page panel, at
// the given depth; false (nothing appended) for a card that is none of them.
bool appendSettingPage(std::vector<builder::SWidget>& rows, std::int32_t card, std::uint8_t depth);

}  // namespace UICMirel1::sewing
