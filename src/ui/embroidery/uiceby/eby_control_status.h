// What the embroidery control tells the windows after every change of its
// state, its stitch-out or the hoop: a plain copy, made on the control's
// thread and read on the window thread.
#pragma once

#include <cstdint>
#include <string>

#include "ui/embroidery/uiceby/eby_states.h"

namespace UICEby {

// The hoop chosen for a hoop type code of the module's hoop status: 13 and
// 14 the small hoop (0), 5 the medium (1), 15 the large oval (2), 6 and 10
// the two large hoops (3, 4); any other code is no hoop attached (-1).
std::int32_t hoopIndexOf(std::int32_t hoopType) noexcept;
inline constexpr std::int32_t kNoHoop = -1;

struct SEbyControlStatus {
  EEbyState state = EEbyState::eSelect;
  // The page the state shows; -1 before the control has started.
  std::int32_t page = -1;
  std::int32_t designs = 0;
  // The stitch-out: the records handed to the design feed, the one to
  // stitch now (from 0), its layer and that layer's records.
  std::uint32_t stitchCount = 0;
  std::uint32_t stitchIndex = 0;
  std::uint32_t layerIndex = 0;
  std::uint32_t layerFirst = 0;
  std::uint32_t layerCount = 0;
  // The layer's thread colour as 0xRRGGBB, -1 unknown.
  std::int32_t layerColour = -1;
  // Remaining minutes of the layer and of the design as the module told
  // them; -1 before a stitching status.
  std::int32_t layerMinutes = -1;
  std::int32_t totalMinutes = -1;
  // The stitches skipped since the stitch-out stopped.
  std::int32_t skipped = 0;
  // The last hoop status: the module's type code (-1 none yet), the hoop
  // chosen for it, whether it stands, and its sensors.
  std::int32_t hoopType = -1;
  std::int32_t hoopIndex = kNoHoop;
  std::int32_t movingStatus = 0;
  bool xSensorOk = false;
  bool ySensorOk = false;
  bool recalculating = false;
  // How far the recalculation that runs has come, 0..100.
  std::int32_t recalculationPercent = 0;
};

}  // namespace UICEby
