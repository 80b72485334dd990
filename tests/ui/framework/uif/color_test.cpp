/*
 * Checks how CUIFColor stores, converts and blends a colour held as one 32-bit value, with the
 * transparency in the top byte and red, green and blue below it. The tests build a colour, apply
 * an operation and compare the raw value, the flags or the channels read through rgbOf. The set
 * and valid flags are kept beside the value, so it can stay the same while the answers of getRgb
 * and isBright change.
 */
#include "ui/framework/uif/color.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace color_test {
namespace {

using UIF::CUIFColor;

struct SRgb {
  std::uint8_t r, g, b;
  friend bool operator==(const SRgb&, const SRgb&) = default;
};

SRgb rgbOf(const CUIFColor& c) {
  SRgb out{};
  c.getRgb(out.r, out.g, out.b);
  return out;
}

// Two inputs are replaced by 160,240,245. The other three rows differ from one of them in a single
// channel and must come back unchanged, so a mapping by range instead of exact match would fail
// here.
TEST(Color, SetRgbMapsTheLightCyansAndKeepsTheTransparency) {
  struct SCase {
    SRgb in, out;
  };
  constexpr std::array<SCase, 5> cases{{{{0, 255, 255}, {160, 240, 245}},
                                        {{128, 255, 255}, {160, 240, 245}},
                                        {{1, 255, 255}, {1, 255, 255}},
                                        {{0, 254, 255}, {0, 254, 255}},
                                        {{128, 255, 0}, {128, 255, 0}}}};
  for (const SCase& c : cases) {
    CUIFColor color;
    color.setAlpha(0x40);
    color.setRgb(c.in.r, c.in.g, c.in.b);
    // The casts make the message show numbers, since a uint8_t is streamed as a character.
    EXPECT_EQ(rgbOf(color), c.out) << int(c.in.r) << "," << int(c.in.g) << "," << int(c.in.b);
    EXPECT_EQ(color.getAlpha(), 0x40);
    EXPECT_TRUE(color.isSet());
    EXPECT_TRUE(color.isValid());
  }
}

// Three states are told apart: never set, set to no colour, and set to a real colour. copyFrom
// must carry over the second one, not just the value 0.
TEST(Color, TellsNoColourFromAnExplicitAbsenceOfColour) {
  const CUIFColor none;
  EXPECT_FALSE(none.isSet());
  EXPECT_FALSE(none.isValid());
  const CUIFColor absent(false);
  EXPECT_TRUE(absent.isSet());
  EXPECT_FALSE(absent.isValid());
  EXPECT_EQ(absent.getValue(), 0u);
  CUIFColor copy = CUIFColor::fromValue(0x00123456);
  copy.copyFrom(absent);
  EXPECT_TRUE(copy.isSet());
  EXPECT_FALSE(copy.isValid());
  CUIFColor cleared = CUIFColor::fromValue(0x80FFFFFF);
  // A non-zero style goes in first, so that clear has more than the value to reset.
  cleared.setBlendStyle(2);
  cleared.clear();
  EXPECT_FALSE(cleared.isSet());
  EXPECT_EQ(cleared.getValue(), 0u);
  EXPECT_EQ(cleared.getBlendStyle(), 0);
}

TEST(Color, AnInvalidColourAnswersBlackAndIsNotBright) {
  CUIFColor white = CUIFColor::fromValue(0x00FFFFFF);
  // The parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(rgbOf(white), (SRgb{255, 255, 255}));
  white.setValid(false);
  EXPECT_EQ(white.getValue(), 0x00FFFFFFu);
  EXPECT_EQ(rgbOf(white), (SRgb{0, 0, 0}));
  EXPECT_FALSE(white.isBright());
}

// The sum must exceed 450: 0x96 three times is 3 x 150 = 450 and not bright, one step more in red
// gives 451. The top byte stays out of the sum.
TEST(Color, IsBrightAboveASumOf450) {
  struct SCase {
    std::uint32_t value;
    bool bright;
  };
  constexpr std::array<SCase, 4> cases{
      {{0x00969696, false}, {0x00979696, true}, {0xFF969797, true}, {0x00FF00C3, false}}};
  for (const SCase& c : cases) EXPECT_EQ(CUIFColor::fromValue(c.value).isBright(), c.bright) << std::hex << c.value;
}

// Styles outside 1 and 2, negative ones included, fall back to 0x01. Setting a style also turns an
// explicit absence of colour into a valid colour.
TEST(Color, FlagBytesFollowTheBlendStyle) {
  constexpr std::array<std::array<int, 2>, 5> cases{{{0, 0x01}, {1, 0x21}, {2, 0x11}, {3, 0x01}, {-1, 0x01}}};
  for (const auto& [style, flags] : cases) {
    CUIFColor color(false);
    color.setBlendStyle(style);
    EXPECT_EQ(color.getPegFlags(), flags) << style;
    EXPECT_TRUE(color.isValid());
  }
}

TEST(Color, SettersKeepWhatTheyDoNotName) {
  CUIFColor color(10, 20, 30, 0x7F);
  EXPECT_EQ(color.getValue(), 0x7F0A141Eu);
  color.setRgbValue(0xAB010203);
  EXPECT_EQ(color.getValue(), 0x7F010203u);
  CUIFColor unset;
  unset.setAlpha(0x22);
  EXPECT_FALSE(unset.isSet());
  EXPECT_EQ(unset.getValue(), 0x22000000u);
}

// Each product is divided and cut off before the sum. A single division would give (25600 + 12700)
// / 255 = 150, or 0x96, in the second row instead of 0x95.
TEST(Color, BlendsByTwoDivisionsSummed) {
  struct SCase {
    std::uint32_t existing, color, result;
  };
  constexpr std::array<SCase, 4> cases{{
      {0x00C8C8C8, 0x00646464, 0x00646464},  // t 0: the colour itself
      {0x00C8C8C8, 0x80646464, 0x00959595},  // 200 x 128 / 255 + 100 x 127 / 255 = 100 + 49
      {0x00C8C8C8, 0xFF646464, 0x00C8C8C8},  // t 255: the pixel stays
      {0x00FF0000, 0x800000FF, 0x0080007F},
  }};
  for (const SCase& c : cases) {
    EXPECT_EQ(CUIFColor::fromValue(c.color).blendOver(c.existing), c.result) << std::hex << c.color;
  }
}

TEST(Color, AdjustBrightnessMovesTheLightness) {
  struct SCase {
    std::uint32_t in;
    int delta;
    std::uint32_t out;
  };
  constexpr std::array<SCase, 6> cases{{
      {0x00FF0000, 0, 0x00FF0000},     // the conversion goes round unchanged
      {0x00FF0000, -63, 0x00800000},   // lightness 126 to 63
      {0x00FF0000, -300, 0x00000000},  // clamped at 0
      {0x00FF0000, 300, 0x00FFFFFF},   // clamped at 252
      {0x00646464, 20, 0x00787878},    // a grey: lightness 99 to 119
      {0x80646464, 20, 0x80787878},    // the transparency stays
  }};
  for (const SCase& c : cases) {
    CUIFColor color = CUIFColor::fromValue(c.in);
    color.adjustBrightness(c.delta);
    EXPECT_EQ(color.getValue(), c.out) << std::hex << c.in << std::dec << " " << c.delta;
  }
  // Without the valid flag the call must leave the stored value untouched.
  CUIFColor absent = CUIFColor::fromValue(0x00646464);
  absent.setValid(false);
  absent.adjustBrightness(50);
  EXPECT_EQ(absent.getValue(), 0x00646464u);
}

}  // namespace
}  // namespace color_test
