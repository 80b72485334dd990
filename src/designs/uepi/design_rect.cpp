#include "designs/uepi/design_rect.h"

#include <algorithm>

namespace UEPI {

CDesignRect CDesignRect::unite(const CDesignRect& other) noexcept {
  left_ = std::min(left_, other.left_);
  bottom_ = std::min(bottom_, other.bottom_);
  right_ = std::max(right_, other.right_);
  top_ = std::max(top_, other.top_);
  return *this;
}

bool CDesignRect::intersects(const CDesignRect& other) const noexcept {
  return !(other.right_ < left_ || other.left_ > right_ || other.top_ < bottom_ ||
           other.bottom_ > top_);
}

void CDesignRect::set(std::int32_t left, std::int32_t top, std::int32_t right,
                      std::int32_t bottom) noexcept {
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
}

void CDesignRect::move(std::int32_t dx, std::int32_t dy) noexcept {
  left_ += dx;
  right_ += dx;
  bottom_ += dy;
  top_ += dy;
}

}  // namespace UEPI
