/*
 * Pins down the edge behaviour of small text, rounding and number conversion functions. Several
 * tests send a table of cases through one function and stream the input into the failure message,
 * which tells a failing row from its neighbours. Functions that change their argument in place get
 * a fresh local copy for each row, so the table stays constant and the original input can still be
 * printed. The tests share no state and can run in any order.
 */
#include "core/helpers/helpers.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace helpers_test {
namespace {

TEST(Helpers, EqualsIgnoreCase) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  // A null pointer equals another null pointer but not an empty string, whichever side it is on.
  // Digits and punctuation must match as they are; just the letters fold.
  constexpr std::array<Case, 7> cases{{{"Abc", "aBC", true},
                                       {"Abc", "Abcd", false},
                                       {nullptr, nullptr, true},
                                       {nullptr, "", false},
                                       {"", nullptr, false},
                                       {"", "", true},
                                       {"A-1_z", "a-1_Z", true}}};
  for (const Case& c : cases) {
    EXPECT_EQ(helpers::equalsIgnoreCase(c.a, c.b), c.equal)
        << (c.a ? c.a : "null") << " / " << (c.b ? c.b : "null");
  }
}

TEST(Helpers, SplitString) {
  struct Case {
    const char* text;
    const char* separator;
    std::vector<std::string> pieces;
    bool answer;
  };
  // This table is const rather than constexpr because its rows hold vectors of strings, which own
  // heap memory. An empty piece in the middle is kept, but one left by a trailing separator is
  // dropped: "a;b;" gives two pieces, not three. An empty separator leaves the text whole.
  const std::array<Case, 8> cases{{
      {"a;b;c", ";", {"a", "b", "c"}, true},
      {"a;;b", ";", {"a", "", "b"}, true},
      {"a;b;", ";", {"a", "b"}, true},
      {"abc", ";", {"abc"}, false},
      {"", ";", {""}, false},
      {";", ";", {""}, false},
      {"PARAM::USER", "::", {"PARAM", "USER"}, true},
      {"abc", "", {"abc"}, false},
  }};
  for (const Case& c : cases) {
    // The list has to be new for each row, because splitString appends to what it is given and
    // pieces from the row before would stay in it.
    std::vector<std::string> pieces;
    EXPECT_EQ(helpers::splitString(c.text, c.separator, pieces), c.answer) << c.text;
    EXPECT_EQ(pieces, c.pieces) << c.text;
  }
}

TEST(Helpers, SplitStringCountsTextsAlreadyInTheList) {
  std::vector<std::string> pieces{"earlier"};
  // "x;" yields a single piece, yet the answer is true: it reflects the length of the whole list,
  // here two with "earlier", not the number of pieces just added.
  EXPECT_TRUE(helpers::splitString("x;", ";", pieces));
  EXPECT_EQ(pieces, (std::vector<std::string>{"earlier", "x"}));
}

TEST(Helpers, Padding) {
  // The number is the total length wanted, not the count of fill characters, so "7" to length 3
  // gains two zeros. Text that is already longer comes back uncut.
  EXPECT_EQ(helpers::padLeft("7", '0', 3), "007");
  EXPECT_EQ(helpers::padRight("ab", '.', 4), "ab..");
  EXPECT_EQ(helpers::padLeft("sixsix", '0', 3), "sixsix");
  EXPECT_EQ(helpers::padRight("sixsix", '.', 3), "sixsix");
  EXPECT_EQ(helpers::padLeft("", '-', 0), "");
}

TEST(Helpers, CaseConversionInPlace) {
  // The last byte lies outside ASCII and must come through both conversions unchanged, as must the
  // digits and blanks.
  std::string text = "Mixed Case 12 \xE4";
  helpers::toUpperString(text);
  EXPECT_EQ(text, "MIXED CASE 12 \xE4");
  helpers::toLowerString(text);
  EXPECT_EQ(text, "mixed case 12 \xE4");
}

TEST(Helpers, TrimRemovesBlanksOnly) {
  struct Case {
    const char* text;
    const char* trimmed;
  };
  // Blanks inside the text survive, and a text of nothing but blanks becomes empty. A tab is not a
  // blank here, so it stays at both ends.
  constexpr std::array<Case, 5> cases{{{"  a b  ", "a b"},
                                       {"   ", ""},
                                       {"ab", "ab"},
                                       {"\ta b\t", "\ta b\t"},
                                       {"", ""}}};
  for (const Case& c : cases) {
    std::string text = c.text;
    helpers::trimString(text);
    EXPECT_EQ(text, c.trimmed) << "[" << c.text << "]";
  }
}

TEST(Helpers, EqualityWithinEpsilonIsStrict) {
  // The difference must be smaller than epsilon, not equal to it. An epsilon of zero therefore
  // makes even identical numbers unequal, and 1.0 against 1.5 fails at 0.5, a difference that
  // binary holds exactly.
  EXPECT_FALSE(helpers::doubleEquals(1.0, 1.0, 0.0));
  EXPECT_TRUE(helpers::doubleEquals(1.0, 1.0 + 1e-14, 1e-13));
  EXPECT_FALSE(helpers::doubleEquals(1.0, 1.5, 0.5));
  EXPECT_TRUE(helpers::floatEquals(0.1F, 0.1004F, 0.001F));
  EXPECT_FALSE(helpers::floatEquals(0.1F, 0.102F, 0.001F));
}

TEST(Helpers, PiAndRadians) {
  EXPECT_DOUBLE_EQ(helpers::getPi(), std::acos(-1.0));
  double pi = 0;
  // The overload with an output argument must give exactly the same value as the returning one,
  // hence the exact comparison.
  helpers::getPi(pi);
  EXPECT_EQ(pi, helpers::getPi());
  double angle = 180.0;
  helpers::degreesToRadians(angle);
  EXPECT_DOUBLE_EQ(angle, helpers::getPi());
}

TEST(Helpers, RoundToMultipleHalvesAwayFromZero) {
  struct Case {
    double value;
    double step;
    double rounded;
  };
  // A step of zero, and here also -1, rounds to whole numbers. Otherwise the value is rounded in
  // units of the step: 7.5 / 5 is 1.5, which goes to 2 and gives 10, while 7.4 / 5 is 1.48 and
  // gives 5. Negative halves move down, so -7.5 gives -10.
  constexpr std::array<Case, 10> cases{{{2.5, 0, 3},
                                        {-2.5, 0, -3},
                                        {2.4, -1, 2},
                                        {7.4, 5, 5},
                                        {7.5, 5, 10},
                                        {-7.5, 5, -10},
                                        {-7.4, 5, -5},
                                        {1.23456, 0.001, 1.235},
                                        {0.0, 0.05, 0.0},
                                        {3e12, 1, 3e12}}};  // beyond 32-bit: still exact
  for (const Case& c : cases) {
    double value = c.value;
    helpers::roundToMultiple(value, c.step);
    EXPECT_DOUBLE_EQ(value, c.rounded) << c.value << " step " << c.step;
  }
}

TEST(Helpers, RoundToMultipleInSinglePrecision) {
  float value = 7.5F;
  helpers::roundToMultipleF(value, 5.0F);
  EXPECT_EQ(value, 10.0F);
  value = -2.5F;
  helpers::roundToMultipleF(value, 0.0F);
  EXPECT_EQ(value, -3.0F);
  // 0.1234 is 12.34 steps of 0.01, so it lands on 12 steps. The product is not exact in binary,
  // which is why this check allows a few units in the last place.
  value = 0.1234F;
  helpers::roundToMultipleF(value, 0.01F);
  EXPECT_FLOAT_EQ(value, 0.12F);
}

TEST(Helpers, RoundToMultipleLeavesNotANumberAlone) {
  double value = std::numeric_limits<double>::quiet_NaN();
  helpers::roundToMultiple(value, 0.5);
  EXPECT_TRUE(std::isnan(value));
  value = std::numeric_limits<double>::infinity();
  helpers::roundToMultiple(value, 0.0);
  EXPECT_TRUE(std::isinf(value));
}

TEST(Helpers, TruncationToInt32SaturatesOutsideTheRange) {
  struct Case {
    double value;
    std::int32_t expected;
  };
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  // The fraction is cut towards zero, so -2.9 gives -2 and not -3. 2147483648.0 is the first whole
  // number past the upper end and must stop at the maximum; converting it with a plain cast would
  // be undefined behaviour. Not-a-number gives 0.
  const std::array<Case, 9> cases{{
      {12.9, 12},
      {-2.9, -2},
      {0.0, 0},
      {2147483647.0, kMax},
      {2147483648.0, kMax},
      {1e300, kMax},
      {-2147483648.0, kMin},
      {-1e300, kMin},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  }};
  for (const Case& c : cases) EXPECT_EQ(helpers::truncateToInt32(c.value), c.expected) << c.value;
  EXPECT_EQ(helpers::truncateToInt32(std::numeric_limits<double>::infinity()), kMax);
  EXPECT_EQ(helpers::truncateToInt32(-std::numeric_limits<double>::infinity()), kMin);
}

TEST(Helpers, A64BitValueIsBroughtBackToTheNearestEndOfThe32BitRange) {
  struct Case {
    std::int64_t value;
    std::int32_t expected;
  };
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  // Widening to 64 bits before the arithmetic keeps the table's own sums from overflowing. kMax -
  // kMin is 4294967295, whose low 32 bits read as -1, so code that merely dropped the high half
  // would fail this row.
  constexpr std::array<Case, 7> cases{{
      {0, 0},
      {-17, -17},
      {kMax, kMax},
      {std::int64_t{kMax} + 1, kMax},
      {std::int64_t{kMax} - kMin, kMax},
      {kMin, kMin},
      {std::int64_t{kMin} - kMax, kMin},
  }};
  for (const Case& c : cases) EXPECT_EQ(helpers::saturateToInt32(c.value), c.expected) << c.value;
}

TEST(Helpers, TruncationToNarrowerIntegersSaturatesAtTheirRange) {
  struct Case {
    double value;
    std::int64_t asUnsigned16;
    std::int64_t asSigned16;
    std::int64_t asUnsigned32;
    std::int64_t asSigned8;
  };
  // The expected values are 64-bit so that one type can hold the ranges of all four targets. Each
  // target saturates at its own ends: 70000 fits the unsigned 32-bit type but becomes 65535, 32767
  // and 127 in the others, and negative values become 0 in the unsigned ones.
  const std::array<Case, 6> cases{{
      {7.9, 7, 7, 7, 7},
      {-7.9, 0, -7, 0, -7},
      {70000, 65535, 32767, 70000, 127},
      {-70000, 0, -32768, 0, -128},
      {5e9, 65535, 32767, 4294967295, 127},
      {std::numeric_limits<double>::quiet_NaN(), 0, 0, 0, 0},
  }};
  for (const Case& c : cases) {
    EXPECT_EQ(helpers::truncateToInteger<std::uint16_t>(c.value), c.asUnsigned16) << c.value;
    EXPECT_EQ(helpers::truncateToInteger<std::int16_t>(c.value), c.asSigned16) << c.value;
    EXPECT_EQ(helpers::truncateToInteger<std::uint32_t>(c.value), c.asUnsigned32) << c.value;
    EXPECT_EQ(helpers::truncateToInteger<std::int8_t>(c.value), c.asSigned8) << c.value;
  }
}

TEST(Helpers, StepsBecomeMillimetresOverTheMappingAndAnEmptyStepRangeGivesNone) {
  // 10 steps are 0.5 mm; 140 steps span 1 mm.
  EXPECT_FLOAT_EQ(*helpers::stepsToMm(14, 10, 0.5F, -60, 80, 3.0F, 4.0F), 0.5F + 4.0F / 140.0F);
  // The distance from the reference step is scaled and added to the reference position: -50 - 10
  // is -60 steps, or -60/140 mm, giving about 0.071 mm. The result is not held within the 3 to 4
  // mm of the mapping, which supplies the scale alone.
  EXPECT_FLOAT_EQ(*helpers::stepsToMm(-50, 10, 0.5F, -60, 80, 3.0F, 4.0F), 0.5F - 60.0F / 140.0F);
  EXPECT_FALSE(helpers::stepsToMm(5, 0, 0.0F, 7, 7, -1.0F, 1.0F).has_value());
  // The step range of the whole 32-bit span does not overflow.
  EXPECT_FLOAT_EQ(*helpers::stepsToMm(0, 0, 0.0F, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max(), -1.0F, 1.0F), 0.0F);
}

}  // namespace
}  // namespace helpers_test
