// A point of a hoop's geometry: 16-bit signed coordinates in 0.1 mm, x to the
// right and y upwards. Arithmetic keeps to 16 bits: every result is cut to
// the low 16 bits of the exact value, and division truncates toward zero.
#pragma once

#include <cstdint>

#include "serialization/seri/complex_type.h"

namespace HGD {

class CPoint final : public SERI::IComplexType {
 public:
  static constexpr const char* kClassName = "CPoint";

  // (0, 0).
  CPoint() = default;
  CPoint(std::int16_t x, std::int16_t y) noexcept : X(x), Y(y) {}
  // Copies and assignments take the coordinates; the object id stays.
  CPoint(const CPoint& other) noexcept : X(other.X), Y(other.Y) {}
  CPoint& operator=(const CPoint& other) noexcept;

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  std::int16_t getX() const noexcept { return X; }
  std::int16_t getY() const noexcept { return Y; }
  void setX(std::int16_t x) noexcept { X = x; }
  void setY(std::int16_t y) noexcept { Y = y; }
  // The smaller of X and Y.
  std::int16_t getMinimum() const noexcept { return X < Y ? X : Y; }

  // Both coordinates.
  bool operator==(const CPoint& other) const noexcept { return X == other.X && Y == other.Y; }
  bool operator!=(const CPoint& other) const noexcept { return !(*this == other); }
  CPoint operator+(const CPoint& other) const noexcept;
  CPoint operator-(const CPoint& other) const noexcept;
  CPoint operator*(std::int32_t factor) const noexcept;
  // A divisor of 0 is an assertion failure.
  CPoint operator/(std::int16_t divisor) const;

 private:
  std::int16_t X = 0;
  std::int16_t Y = 0;
  std::uint16_t objectId_ = 0;
};

}  // namespace HGD
