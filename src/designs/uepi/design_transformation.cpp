#include "designs/uepi/design_transformation.h"

#include <cmath>

namespace UEPI {
namespace {
constexpr double kPi = 3.141592653589793;
}

void CDesignTransformation::multiply(const CDesignTransformation& other) noexcept {
  if (other.hasIdentityLinearPart()) {
    // Only the translation moves: no need to touch the linear part.
    dx_ += m11_ * other.dx_ + m12_ * other.dy_;
    dy_ += m21_ * other.dx_ + m22_ * other.dy_;
  } else {
    const double m11 = m11_ * other.m11_ + m12_ * other.m21_;
    const double m12 = m11_ * other.m12_ + m12_ * other.m22_;
    const double m21 = m21_ * other.m11_ + m22_ * other.m21_;
    const double m22 = m21_ * other.m12_ + m22_ * other.m22_;
    const double dx = m11_ * other.dx_ + m12_ * other.dy_ + dx_;
    const double dy = m21_ * other.dx_ + m22_ * other.dy_ + dy_;
    m11_ = m11;
    m12_ = m12;
    m21_ = m21;
    m22_ = m22;
    dx_ = dx;
    dy_ = dy;
  }
  scaleX_ *= other.scaleX_;
  scaleY_ *= other.scaleY_;
}

CDesignTransformation CDesignTransformation::invert() noexcept {
  const double det = m11_ * m22_ - m12_ * m21_;
  if (det != 0.0) {
    const CDesignTransformation old = *this;
    m11_ = old.m22_ / det;
    m12_ = -old.m12_ / det;
    m21_ = -old.m21_ / det;
    m22_ = old.m11_ / det;
    dx_ = (old.m12_ * old.dy_ - old.dx_ * old.m22_) / det;
    dy_ = (old.dx_ * old.m21_ - old.m11_ * old.dy_) / det;
    scaleX_ = 1.0;
    scaleY_ = 1.0;
  }
  return *this;
}

void CDesignTransformation::rotate(double cx, double cy, double degrees) noexcept {
  double c = std::cos(degrees * kPi / 180.0);
  double s = std::sin(degrees * kPi / 180.0);
  const double norm = std::sqrt(c * c + s * s);
  c /= norm;
  s /= norm;
  const double m11 = c * m11_ - s * m21_;
  const double m21 = s * m11_ + c * m21_;
  const double m12 = c * m12_ - s * m22_;
  const double m22 = s * m12_ + c * m22_;
  const double x = dx_ - cx;
  const double y = dy_ - cy;
  m11_ = m11;
  m21_ = m21;
  m12_ = m12;
  m22_ = m22;
  dx_ = c * x - s * y + cx;
  dy_ = s * x + c * y + cy;
}

void CDesignTransformation::scale(double sx, double sy) noexcept {
  m11_ *= sx;
  m12_ *= sx;
  dx_ *= sx;
  m21_ *= sy;
  m22_ *= sy;
  dy_ *= sy;
  scaleX_ = sx > 0.0 ? sx : 1.0;
  scaleY_ = sy > 0.0 ? sy : 1.0;
}

void CDesignTransformation::translate(std::int32_t dx, std::int32_t dy) noexcept {
  dx_ += dx;
  dy_ += dy;
}

void CDesignTransformation::translate(double dx, double dy) noexcept {
  dx_ += dx;
  dy_ += dy;
}

void CDesignTransformation::mirror(std::int32_t cx, std::int32_t cy, bool aboutVertical,
                                   bool aboutHorizontal) noexcept {
  if (!aboutVertical && !aboutHorizontal) return;
  const std::int32_t x = aboutVertical ? cx : 0;
  const std::int32_t y = aboutHorizontal ? cy : 0;
  // Each step acts after the ones before: to the centre's origin, the
  // mirror, back to the centre.
  CDesignTransformation mirrored;
  mirrored.translate(-x, -y);
  mirrored.scale(aboutVertical ? -1.0 : 1.0, aboutHorizontal ? -1.0 : 1.0);
  mirrored.translate(x, y);
  multiply(mirrored);
}

}  // namespace UEPI
