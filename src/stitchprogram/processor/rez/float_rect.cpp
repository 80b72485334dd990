#include "stitchprogram/processor/rez/float_rect.h"

#include <utility>

namespace REZ {

CFloatRect::CFloatRect(const CFloatPoint& first, const CFloatPoint& second) noexcept
    : top_(second.y), left_(first.x), right_(second.x), bottom_(first.y) {
  normalize();
}

CFloatRect::CFloatRect(float left, float bottom, float right, float top) noexcept
    : top_(top), left_(left), right_(right), bottom_(bottom) {
  normalize();
}

CFloatRect::CFloatRect(const CFloatRect& other) noexcept
    : top_(other.top_), left_(other.left_), right_(other.right_), bottom_(other.bottom_) {
  normalize();
}

CFloatRect& CFloatRect::operator=(const CFloatRect& other) noexcept {
  top_ = other.top_;
  left_ = other.left_;
  right_ = other.right_;
  bottom_ = other.bottom_;
  normalize();
  return *this;
}

void CFloatRect::normalize() noexcept {
  if (right_ < left_) std::swap(left_, right_);
  if (top_ < bottom_) std::swap(top_, bottom_);
}

void CFloatRect::clear() noexcept { top_ = left_ = right_ = bottom_ = 0.0F; }

void CFloatRect::include(const CFloatPoint& point, bool reset) noexcept {
  if (reset) {
    left_ = right_ = point.x;
    bottom_ = top_ = point.y;
    return;
  }
  if (point.x < left_) left_ = point.x;
  if (point.x > right_) right_ = point.x;
  if (point.y < bottom_) bottom_ = point.y;
  if (point.y > top_) top_ = point.y;
}

void CFloatRect::includeRect(const CFloatRect& other, bool reset) noexcept {
  // Only the first corner resets: with both, the rectangle would end up as
  // the other one's top-right corner alone.
  include(other.getBottomLeft(), reset);
  include(other.getTopRight(), false);
}

void CFloatRect::unite(const CFloatRect& other) noexcept {
  normalize();
  include(other.getBottomLeft(), false);
  include(other.getTopRight(), false);
}

CFloatRect CFloatRect::getUnion(const CFloatRect& other) const noexcept {
  CFloatRect result(*this);
  result.unite(other);
  return result;
}

void CFloatRect::translate(const CFloatPoint& offset) noexcept {
  normalize();
  left_ += offset.x;
  right_ += offset.x;
  bottom_ += offset.y;
  top_ += offset.y;
}

void CFloatRect::translateInverse(const CFloatPoint& offset) noexcept {
  translate(CFloatPoint(-offset.x, -offset.y));
}

CFloatRect CFloatRect::getTranslated(const CFloatPoint& offset) const noexcept {
  CFloatRect result(*this);
  result.translate(offset);
  return result;
}

CFloatRect CFloatRect::getTranslatedInverse(const CFloatPoint& offset) const noexcept {
  CFloatRect result(*this);
  result.translateInverse(offset);
  return result;
}

void CFloatRect::inflate(double dx, double dy) noexcept { inflateSides(dx, dy, dx, dy); }

void CFloatRect::inflateSides(double left, double bottom, double right, double top) noexcept {
  normalize();
  left_ -= static_cast<float>(left);
  bottom_ -= static_cast<float>(bottom);
  right_ += static_cast<float>(right);
  top_ += static_cast<float>(top);
}

bool CFloatRect::contains(const CFloatPoint& point) const noexcept {
  return left_ <= point.x && point.x <= right_ && bottom_ <= point.y && point.y <= top_;
}

CFloatPoint CFloatRect::getCenter() const noexcept {
  return CFloatPoint((left_ + right_) / 2.0F, (bottom_ + top_) / 2.0F);
}

}  // namespace REZ
