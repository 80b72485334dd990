// The bounds of the integer points of a walk over stitch entries, grown one
// point at a time: the extent of a layer and the tiles of its stitches.
#pragma once

#include <cmath>
#include <cstdint>

#include "designs/uepi/design_rect.h"

namespace UEPExp::internal {

class CPointBounds {
 public:
  // Takes the first point as the bounds, and each further one by lowering
  // left or raising right, and raising top or lowering bottom. Answers
  // whether the bounds changed.
  bool add(std::int32_t x, std::int32_t y) noexcept {
    if (!open_) {
      restartAt(x, y);
      return true;
    }
    bool changed = false;
    if (x < left_) {
      left_ = x;
      changed = true;
    } else if (x > right_) {
      right_ = x;
      changed = true;
    }
    if (y > top_) {
      top_ = y;
      changed = true;
    } else if (y < bottom_) {
      bottom_ = y;
      changed = true;
    }
    return changed;
  }
  void restartAt(std::int32_t x, std::int32_t y) noexcept {
    left_ = right_ = x;
    bottom_ = top_ = y;
    open_ = true;
  }

  // Whether a point was added.
  bool isOpen() const noexcept { return open_; }
  bool isWiderThanAPoint() const noexcept { return left_ != right_ && top_ != bottom_; }
  bool isMoreThanAPoint() const noexcept { return left_ != right_ || top_ != bottom_; }
  UEPI::CDesignRect getRect() const noexcept { return UEPI::CDesignRect(left_, top_, right_, bottom_); }

 private:
  bool open_ = false;
  std::int32_t left_ = 0;
  std::int32_t right_ = 0;
  std::int32_t bottom_ = 0;
  std::int32_t top_ = 0;
};

// The integer position of an entry's coordinate: toward zero.
inline std::int32_t whole(float value) noexcept { return static_cast<std::int32_t>(std::trunc(value)); }

}  // namespace UEPExp::internal
