// The extent of a design element: an integer rectangle in 0.1 mm with y
// growing upwards. All four edges 0 is the empty rectangle.
#pragma once

#include <cstdint>

namespace UEPI {

class CDesignRect {
 public:
  CDesignRect() = default;
  CDesignRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) noexcept {
    set(left, top, right, bottom);
  }

  std::int32_t getWidth() const noexcept { return right_ - left_ + 1; }
  std::int32_t getHeight() const noexcept { return top_ - bottom_ + 1; }
  std::int32_t getCentreX() const noexcept { return (left_ + right_) / 2; }
  std::int32_t getCentreY() const noexcept { return (top_ + bottom_) / 2; }
  bool isEmpty() const noexcept { return left_ == 0 && right_ == 0 && bottom_ == 0 && top_ == 0; }

  // Grows this rectangle to hold the other one too; answers the result.
  CDesignRect unite(const CDesignRect& other) noexcept;
  // Touching edges count as intersecting.
  bool intersects(const CDesignRect& other) const noexcept;
  void set(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) noexcept;
  void move(std::int32_t dx, std::int32_t dy) noexcept;

  std::int32_t getLeft() const noexcept { return left_; }
  std::int32_t getRight() const noexcept { return right_; }
  std::int32_t getBottom() const noexcept { return bottom_; }
  std::int32_t getTop() const noexcept { return top_; }

  bool operator==(const CDesignRect&) const = default;

 private:
  std::int32_t left_ = 0;
  std::int32_t right_ = 0;
  std::int32_t bottom_ = 0;
  std::int32_t top_ = 0;
};

}  // namespace UEPI
