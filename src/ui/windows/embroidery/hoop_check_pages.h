// The two pages of the embroidery window that only inform: page 9 tells
// that the module or the hoop is missing (two centred lines, red over
// black, literal English texts), page 10 shows the hoop moving while it is
// detected: the hoop with an hourglass over it, the hoop lower down, the
// hoop back up, 3 s each, starting again at the hourglass each time the
// page shows. Nothing on them takes a touch.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::embroidery {

enum class EHoopCheckLook : std::uint8_t {
  NO_MODULE,
  ATTACH_MODULE,
  HOOP_DETECTING,
  HOOP,
};

const builder::SLook& hoopCheckLook(EHoopCheckLook look);
std::span<const builder::SLook> hoopCheckLooks();

inline constexpr std::int32_t kNoHoopPage = 9;
inline constexpr std::int32_t kDetectHoopPage = 10;
// The ticks of 50 ms each picture of the hoop detection stays.
inline constexpr std::int32_t kDetectionStepTicks = 60;

void appendNoHoopPage(std::vector<builder::SWidget>& rows, std::uint8_t depth);
void appendDetectHoopPage(std::vector<builder::SWidget>& rows, std::uint8_t depth);

}  // namespace UICMirel1::embroidery
