/*
 * Checks number formatting and scanning against exact texts, so that any change in rounding,
 * padding or exponent style shows up. Some formatters fill a caller's buffer of
 * kNumberTextCapacity characters, while the fixed and general forms return a string. The scanners
 * take a begin and an end pointer and return how many characters they consumed, with 0 meaning
 * failure; the number itself arrives through the last argument.
 */
#include "core/helpers/number_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>

namespace number_text_test {
namespace {

// Returning the buffer builds a string from it before the local array goes away. The length check
// on the way shows that the text is terminated and that the returned count leaves the terminator
// out.
std::string scientific(double value) {
  char buffer[helpers::kNumberTextCapacity];
  const std::size_t n = helpers::formatScientific(value, buffer);
  EXPECT_EQ(n, std::strlen(buffer));
  return buffer;
}

TEST(NumberText, ScientificHasSixDecimalsAndThreeExponentDigits) {
  struct Case {
    double value;
    const char* text;
  };
  // Exponents have three digits even where two would do, unlike the usual C output. The rows
  // include the largest double and the smallest one above zero. In the last row rounding carries
  // through all the nines, so the mantissa returns to 1 and the exponent rises by one.
  static constexpr std::array<Case, 9> cases{{
      {1.5, "1.500000e+000"},
      {-2.5e-5, "-2.500000e-005"},
      {0.0, "0.000000e+000"},
      {123456789.0, "1.234568e+008"},
      {1e100, "1.000000e+100"},
      {-1.7976931348623157e308, "-1.797693e+308"},
      {4.9406564584124654e-324, "4.940656e-324"},
      {9.9999995, "9.999999e+000"},
      {9.99999951, "1.000000e+001"},
  }};
  for (const Case& c : cases) EXPECT_EQ(scientific(c.value), c.text) << c.value;
  EXPECT_EQ(scientific(HUGE_VAL), "inf");
  EXPECT_EQ(scientific(-HUGE_VAL), "-inf");
  EXPECT_EQ(scientific(std::nan("")), "nan");
}

TEST(NumberText, FixedPointRoundsAsTheCFormatWithTheGivenDecimalsAndWidth) {
  struct Case {
    double value;
    int decimals;
    int width;
    const char* text;
  };
  // 0.125 is an exact half in binary and goes to the even 0.12, whereas 2.675 is stored slightly
  // below its half and gives 2.67. A negative count of decimals acts as zero, so 7.25 with -3
  // gives "7". Width is a minimum for the whole text, sign and point included.
  static constexpr std::array<Case, 24> cases{{
      // Rounding: the binary value decides, exact halves go to the even digit.
      {0.125, 2, 0, "0.12"},
      {0.375, 2, 0, "0.38"},
      {2.675, 2, 0, "2.67"},
      {1.005, 2, 0, "1.00"},
      {0.0005, 3, 0, "0.001"},
      {9.9996, 3, 0, "10.000"},
      {static_cast<double>(359.9F), 6, 0, "359.899994"},
      {static_cast<double>(0.1F), 2, 0, "0.10"},
      // Negatives, a small one keeping its sign.
      {-1.5, 2, 0, "-1.50"},
      {-0.004, 2, 0, "-0.00"},
      {-0.0, 1, 0, "-0.0"},
      {-123.4567, 3, 0, "-123.457"},
      // No decimals: no point, halves to even.
      {2.5, 0, 0, "2"},
      {3.5, 0, 0, "4"},
      {0.5, 0, 0, "0"},
      {-2.5, 0, 0, "-2"},
      {1234.9, 0, 0, "1235"},
      {7.25, -3, 0, "7"},
      // Large values, as many digits as they need.
      {1e20, 2, 0, "100000000000000000000.00"},
      {-4294967296.0, 1, 0, "-4294967296.0"},
      {static_cast<double>(3.4028235e38F), 0, 0, "340282346638528859811704183484516925440"},
      // Widths fill with blanks in front and never cut.
      {3.14159, 1, 5, "  3.1"},
      {-3.14159, 3, 6, "-3.142"},
      {1234.5, 1, 3, "1234.5"},
  }};
  for (const Case& c : cases) {
    EXPECT_EQ(helpers::formatFixed(c.value, c.decimals, c.width), c.text)
        << c.value << " with " << c.decimals << " decimals, width " << c.width;
  }
}

TEST(NumberText, FixedPointOfTheLargestDoubleAndOfNoNumbers) {
  const std::string largest = helpers::formatFixed(1.7976931348623157e308, 2);
  // The largest double has 309 digits before the point; the point and two decimals add three more.
  // A result this long shows that no short fixed length may be assumed for this form.
  EXPECT_EQ(largest.size(), 309u + 3u);
  EXPECT_EQ(largest.substr(0, 6), "179769");
  EXPECT_EQ(largest.substr(largest.size() - 3), ".00");
  EXPECT_EQ(helpers::formatFixed(HUGE_VAL, 2), "inf");
  EXPECT_EQ(helpers::formatFixed(-HUGE_VAL, 0), "-inf");
  EXPECT_EQ(helpers::formatFixed(std::nan(""), 3), "nan");
  // Padding applies to the words for non-finite values too: "inf" in a width of 5 gets two blanks
  // in front.
  EXPECT_EQ(helpers::formatFixed(HUGE_VAL, 2, 5), "  inf");
}

TEST(NumberText, GeneralFormKeepsTheSignificantDigitsAsAStreamPrintsThem) {
  struct Case {
    double value;
    int digits;
    const char* text;
  };
  // The exponent form starts once the exponent reaches the digit count: 123456 has exponent 5 and
  // stays plain at six digits, while 1e6 switches. Zero digits count as one, so -2.5 becomes "-2",
  // the half going to even. Nine digits reveal the float error in 0.1F that six digits hide.
  static constexpr std::array<Case, 10> cases{{
      {0.1, 6, "0.1"},
      {1.0 / 3.0, 6, "0.333333"},
      {1e6, 6, "1e+06"},
      {123456.0, 6, "123456"},
      {1234567.0, 6, "1.23457e+06"},
      {-0.0000123456789, 6, "-1.23457e-05"},
      {static_cast<double>(0.1F), 9, "0.100000001"},
      {static_cast<double>(0.1F), 6, "0.1"},
      {-2.5, 0, "-2"},
      {0.0, 6, "0"},
  }};
  for (const Case& c : cases) {
    EXPECT_EQ(helpers::formatGeneral(c.value, c.digits), c.text) << c.value << " with " << c.digits << " digits";
    // A stream prints six significant digits by default, so just these rows can be compared with
    // one. The call leaves out the digit count, which also checks that the default argument is
    // six.
    if (c.digits == 6) {
      std::ostringstream stream;
      stream << c.value;
      EXPECT_EQ(helpers::formatGeneral(c.value), stream.str()) << c.value;
    }
  }
}

TEST(NumberText, IntegersAreDecimal) {
  char buffer[helpers::kNumberTextCapacity];
  // The lowest 64-bit value has no positive counterpart, so a formatter that simply negated it
  // first would overflow.
  helpers::formatSigned(INT64_MIN, buffer);
  EXPECT_STREQ(buffer, "-9223372036854775808");
  helpers::formatUnsigned(4294967295u, buffer);
  EXPECT_STREQ(buffer, "4294967295");
}

TEST(NumberText, HexadecimalIsLowerCaseAndPaddedWithBlanksLikeTheCFormat) {
  struct Case {
    std::uint64_t value;
    std::size_t width;
    const char* text;
  };
  // Width is a minimum here as well, so 0x1ABC keeps all four digits at width 2, and zero still
  // prints one digit at width 0. The last row asks for 99 columns but gets far fewer, with all 16
  // digits kept: the padding is limited.
  constexpr Case cases[] = {{0x07, 2, " 7"},
                            {0x41, 2, "41"},
                            {0xFF, 2, "ff"},
                            {0x1ABC, 2, "1abc"},
                            {0, 0, "0"},
                            {0xA, 5, "    a"},
                            {~0ull, 99, "               ffffffffffffffff"}};
  char buffer[helpers::kNumberTextCapacity];
  for (const Case& c : cases) {
    EXPECT_EQ(helpers::formatHex(c.value, c.width, buffer), std::strlen(c.text));
    EXPECT_STREQ(buffer, c.text);
  }
}

TEST(NumberText, ScansWhatItPrintsAndWhatTheCScannersTake) {
  struct Case {
    const char* text;
    std::size_t consumed;
    double value;
  };
  // Leading white space, line breaks included, counts as consumed, but what follows the number
  // does not: "  -2.5e-5x" uses two blanks and seven characters, making 9. A plus sign, a point
  // with no digits after it and extra zeros in the exponent are accepted.
  static constexpr std::array<Case, 6> cases{{
      {"1.500000e+000 ", 13, 1.5},
      {"  -2.5e-5x", 9, -2.5e-5},
      {"+4", 2, 4.0},
      {"\r\n7.", 4, 7.0},
      {"1e+0005", 7, 1e5},
      {"3", 1, 3.0},
  }};
  for (const Case& c : cases) {
    // No row expects -1, so a scan that left the output unset would be noticed.
    double value = -1;
    const char* end = c.text + std::strlen(c.text);
    EXPECT_EQ(helpers::scanDouble(c.text, end, value), c.consumed) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(NumberText, RefusesWhatIsNoNumberOfTheKind) {
  struct Case {
    const char* text;
  };
  static constexpr std::array<Case, 5> cases{{{""}, {"   "}, {"x1"}, {"+-1"}, {"-"}}};
  for (const Case& c : cases) {
    // The 8 marks an untouched output: a refused scan must leave the caller's value alone. Blanks
    // with no number after them return 0, not the number of blanks skipped.
    double d = 8;
    std::int64_t i = 8;
    const char* end = c.text + std::strlen(c.text);
    EXPECT_EQ(helpers::scanDouble(c.text, end, d), 0u) << c.text;
    EXPECT_EQ(helpers::scanSigned(c.text, end, INT32_MIN, INT32_MAX, i), 0u) << c.text;
    EXPECT_EQ(d, 8);
    EXPECT_EQ(i, 8);
  }
  float f = 8;
  // 1e39 would fit a double but exceeds the largest float, about 3.4e38, so it is refused rather
  // than turned into infinity.
  const char* big = "1e39";
  EXPECT_EQ(helpers::scanFloat(big, big + 4, f), 0u);
  EXPECT_EQ(f, 8);
}

TEST(NumberText, IntegerRangesAreChecked) {
  std::int64_t i = 0;
  const char* text = "-32768 32768 -0";
  const char* end = text + std::strlen(text);
  EXPECT_EQ(helpers::scanSigned(text, end, INT16_MIN, INT16_MAX, i), 6u);
  EXPECT_EQ(i, -32768);
  // Offset 6 starts at the blank before 32768, one above the 16-bit maximum, so nothing is
  // consumed. Offset 12 starts at the blank before "-0", hence three characters.
  EXPECT_EQ(helpers::scanSigned(text + 6, end, INT16_MIN, INT16_MAX, i), 0u);
  EXPECT_EQ(helpers::scanSigned(text + 12, end, INT16_MIN, INT16_MAX, i), 3u);
  EXPECT_EQ(i, 0);
  std::uint64_t u = 0;
  // A minus sign is refused for unsigned numbers; the C function strtoul would accept it and wrap
  // the value round.
  const char* neg = "-1";
  EXPECT_EQ(helpers::scanUnsigned(neg, neg + 2, UINT32_MAX, u), 0u);
  const char* max = "4294967295";
  EXPECT_EQ(helpers::scanUnsigned(max, max + 10, UINT32_MAX, u), 10u);
  EXPECT_EQ(u, 4294967295u);
}

TEST(NumberText, NeverReadsPastTheGivenEnd) {
  const char text[] = "12345";
  std::int64_t i = 0;
  // More digits follow the given end, so reading even one character too many would give 123
  // instead of 12. The scanners must stop at the pointer and not rely on a terminator.
  EXPECT_EQ(helpers::scanSigned(text, text + 2, INT32_MIN, INT32_MAX, i), 2u);
  EXPECT_EQ(i, 12);
  double d = 0;
  EXPECT_EQ(helpers::scanDouble(text, text + 3, d), 3u);
  EXPECT_EQ(d, 123.0);
}

}  // namespace
}  // namespace number_text_test
