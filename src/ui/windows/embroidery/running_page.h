// The running page, page 8 of the embroidery window: the screen while the
// machine embroiders. The designs in their hoop fill the upper part; a
// translucent bar covers the bottom 60 pixels (the background shows
// through it), and on it the stitch reached in the whole design and in its
// colour as two bars with their counts, the times left beside them, the
// monochrome switch (only while the design has more than one stop layer),
// the fast hoop moves of draft mode (only on the two largest hoops), the
// blinking bobbin level while the bobbin runs low, and the thread tension.
// The endurance test's switch sits at the top right.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::embroidery {

enum class ERunningLook : std::uint8_t {
  BOTTOM_BAR,
  DESIGN_PROGRESS,
  LAYER_PROGRESS,
  ENDURANCE_TEST,
  DRAFT_MODE,
  TOTAL_TIME,
  LAYER_TIME,
};

const builder::SLook& runningLook(ERunningLook look);
std::span<const builder::SLook> runningLooks();

inline constexpr std::int32_t kRunningPage = 8;

void appendRunningPage(std::vector<builder::SWidget>& rows, std::uint8_t depth);

}  // namespace UICMirel1::embroidery
