// What the embroidery control tells the windows after every change of its
// state, its stitch-out or the hoop: a plain copy, made on the control's
// thread and read on the window thread.
#pragma once

#include <cstdint>
#include <string>

#include "ui/embroidery/uiceby/eby_states.h"

namespace UICEby {

// No hoop attached (the hoop model's value).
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
  // the screens' table gives it and whether the free arm is attached with
  // it, whether it stands, and its sensors.
  std::int32_t hoopType = -1;
  std::int32_t hoopIndex = kNoHoop;
  bool freeArm = false;
  std::int32_t movingStatus = 0;
  bool xSensorOk = false;
  bool ySensorOk = false;
  bool recalculating = false;
  // How far the recalculation that runs has come, 0..100.
  std::int32_t recalculationPercent = 0;
};

}  // namespace UICEby
