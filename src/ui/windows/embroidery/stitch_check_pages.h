// Four small pages of the embroidery window that the stitch-out passes
// through while it checks the design:
//
// - page 19, the threading position: the designs on the dialog picture and
//   one button at the left (the centred hoop) that escapes;
// - page 20, the hoop check: the designs above a bottom bar, a warning
//   sign blinking every 900 ms at the lower left, OK and cancel at the
//   lower right; cancel edits the design instead of escaping;
// - page 21, the recalculation: the progress of the stitches' recalculation
//   as a blue bar with its per cent, an hourglass blinking every 900 ms
//   above it whether the progress moves or not;
// - page 16, the next stitch out of the hoop: the designs (the drawer's
//   variant 4) with a warning sign blinking over them every second and,
//   at the left, the warning as the button that confirms.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::embroidery {

enum class EStitchCheckLook : std::uint8_t {
  BOTTOM_BAR,
  CENTRE_HOOP,
  BUTTON_OK,
  WARNING,
  PROGRESS,
  HOURGLASS,
  WARNING_BUTTON,
};

const builder::SLook& stitchCheckLook(EStitchCheckLook look);
std::span<const builder::SLook> stitchCheckLooks();

inline constexpr std::int32_t kThreadingPage = 19;
inline constexpr std::int32_t kHoopFitPage = 20;
inline constexpr std::int32_t kRecalculationPage = 21;
inline constexpr std::int32_t kOutOfHoopPage = 16;
// The ticks of 50 ms the hoop check's and the recalculation's signs show,
// and are gone; the out-of-hoop sign's.
inline constexpr std::int32_t kCheckBlinkTicks = 18;
inline constexpr std::int32_t kOutOfHoopBlinkTicks = 20;

// Whether the page number is one of these pages; the look of its panel.
bool isStitchCheckPage(std::int32_t page);
const builder::SLook* stitchCheckPageLook(std::int32_t page);
// The page's widgets below its panel, at the given depth.
void appendStitchCheckPage(std::vector<builder::SWidget>& rows, std::uint8_t depth, std::int32_t page);

}  // namespace UICMirel1::embroidery
