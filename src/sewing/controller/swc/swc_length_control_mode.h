// The length-control modes: the values of SEW_LENGTH_CONTROL_MODE, which say
// how a pattern's length is controlled while it is sewn (by the
// length-measurement sensor, a stitch counter, a millimetre counter or by
// hand; the sensor and the counters record a length, then replay it).
#pragma once

#include <cstdint>

namespace SWC {

enum ELengthControlMode : std::int32_t {
  NO_LENGTH_CONTROL = 0,
  LMS_REPLAY = 1,
  STITCH_COUNTER_RECORDING = 2,
  STITCH_COUNTER_REPLAY = 3,
  MANUAL = 4,
  LMS_RECORDING = 5,
  MM_COUNTER_RECORDING = 6,
  MM_COUNTER_REPLAY = 7,
};

// Each replay mode with the recording mode whose length it replays.
struct SReplayedMode {
  ELengthControlMode replay;
  ELengthControlMode recording;
};
inline constexpr SReplayedMode kReplayedModes[] = {
    {LMS_REPLAY, LMS_RECORDING},
    {STITCH_COUNTER_REPLAY, STITCH_COUNTER_RECORDING},
    {MM_COUNTER_REPLAY, MM_COUNTER_RECORDING},
};

// The row of a replay mode; null for every other mode.
constexpr const SReplayedMode* replayedMode(std::int32_t mode) {
  for (const SReplayedMode& row : kReplayedModes) {
    if (row.replay == mode) return &row;
  }
  return nullptr;
}

}  // namespace SWC
