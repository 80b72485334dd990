// `CFloatPoint`: a point or an advance of the stitch program model, two
// single-precision coordinates (x across the seam, y along it).
#pragma once

#include "core/helpers/helpers.h"

namespace REZ {

class CFloatPoint {
 public:
  // Coordinates closer than this count as equal.
  static constexpr float kTolerance = 0.00001F;

  constexpr CFloatPoint() noexcept = default;
  constexpr CFloatPoint(float xValue, float yValue) noexcept : x(xValue), y(yValue) {}

  CFloatPoint operator+(const CFloatPoint& other) const noexcept {
    return CFloatPoint(x + other.x, y + other.y);
  }
  CFloatPoint operator-(const CFloatPoint& other) const noexcept {
    return CFloatPoint(x - other.x, y - other.y);
  }
  CFloatPoint& operator+=(const CFloatPoint& other) noexcept {
    x += other.x;
    y += other.y;
    return *this;
  }
  CFloatPoint& operator-=(const CFloatPoint& other) noexcept {
    x -= other.x;
    y -= other.y;
    return *this;
  }
  // Both coordinates within the tolerance.
  bool operator==(const CFloatPoint& other) const noexcept {
    return helpers::floatEquals(x, other.x, kTolerance) &&
           helpers::floatEquals(y, other.y, kTolerance);
  }

  float x = 0.0F;
  float y = 0.0F;
};

}  // namespace REZ
