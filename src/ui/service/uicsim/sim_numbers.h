// Number conversions of the simulation's drawings: the emulator's values are
// doubles of any size (NaN included), the kit's coordinates are integers.
#pragma once

#include <cmath>
#include <cstdint>

namespace UICSim {

// Truncated toward zero after clamping to ±2^30 (so sums of a few stay in
// range); NaN gives 0.
inline int truncateToInt(double x) noexcept {
  constexpr double kLimit = 1073741824.0;
  if (std::isnan(x)) return 0;
  if (x > kLimit) x = kLimit;
  if (x < -kLimit) x = -kLimit;
  return static_cast<int>(x);
}

}  // namespace UICSim
