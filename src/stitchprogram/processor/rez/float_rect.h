// `CFloatRect`: the axis-parallel rectangle in which the stitch program model
// keeps the extent of an element's stitches (a container's design bounds, a
// segment's design range, the selection of an edit).
//
// Y grows upwards: the top is the larger y, the bottom the smaller. A
// rectangle is normalized (left <= right, bottom <= top) by every
// constructor, every copy and every operation that works on its corners;
// only the side setters leave it as they make it, so that a side may be set
// beyond its opposite until the next normalization.
//
// A bounding rectangle is built by including the first point (or child
// rectangle) with reset, which makes the rectangle that point (or that
// rectangle), and every further one without.
#pragma once

#include "stitchprogram/model/rez/float_point.h"

namespace REZ {

class CFloatRect {
 public:
  // All four sides 0.
  CFloatRect() noexcept = default;
  // From two corners in any order.
  CFloatRect(const CFloatPoint& first, const CFloatPoint& second) noexcept;
  CFloatRect(float left, float bottom, float right, float top) noexcept;
  CFloatRect(const CFloatRect& other) noexcept;
  CFloatRect& operator=(const CFloatRect& other) noexcept;
  ~CFloatRect() = default;

  // Swaps left and right, top and bottom, where they are the wrong way round.
  void normalize() noexcept;
  // All four sides 0.
  void clear() noexcept;
  // With reset the rectangle becomes the point; without, it grows to hold it.
  void include(const CFloatPoint& point, bool reset) noexcept;
  // With reset the rectangle becomes the other one; without, it grows to
  // hold it.
  void includeRect(const CFloatRect& other, bool reset) noexcept;
  // Grows to hold both corners of the other rectangle.
  void unite(const CFloatRect& other) noexcept;
  CFloatRect getUnion(const CFloatRect& other) const noexcept;
  // Moves by the point, or by minus the point.
  void translate(const CFloatPoint& offset) noexcept;
  void translateInverse(const CFloatPoint& offset) noexcept;
  CFloatRect getTranslated(const CFloatPoint& offset) const noexcept;
  CFloatRect getTranslatedInverse(const CFloatPoint& offset) const noexcept;
  // Each side moves outwards by its amount (taken as a float); negative
  // amounts move it inwards.
  void inflate(double dx, double dy) noexcept;
  void inflateSides(double left, double bottom, double right, double top) noexcept;

  // Borders included.
  bool contains(const CFloatPoint& point) const noexcept;
  float getWidth() const noexcept { return right_ - left_; }
  float getHeight() const noexcept { return top_ - bottom_; }
  CFloatPoint getCenter() const noexcept;
  CFloatPoint getBottomLeft() const noexcept { return CFloatPoint(left_, bottom_); }
  CFloatPoint getTopRight() const noexcept { return CFloatPoint(right_, top_); }

  // One side each, not normalized.
  float getTop() const noexcept { return top_; }
  float getLeft() const noexcept { return left_; }
  float getRight() const noexcept { return right_; }
  float getBottom() const noexcept { return bottom_; }
  void setTop(float value) noexcept { top_ = value; }
  void setLeft(float value) noexcept { left_ = value; }
  void setRight(float value) noexcept { right_ = value; }
  void setBottom(float value) noexcept { bottom_ = value; }

 private:
  float top_ = 0.0F;
  float left_ = 0.0F;
  float right_ = 0.0F;
  float bottom_ = 0.0F;
};

}  // namespace REZ
