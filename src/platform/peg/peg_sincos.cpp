#include "platform/peg/peg_sincos.h"

#include <array>
#include <cmath>
#include <numbers>

namespace peg {
namespace {

// sin of 0 to 90 degrees, times 1024, rounded.
const std::array<int, 91>& quarterTable() {
  static const std::array<int, 91> table = [] {
    std::array<int, 91> values{};
    for (int d = 0; d <= 90; ++d) {
      values[static_cast<std::size_t>(d)] =
          static_cast<int>(std::lround(std::sin(d * std::numbers::pi / 180.0) * 1024.0));
    }
    return values;
  }();
  return table;
}

// sin of a degree in [0, 360).
int sineOf(int d) noexcept {
  const auto& table = quarterTable();
  if (d <= 90) return table[static_cast<std::size_t>(d)];
  if (d <= 180) return table[static_cast<std::size_t>(180 - d)];
  if (d <= 270) return -table[static_cast<std::size_t>(d - 180)];
  return -table[static_cast<std::size_t>(360 - d)];
}

}  // namespace

void pegSinCos(int degrees, int& sine, int& cosine) noexcept {
  // In [0, 360) for any sign; the remainder keeps the dividend's sign.
  int d = degrees % 360;
  if (d < 0) d += 360;
  sine = sineOf(d);
  cosine = sineOf((d + 90) % 360);
}

}  // namespace peg
