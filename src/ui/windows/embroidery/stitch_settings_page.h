// The stitch settings page, page 24 of the embroidery window (the
// control's state change): the selected design's split stitches (on or
// off), their length (0.5 to 12.7 mm, in 0.1 mm; its controls show only
// while split stitches are on) and its stitch density (25 to 300 %, in
// 1 %). Every value control has its own deferred model of its kind, so the
// changes wait, shared by the kind, until OK applies those that changed
// (then evUICEbyOK) or the cancel drops them all (then evUICEbyEscape).
// While the page shows knob 1 changes the split length and knob 2 the
// density; the reset buttons show the value and put it back to its
// default, greyed while it is there.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::embroidery {

enum class EStitchSettingsLook : std::uint8_t {
  PLAIN,
  BOX,
  PLUS,
  LENGTH_KNOB,
  MINUS,
  LENGTH,
  SPLIT,
  DENSITY_ICON,
  DENSITY_KNOB,
  DENSITY,
  CANCEL,
  OK,
  ICON,
};

const builder::SLook& stitchSettingsLook(EStitchSettingsLook look);
std::span<const builder::SLook> stitchSettingsLooks();

// The card value of the page, and the steps of the split length and the
// density.
inline constexpr std::int32_t kStitchSettingsPage = 24;
inline constexpr float kSplitLengthStep = 0.1f;
inline constexpr float kDensityStep = 1.0f;
// The transformation kinds of the page: split stitches, split length,
// density.
inline constexpr std::int32_t kSplitStitchesKind = 16;
inline constexpr std::int32_t kSplitLengthKind = 17;
inline constexpr std::int32_t kDensityKind = 18;

// Appends the page's widgets at the depth below its panel (the last row).
void appendStitchSettingsPage(std::vector<builder::SWidget>& rows, std::uint8_t depth);

}  // namespace UICMirel1::embroidery
