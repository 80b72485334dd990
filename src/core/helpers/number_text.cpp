/*
 * Turns numbers into text and back with to_chars and from_chars, and with snprintf for the fixed
 * and general forms, keeping no state between calls. The buffer formatters write into the caller's
 * array and rely on its capacity, while the string formatters go through printedDouble, which
 * grows as needed. The scanners skip white space, parse into a local value and store it only on
 * success.
 */
#include "core/helpers/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace helpers {
namespace {

const char* skipSpace(const char* p, const char* end) noexcept {
  while (p < end && isTextSpace(*p)) ++p;
  return p;
}

// Scans [p, end) for a floating-point text of type T; answers the end of the
// number or null.
template <class T>
const char* scanFloating(const char* p, const char* end, T& value) noexcept {
  // A leading "+" is accepted as the C library scanners accept it;
  // from_chars does not.
  const char* start = p;
  if (start < end && *start == '+') {
    ++start;
    // from_chars takes a minus itself, so without this test "+-5" would pass as -5.
    if (start < end && (*start == '-' || *start == '+')) return nullptr;
  }
  T parsed{};
  const auto [last, error] = std::from_chars(start, end, parsed, std::chars_format::general);
  // A number too large or too small for T is refused like any other text
  // that is not a number of T.
  if (error != std::errc() || last == start) return nullptr;
  value = parsed;
  return last;
}

// The text of a C format of one double, of any length.
template <class... Arguments>
std::string printedDouble(const char* format, Arguments... arguments) {
  char small[kNumberTextCapacity];
  // snprintf answers the full length even when it cuts the text, so the second call can use an
  // exactly sized string; a width of 40 takes that way.
  const int length = std::snprintf(small, sizeof small, format, arguments...);
  if (length < 0) return {};
  if (static_cast<std::size_t>(length) < sizeof small) return std::string(small, static_cast<std::size_t>(length));
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  (void)std::snprintf(text.data(), text.size(), format, arguments...);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

}  // namespace

bool isTextSpace(char c) noexcept {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::size_t formatSigned(std::int64_t value, char* buffer) noexcept {
  // One byte is kept back for the NUL, which to_chars does not write. A 64-bit value needs at most
  // 20 characters, so the call cannot run out of room.
  const auto [last, error] = std::to_chars(buffer, buffer + kNumberTextCapacity - 1, value);
  (void)error;
  *last = '\0';
  return static_cast<std::size_t>(last - buffer);
}

std::size_t formatUnsigned(std::uint64_t value, char* buffer) noexcept {
  const auto [last, error] = std::to_chars(buffer, buffer + kNumberTextCapacity - 1, value);
  (void)error;
  *last = '\0';
  return static_cast<std::size_t>(last - buffer);
}

std::size_t formatHex(std::uint64_t value, std::size_t width, char* buffer) noexcept {
  char* const limit = buffer + kNumberTextCapacity - 1;
  const auto [last, error] = std::to_chars(buffer, limit, value, 16);
  (void)error;
  std::size_t length = static_cast<std::size_t>(last - buffer);
  const std::size_t wanted = width < kNumberTextCapacity - 1 ? width : kNumberTextCapacity - 1;
  if (length < wanted) {
    const std::size_t pad = wanted - length;
    // Source and target overlap when the pad is shorter than the digits, hence memmove: 4095 at
    // width 4 moves "fff" up by one and gets one blank in front.
    std::memmove(buffer + pad, buffer, length);
    std::memset(buffer, ' ', pad);
    length = wanted;
  }
  buffer[length] = '\0';
  return length;
}

std::size_t formatFixed(double value, char* buffer) noexcept {
  // Below 1e20 the longest text is a sign, 20 digits, a point and six decimals, 28 characters in
  // all, which fits the buffer with its NUL.
  if (!std::isfinite(value) || std::fabs(value) >= 1e20) return formatScientific(value, buffer);
  const int n = std::snprintf(buffer, kNumberTextCapacity, "%f", value);
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

std::string formatFixed(double value, int decimals, int width) {
  // A negative precision passed through the star counts as not given and would print six decimals,
  // hence the 0.
  return printedDouble("%*.*f", width, decimals < 0 ? 0 : decimals, value);
}

std::string formatGeneral(double value, int digits) {
  return printedDouble("%.*g", digits < 0 ? 0 : digits, value);
}

std::size_t formatScientific(double value, char* buffer) noexcept {
  if (std::isnan(value)) {
    const char* text = std::signbit(value) ? "-nan" : "nan";
    std::strcpy(buffer, text);
    return std::strlen(text);
  }
  if (std::isinf(value)) {
    const char* text = value < 0 ? "-inf" : "inf";
    std::strcpy(buffer, text);
    return std::strlen(text);
  }
  char* const limit = buffer + kNumberTextCapacity - 1;
  auto [last, error] = std::to_chars(buffer, limit, value, std::chars_format::scientific, 6);
  (void)error;
  // to_chars gives at least two exponent digits; the text forms use three.
  char* e = static_cast<char*>(std::memchr(buffer, 'e', static_cast<std::size_t>(last - buffer)));
  if (e != nullptr) {
    char* digits = e + 2;  // after the sign
    const std::size_t count = static_cast<std::size_t>(last - digits);
    // 1.5 comes from to_chars as "1.500000e+00", so its two exponent digits move right by one and
    // a 0 goes in front; "e+100" already has three and stays.
    if (count < 3) {
      const std::size_t pad = 3 - count;
      std::memmove(digits + pad, digits, count);
      std::memset(digits, '0', pad);
      last += pad;
    }
  }
  *last = '\0';
  return static_cast<std::size_t>(last - buffer);
}

std::size_t scanSigned(const char* text, const char* end, std::int64_t min, std::int64_t max,
                       std::int64_t& value) noexcept {
  const char* p = skipSpace(text, end);
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  std::uint64_t magnitude = 0;
  // The sign is already consumed and from_chars takes no minus for an unsigned type, so "--5" is
  // refused.
  const auto [last, error] = std::from_chars(p, end, magnitude);
  if (error != std::errc() || last == p) return 0;
  // Adding 1 before negating avoids the overflow of negating the lowest 64-bit value: a min of
  // -128 gives 127 and then 128. This needs min at most 0 and max at least 0.
  const std::uint64_t limit = negative ? static_cast<std::uint64_t>(-(min + 1)) + 1
                                       : static_cast<std::uint64_t>(max);
  if (magnitude > limit) return 0;
  value = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
  return static_cast<std::size_t>(last - text);
}

std::size_t scanUnsigned(const char* text, const char* end, std::uint64_t max,
                         std::uint64_t& value) noexcept {
  const char* p = skipSpace(text, end);
  if (p < end && *p == '+') ++p;
  std::uint64_t parsed = 0;
  // A minus is not skipped above and is not taken here, so "-1" is refused instead of wrapping to
  // a large value.
  const auto [last, error] = std::from_chars(p, end, parsed);
  if (error != std::errc() || last == p || parsed > max) return 0;
  value = parsed;
  return static_cast<std::size_t>(last - text);
}

std::size_t scanDouble(const char* text, const char* end, double& value) noexcept {
  const char* p = skipSpace(text, end);
  const char* last = scanFloating(p, end, value);
  return last == nullptr ? 0 : static_cast<std::size_t>(last - text);
}

std::size_t scanFloat(const char* text, const char* end, float& value) noexcept {
  const char* p = skipSpace(text, end);
  // Parsing straight to float refuses a text such as "1e39", which a double would hold, and avoids
  // rounding twice.
  const char* last = scanFloating(p, end, value);
  return last == nullptr ? 0 : static_cast<std::size_t>(last - text);
}

}  // namespace helpers
