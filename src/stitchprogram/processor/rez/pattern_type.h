// `Csew_pattern_type`: the values of a pattern's `SEW_PATTERN_TYPE` that the
// walk through a combination and the command creator treat specially. Values
// below `SECURING` are ordinary patterns.
#pragma once

#include <cstdint>

namespace REZ {

struct Csew_pattern_type {
  // Securing stitches, sewn before or after the pattern beside it.
  static constexpr std::int32_t SECURING = 31;
  // A stop of the machine between two patterns.
  static constexpr std::int32_t BREAK = 32;
  // Where a combination's walk starts again after its last pattern.
  static constexpr std::int32_t LOOP_MARKER = 35;
  // The stitches that join two patterns of a combination.
  static constexpr std::int32_t CONNECTING_STITCH = 44;
};

}  // namespace REZ
