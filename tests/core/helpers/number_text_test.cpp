#include "core/helpers/number_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>

namespace number_text_test {
namespace {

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

TEST(NumberText, IntegersAreDecimal) {
  char buffer[helpers::kNumberTextCapacity];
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
  static constexpr std::array<Case, 6> cases{{
      {"1.500000e+000 ", 13, 1.5},
      {"  -2.5e-5x", 9, -2.5e-5},
      {"+4", 2, 4.0},
      {"\r\n7.", 4, 7.0},
      {"1e+0005", 7, 1e5},
      {"3", 1, 3.0},
  }};
  for (const Case& c : cases) {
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
    double d = 8;
    std::int64_t i = 8;
    const char* end = c.text + std::strlen(c.text);
    EXPECT_EQ(helpers::scanDouble(c.text, end, d), 0u) << c.text;
    EXPECT_EQ(helpers::scanSigned(c.text, end, INT32_MIN, INT32_MAX, i), 0u) << c.text;
    EXPECT_EQ(d, 8);
    EXPECT_EQ(i, 8);
  }
  float f = 8;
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
  EXPECT_EQ(helpers::scanSigned(text + 6, end, INT16_MIN, INT16_MAX, i), 0u);
  EXPECT_EQ(helpers::scanSigned(text + 12, end, INT16_MIN, INT16_MAX, i), 3u);
  EXPECT_EQ(i, 0);
  std::uint64_t u = 0;
  const char* neg = "-1";
  EXPECT_EQ(helpers::scanUnsigned(neg, neg + 2, UINT32_MAX, u), 0u);
  const char* max = "4294967295";
  EXPECT_EQ(helpers::scanUnsigned(max, max + 10, UINT32_MAX, u), 10u);
  EXPECT_EQ(u, 4294967295u);
}

TEST(NumberText, NeverReadsPastTheGivenEnd) {
  const char text[] = "12345";
  std::int64_t i = 0;
  EXPECT_EQ(helpers::scanSigned(text, text + 2, INT32_MIN, INT32_MAX, i), 2u);
  EXPECT_EQ(i, 12);
  double d = 0;
  EXPECT_EQ(helpers::scanDouble(text, text + 3, d), 3u);
  EXPECT_EQ(d, 123.0);
}

}  // namespace
}  // namespace number_text_test
