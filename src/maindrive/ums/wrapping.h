// 32-bit arithmetic as the drive's formulas are written: sums and products
// wrap around modulo 2^32 instead of overflowing, whatever the stored
// calibration and configuration values are.
#pragma once

#include <cstdint>

namespace UMS {

constexpr std::int32_t wrap32(std::int64_t value) noexcept {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}
constexpr std::int32_t wrappingAdd(std::int32_t a, std::int32_t b) noexcept {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t wrappingSubtract(std::int32_t a, std::int32_t b) noexcept {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr std::int32_t wrappingMultiply(std::int32_t a, std::int32_t b) noexcept {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
// Signed division truncating toward zero; the one quotient that does not
// fit (the smallest value by -1) wraps like the others. A divisor of 0 is
// the caller's to refuse.
constexpr std::int32_t wrappingDivide(std::int32_t a, std::int32_t b) noexcept {
  return wrap32(static_cast<std::int64_t>(a) / b);
}

}  // namespace UMS
