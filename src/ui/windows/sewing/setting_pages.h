// The setting pages of the sewing window that change or show one setting of
// the machine or the pattern, each beside its own copy of the left
// information panel and with the return panel at 144, 101:
//
// - needle and stitch plate (card 6): an overview with the fitted needle and
//   stitch plate, a grid of the needles and one of the stitch plates to
//   choose from; the return icon is alerted while one of them or their
//   widths is off its default;
// - presser foot (card 7): the recommended foot and the alternatives a touch
//   writes as the feature's text;
// - stitch width (card 10) and stitch length (card 11): a slider with a
//   callout that shows the result and resets it, arrows, a drag strip, the
//   knob of the setting and a lock while it cannot change;
// - feed dog (card 14): where the feed dog's button is, the icon up or down
//   after the machine;
// - presser-foot pressure (card 15): a scale with the pressure and its
//   default and a callout with the number;
// - stitch density and elongation (card 19): arrows and a reset for each,
//   a step to the next whole elongation factor and its slider.
//
// A touch on the place of the left panel's control that opened the stitch
// width, stitch length or presser foot page (a toggle overlay) shows the main
// sewing page again.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::sewing {

// The cards of the page deck these pages are.
inline constexpr std::int32_t kNeedlePage = 6;
inline constexpr std::int32_t kPresserFootPage = 7;
inline constexpr std::int32_t kStitchWidthPage = 10;
inline constexpr std::int32_t kStitchLengthPage = 11;
inline constexpr std::int32_t kFeedDogPage = 14;
inline constexpr std::int32_t kPressurePage = 15;
inline constexpr std::int32_t kDensityPage = 19;

// Appends the controls of the page of that card below its page panel, at
// the given depth; false (nothing appended) for a card that is none of them.
bool appendSettingPage(std::vector<builder::SWidget>& rows, std::int32_t card, std::uint8_t depth);

}  // namespace UICMirel1::sewing
