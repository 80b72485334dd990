/*
 * Implements the shared text and number helpers as free functions whose only stored value is pi.
 * Case changes and caseless comparison go byte by byte through lower and upper. The rounding
 * functions and mmToSteps share one scheme: shift by half a unit away from zero, then truncate.
 */
#include "core/helpers/helpers.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

namespace helpers {
namespace {
// tolower is undefined for most negative values, which a plain char above 127 can become, so the
// byte goes through unsigned char first.
char lower(char c) noexcept {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}
char upper(char c) noexcept {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}
}  // namespace

bool equalsIgnoreCase(const char* a, const char* b) noexcept {
  if (a == nullptr || b == nullptr) return a == b;
  const std::size_t length = std::strlen(a);
  if (length != std::strlen(b)) return false;
  for (std::size_t i = 0; i < length; ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool splitString(const std::string& text, const std::string& separator,
                 std::vector<std::string>& pieces) {
  // An empty separator would be found at every start without moving it forward, and the loop below
  // would never end.
  std::size_t found = separator.empty() ? std::string::npos : text.find(separator);
  if (found == std::string::npos) {
    pieces.push_back(text);
    return false;
  }
  std::size_t start = 0;
  while (found != std::string::npos) {
    pieces.push_back(text.substr(start, found - start));
    start = found + separator.size();
    found = text.find(separator, start);
  }
  // "a,b," split at a comma ends with start at 4, the text's size, so no empty last piece is
  // added; "a," gives one piece and, for a list that was empty, the answer false.
  if (start < text.size()) pieces.push_back(text.substr(start));
  return pieces.size() > 1;
}

std::string padLeft(const std::string& text, char fill, std::size_t length) {
  if (text.size() >= length) return text;
  return std::string(length - text.size(), fill) + text;
}

std::string padRight(const std::string& text, char fill, std::size_t length) {
  if (text.size() >= length) return text;
  return text + std::string(length - text.size(), fill);
}

void toLowerString(std::string& text) {
  for (char& c : text) c = lower(c);
}

void toUpperString(std::string& text) {
  for (char& c : text) c = upper(c);
}

void trimString(std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    text.clear();
    return;
  }
  const std::size_t last = text.find_last_not_of(' ');
  text = text.substr(first, last - first + 1);
}

// NaN on either side gives false, and so do two equal infinities, whose difference is NaN.
bool floatEquals(float a, float b, float epsilon) noexcept { return std::fabs(a - b) < epsilon; }

bool doubleEquals(double a, double b, double epsilon) noexcept {
  return std::fabs(a - b) < epsilon;
}

double getPi() noexcept {
  static const double pi = 2.0 * std::asin(1.0);
  return pi;
}

void getPi(double& pi) noexcept { pi = getPi(); }

void degreesToRadians(double& value) noexcept { value = value * 2.0 * getPi() / 360.0; }

void roundToMultiple(double& value, double step) noexcept {
  // With step 5, 7.5 shifts to 10 and stays 10, while -7.4 shifts to -9.9 and truncates to -5. A
  // NaN step fails this test and rounds to an integer.
  if (step > 0.0) {
    const double shifted = value >= 0.0 ? value + step / 2.0 : value - step / 2.0;
    value = std::trunc(shifted / step) * step;
  } else {
    value = std::trunc(value >= 0.0 ? value + 0.5 : value - 0.5);
  }
}

void roundToMultipleF(float& value, float step) noexcept {
  if (step > 0.0F) {
    const float shifted = value >= 0.0F ? value + step / 2.0F : value - step / 2.0F;
    value = std::trunc(shifted / step) * step;
  } else {
    value = std::trunc(value >= 0.0F ? value + 0.5F : value - 0.5F);
  }
}

std::optional<float> stepsToMm(std::int32_t steps, std::int32_t stepOrg, float mmOrg,
                               std::int32_t minSteps, std::int32_t maxSteps, float minMm,
                               float maxMm) noexcept {
  if (maxSteps == minSteps) return std::nullopt;
  // Widening before subtracting keeps the step difference from overflowing 32 bits. 0 to 200 steps
  // over 0 to 10 mm give 0.05 mm per step; steps beyond the range extrapolate.
  const double perStep = (static_cast<double>(maxMm) - minMm) /
                         (static_cast<double>(maxSteps) - static_cast<double>(minSteps));
  return static_cast<float>(mmOrg + (static_cast<double>(steps) - stepOrg) * perStep);
}

std::optional<std::int32_t> mmToSteps(float mm, std::int32_t stepOrg, float mmOrg, std::int32_t minSteps,
                                      std::int32_t maxSteps, float minMm, float maxMm) noexcept {
  if (maxMm == minMm) return std::nullopt;
  const auto quotient = static_cast<float>((static_cast<double>(maxSteps) - static_cast<double>(minSteps)) *
                                           (static_cast<double>(mm) - mmOrg) /
                                           (static_cast<double>(maxMm) - minMm));
  // Rounding comes before the origin is added, so halves go away from the origin: a quotient of
  // -2.5 with stepOrg 10 gives -3 and then 7, where rounding 7.5 would give 8.
  const double rounded = quotient >= 0.0F ? std::trunc(static_cast<double>(quotient) + 0.5)
                                          : std::trunc(static_cast<double>(quotient) - 0.5);
  const double steps = rounded + stepOrg;
  // Checked before the cast, because converting an out-of-range double to an integer is undefined;
  // a NaN or infinite mm also ends here.
  if (!std::isfinite(steps) || steps > std::numeric_limits<std::int32_t>::max() ||
      steps < std::numeric_limits<std::int32_t>::min()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(steps);
}

std::int32_t truncateToInt32(double value) noexcept { return truncateToInteger<std::int32_t>(value); }

}  // namespace helpers
