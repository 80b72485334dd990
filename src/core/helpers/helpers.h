// Small free functions on texts and numbers that the controllers, the stitch
// program packages and the user interface share. Texts are narrow strings; a
// blank is the space character only.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace helpers {

// Both null: true; one null: false; else equal lengths and equal characters
// after lower-casing.
bool equalsIgnoreCase(const char* a, const char* b) noexcept;

// Appends the pieces of the text between occurrences of the separator to the
// list (empty pieces between two separators included, an empty last piece
// left out). A text without the separator, or an empty separator, is
// appended whole (an empty text too) and the answer is false; otherwise the
// answer is whether the list now holds more than one text (texts that were in
// it before count too).
bool splitString(const std::string& text, const std::string& separator,
                 std::vector<std::string>& pieces);

// The text with the fill character put in front (padLeft) or appended
// (padRight) until it is at least the given length.
std::string padLeft(const std::string& text, char fill, std::size_t length);
std::string padRight(const std::string& text, char fill, std::size_t length);

// In place, every character.
void toLowerString(std::string& text);
void toUpperString(std::string& text);

// In place: leading and trailing blanks removed (a text of blanks only
// becomes empty); tabs and other white space stay.
void trimString(std::string& text);

// The value truncated toward zero to the integer type (at most 32 bits wide);
// outside the type's range the nearest end of it, NaN 0. (A plain cast of
// such a value is undefined.)
template <class T>
T truncateToInteger(double value) noexcept {
  static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool> && sizeof(T) <= 4);
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<T>::max())) {
    return std::numeric_limits<T>::max();
  }
  if (value <= static_cast<double>(std::numeric_limits<T>::min())) {
    return std::numeric_limits<T>::min();
  }
  return static_cast<T>(value);
}

// truncateToInteger for the 32-bit integer.
std::int32_t truncateToInt32(double value) noexcept;

// The value, or the nearest end of the 32-bit range when it lies beyond it:
// sums and differences of 32-bit values, taken in 64 bits, brought back.
constexpr std::int32_t saturateToInt32(std::int64_t value) noexcept {
  if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

// |a − b| < epsilon, strictly.
bool floatEquals(float a, float b, float epsilon) noexcept;
bool doubleEquals(double a, double b, double epsilon) noexcept;

// Pi, computed once as 2 × arcsin 1.
double getPi() noexcept;
void getPi(double& pi) noexcept;

// In place: value × 2 × pi / 360.
void degreesToRadians(double& value) noexcept;

// In place: the multiple of the step nearest to the value, halves away from
// zero; a step of 0 or less rounds to the nearest integer the same way. The
// single-precision form keeps the shifted value in single precision before
// dividing. Not-a-number stays not-a-number.
void roundToMultiple(double& value, double step) noexcept;
void roundToMultipleF(float& value, float step) noexcept;

// A stepper position in mm over its mapping: mmOrg + (steps − stepOrg) ×
// (maxMm − minMm) / (maxSteps − minSteps), worked out in double precision;
// none when the step range is empty.
std::optional<float> stepsToMm(std::int32_t steps, std::int32_t stepOrg, float mmOrg,
                               std::int32_t minSteps, std::int32_t maxSteps, float minMm,
                               float maxMm) noexcept;
// The inverse: stepOrg + the rounded (half away from zero) quotient
// (mm − mmOrg) × (maxSteps − minSteps) / (maxMm − minMm), the quotient
// worked out in double precision and kept as a float before rounding; none
// when the mm range is empty or the steps do not fit.
std::optional<std::int32_t> mmToSteps(float mm, std::int32_t stepOrg, float mmOrg, std::int32_t minSteps,
                                      std::int32_t maxSteps, float minMm, float maxMm) noexcept;

}  // namespace helpers
