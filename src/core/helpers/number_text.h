// The number texts of the system's text forms, printed and scanned in one
// place so that what one side writes the other reads back, on every host;
// and the one formatter of the numbers people read, with a chosen count of
// decimals or of significant digits.
//
// Integers are decimal, a sign only when negative (hexadecimal only where a
// line shows raw bytes). Floating-point numbers are written as the machine's
// own text files hold them: one digit, a point, six decimals, "e", the
// exponent's sign and at least three exponent digits ("1.500000e+000",
// "-2.000000e-005"); infinities and not-a-number as "inf", "-inf", "nan".
// Scanning skips leading white space (blank, tab, CR, LF, VT,
// FF), never looks past the end it is given (no terminator needed) and
// accepts any exponent width, a leading "+", and the texts it writes.
// Scans answer the characters consumed, white space included, or 0 when no
// number of the expected kind stands there; a number that does not fit the
// target's range is refused the same way, and the target is then untouched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace helpers {

// Room that every formatter below needs at most, terminator included.
inline constexpr std::size_t kNumberTextCapacity = 32;

// Each writes the text and a terminating NUL into buffer (at least
// kNumberTextCapacity bytes) and answers the text's length.
std::size_t formatSigned(std::int64_t value, char* buffer) noexcept;
std::size_t formatUnsigned(std::uint64_t value, char* buffer) noexcept;
std::size_t formatScientific(double value, char* buffer) noexcept;
// Fixed point with six decimals, C's "%f" ("359.899994" for the float
// 359.9); finite values whose text fits the capacity only, others as
// formatScientific.
std::size_t formatFixed(double value, char* buffer) noexcept;
// The one formatter of numbers with a chosen number of decimals, for every
// text a person reads (trace and log lines, the host's answers, the screens'
// values): C's "%<width>.<decimals>f", as long as the value needs. The binary
// value rounds, half-way cases to even: 0.125 gives "0.12", 2.675 (binary
// 2.67499...) "2.67", 2.5 with no decimals "2"; a small negative value keeps
// its sign ("-0.00"); "nan", "inf" and "-inf" stand as they are. A width
// fills with blanks in front; a negative count of decimals is taken as none.
std::string formatFixed(double value, int decimals, int width = 0);
// Significant digits instead of decimals, C's "%.<digits>g": the shortest of
// fixed and exponent forms, trailing zeros dropped ("0.1", "1e+06",
// "1.23457e-05" with six digits, which is also how a stream prints a double).
std::string formatGeneral(double value, int digits = 6);

// Lower-case hexadecimal digits without a prefix, blanks in front up to the
// width (at most kNumberTextCapacity - 1): C's "%<width>x".
std::size_t formatHex(std::uint64_t value, std::size_t width, char* buffer) noexcept;

// White space as the text forms know it.
bool isTextSpace(char c) noexcept;

std::size_t scanSigned(const char* text, const char* end, std::int64_t min, std::int64_t max,
                       std::int64_t& value) noexcept;
std::size_t scanUnsigned(const char* text, const char* end, std::uint64_t max,
                         std::uint64_t& value) noexcept;
std::size_t scanDouble(const char* text, const char* end, double& value) noexcept;
std::size_t scanFloat(const char* text, const char* end, float& value) noexcept;

}  // namespace helpers
