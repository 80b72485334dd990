// The 2-D affine map that places a design in the hoop, with the scale
// factors it carries for the recalculation of the design's stitch data.
//
// A point (x, y) maps to (m11·x + m12·y + dx, m21·x + m22·y + dy). The
// operations compose new maps onto the present one; the comment of each
// says whether the new map acts before or after it.
#pragma once

#include <cstdint>

namespace UEPI {

class CDesignTransformation {
 public:
  // The identity, both scale factors 1.
  CDesignTransformation() = default;

  // This becomes this ∘ other: other acts on a point first. The scale
  // factors are multiplied by other's.
  void multiply(const CDesignTransformation& other) noexcept;
  // Replaces the map by its inverse (scale factors back to 1) unless its
  // determinant is 0, when nothing changes. Answers the result.
  CDesignTransformation invert() noexcept;
  // A rotation about (cx, cy), acting after the present map.
  void rotate(double cx, double cy, double degrees) noexcept;
  // Scales the x row by sx and the y row by sy, acting after the present
  // map; a negative factor mirrors. Each scale factor becomes its factor
  // when that is positive, else 1.
  void scale(double sx, double sy) noexcept;
  // Adds to the translation.
  void translate(std::int32_t dx, std::int32_t dy) noexcept;
  // The same by fractions of 0.1 mm.
  void translate(double dx, double dy) noexcept;
  // Mirrors about the vertical line x = cx and/or the horizontal line
  // y = cy, acting on points before the present map.
  void mirror(std::int32_t cx, std::int32_t cy, bool aboutVertical, bool aboutHorizontal) noexcept;

  // Whether the linear part is the identity.
  bool hasIdentityLinearPart() const noexcept {
    return m11_ == 1.0 && m12_ == 0.0 && m21_ == 0.0 && m22_ == 1.0;
  }

  double getM11() const noexcept { return m11_; }
  double getM12() const noexcept { return m12_; }
  double getM21() const noexcept { return m21_; }
  double getM22() const noexcept { return m22_; }
  double getDx() const noexcept { return dx_; }
  double getDy() const noexcept { return dy_; }
  double getScaleX() const noexcept { return scaleX_; }
  double getScaleY() const noexcept { return scaleY_; }

  bool operator==(const CDesignTransformation&) const = default;

 private:
  double m11_ = 1.0;
  double m12_ = 0.0;
  double m21_ = 0.0;
  double m22_ = 1.0;
  double dx_ = 0.0;
  double dy_ = 0.0;
  double scaleX_ = 1.0;
  double scaleY_ = 1.0;
};

}  // namespace UEPI
