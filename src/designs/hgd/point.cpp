/*
 * Implements the stored form and the arithmetic of 16-bit points. The operators compute in a wider
 * type and cut the result once, so intermediate values never overflow.
 */
#include "designs/hgd/point.h"

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "system/tcsi/assertion.h"

namespace HGD {
namespace {

// The low 16 bits of the exact value (modular since C++20).
std::int16_t cut(std::int64_t value) noexcept { return static_cast<std::int16_t>(value); }

}  // namespace

// The object id is left out on purpose of the assignment: it keeps naming the target and not the
// source.
CPoint& CPoint::operator=(const CPoint& other) noexcept {
  X = other.X;
  Y = other.Y;
  return *this;
}

void CPoint::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::int16_t> x("X", &X);
  context.addSimple(x);
  SERI::CSimpleAttribute<std::int16_t> y("Y", &Y);
  context.addSimple(y);
}

CPoint CPoint::operator+(const CPoint& other) const noexcept {
  // For example, 32767 + 1 gives 32768, which is cut to -32768.
  return CPoint(cut(std::int64_t{X} + other.X), cut(std::int64_t{Y} + other.Y));
}

CPoint CPoint::operator-(const CPoint& other) const noexcept {
  return CPoint(cut(std::int64_t{X} - other.X), cut(std::int64_t{Y} - other.Y));
}

CPoint CPoint::operator*(std::int32_t factor) const noexcept {
  // A 16-bit value times a 32-bit factor needs the 64-bit product. 300 * 200 = 60000 comes back as
  // -5536.
  return CPoint(cut(std::int64_t{X} * factor), cut(std::int64_t{Y} * factor));
}

CPoint CPoint::operator/(std::int16_t divisor) const {
  TCSI::assertThat(divisor != 0, "hgd/defaultconfig/cpoint");
  // Integer division truncates toward zero; -32768 / -1 comes back as -32768.
  return CPoint(cut(std::int32_t{X} / divisor), cut(std::int32_t{Y} / divisor));
}

}  // namespace HGD
