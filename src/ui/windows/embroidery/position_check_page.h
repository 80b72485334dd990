// The design position check, page 12 of the embroidery window: where the
// design lies in the hoop, checked before the stitch-out. The design's
// outline in the middle (the drawer's view "checkOutline", made ready each
// time the page shows and ended as it goes); around it five buttons that
// move the hoop so that the needle stands over a corner of the design or
// its centre; while the page shows, knob 1 moves the design sideways and
// knob 2 up and down (the knobs' earlier work comes back as the page goes);
// at the right the designs of the hoop, four at a time stacked from the
// bottom up (the upper arrow shows the later ones, the lower the earlier);
// the tab at the left edge edits the design.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::embroidery {

enum class EPositionCheckLook : std::uint8_t {
  EDIT_TAB,
  KNOBS,
  CENTRE,
  TOP_LEFT,
  TOP_RIGHT,
  BOTTOM_LEFT,
  BOTTOM_RIGHT,
  DESIGN,
};

const builder::SLook& positionCheckLook(EPositionCheckLook look);
std::span<const builder::SLook> positionCheckLooks();

inline constexpr std::int32_t kPositionCheckPage = 12;
// The key of the page's list of designs.
inline constexpr std::int32_t kPositionDesignsKey = 120;
// The drawer's view of the page.
inline constexpr const char* kCheckOutlineView = "checkOutline";

void appendPositionCheckPage(std::vector<builder::SWidget>& rows, std::uint8_t depth);

}  // namespace UICMirel1::embroidery
