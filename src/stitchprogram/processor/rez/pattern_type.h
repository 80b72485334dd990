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
  // The securing-stitch data the processor compiles its securing from.
  static constexpr std::int32_t SECURING_STITCH_DATA = 37;
  // Securing sewn on the spot, and securing sewn back along the line.
  static constexpr std::int32_t SECURING_ON_POSITION_STYLE = 38;
  static constexpr std::int32_t SECURING_IN_LINE_STYLE = 39;
  // Tie-up stitches before a pattern, by the kind of pattern they tie up.
  static constexpr std::int32_t TIE_UP_STITCHES_REGULAR = 43;
  // The stitches that join two patterns of a combination.
  static constexpr std::int32_t CONNECTING_STITCH = 44;
  static constexpr std::int32_t TIE_UP_STITCHES_STEP_STITCH = 48;
  static constexpr std::int32_t TIE_UP_STITCHES_DECORATIVE_STITCH = 49;
  static constexpr std::int32_t TIE_UP_STITCHES_BUTTONHOLE = 50;
};

}  // namespace REZ
