/*
 * Checks how text becomes character codes, how a code finds its glyph in a chain of font pages,
 * and how glyphs reach the screen. The text tests call the peg functions directly, while the
 * drawing tests paint on a 16 x 4 screen and compare rows of its drawing buffer as strings.
 * TinyFont serves both with two pages small enough to work out by hand. The fixture keeps one
 * drawing open from SetUp to TearDown, so a test draws and reads inside it.
 */
#include "platform/peg/peg_font.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>
#include <memory>
#include <string_view>

#include "peg_fixture.h"

namespace peg_font_test {
namespace {

using peg::PegColor;
using peg::PegPoint;
using peg::PegRect;

// nextCharacter returns a code and moves pos past the bytes it used. Ten digits still make one
// numbered character of 2 + 10 + 1 = 13 bytes, though the answer is kNoCharacter; a malformed form
// gives a plain '&' and moves one byte.
TEST(TextCodes, BytesEuroSignsAndNumberedCharactersAreRead) {
  struct Case {
    std::string_view text;
    std::uint32_t code;
    std::size_t length;
  };
  constexpr std::array<Case, 10> cases{{
      {"A", 'A', 1},
      {"\x80", 8364, 1},
      {"&#8364;", 8364, 7},
      {"&#65;x", 65, 5},
      {"&#0065;", 65, 7},
      {"&#;", '&', 1},
      {"&#12;", 12, 5},
      {"&#1234567890;", peg::kNoCharacter, 13},
      {"&#12345678901;", '&', 1},  // eleven digits are no numbered character
      {"&#65", '&', 1},
  }};
  for (const auto& c : cases) {
    std::size_t pos = 0;
    EXPECT_EQ(peg::nextCharacter(c.text, pos), c.code) << c.text;
    EXPECT_EQ(pos, c.length) << c.text;
  }
  std::size_t pos = 0;
  EXPECT_EQ(peg::nextCharacter("\xE9", pos), 0xE9u) << "bytes above 0x80 are their own code";
}

TEST(TextCodes, AHostsUtf8TextBecomesTheMachinesTextThatReadsTheSameCharacters) {
  struct Case {
    const char* what;
    std::string_view utf8;
    std::string_view machine;
  };
  // Some literals are split because a hex escape swallows every hex digit that follows it, here
  // the 5 and the b.
  constexpr std::array<Case, 12> cases{{
      {"plain ASCII stays", "SQUARE", "SQUARE"},
      {"a Latin-1 letter is its byte", "Caf\xC3\xA9", "Caf\xE9"},
      {"the euro sign is 0x80", "\xE2\x82\xAC" "5", "\x80" "5"},
      {"a Cyrillic letter is numbered", "\xD0\x96", "&#1046;"},
      {"a C1 control is the stand-in", "a\xC2\x85" "b", "a?b"},
      {"beyond 16 bits is the stand-in", "\xF0\x9F\x98\x80", "?"},
      {"a lone Latin-1 byte is the machine's own", "Caf\xE9", "Caf\xE9"},
      {"an overlong form is no sequence", "\xC0\xAF", "\xC0\xAF"},
      {"a cut sequence at the end", "ab\xC3", "ab\xC3"},
      {"a surrogate is no sequence", "\xED\xA0\x80", "\xED\xA0\x80"},
      {"a numbered character stays", "&#1046;", "&#1046;"},
      {"the euro byte stays", "\x80", "\x80"},
  }};
  for (const Case& c : cases) {
    EXPECT_EQ(peg::fromUtf8(c.utf8), c.machine) << c.what;
  }
  // What the machine reads from the converted name are the host's letters.
  const std::string name = peg::fromUtf8("\xC3\x9C\xD0\x96\xE2\x82\xAC");
  std::vector<std::uint32_t> codes;
  // The calls move pos on, which ends the loop: 1 + 7 + 1 = 9 bytes give three codes.
  for (std::size_t pos = 0; pos < name.size();) codes.push_back(peg::nextCharacter(name, pos));
  EXPECT_EQ(codes, (std::vector<std::uint32_t>{0xDC, 0x416, 8364}));
}

// Two tiny pages: 'A' and 'B' 2 columns wide, 2 rows; and a second page for
// 'B' to 'D' whose glyphs are 1 column wide and full of ink.
struct TinyFont {
  // Glyph i covers the columns from offset i up to offset i + 1, so a page has one offset more
  // than characters. A byte's highest bit is its leftmost column.
  static constexpr std::array<std::uint16_t, 3> firstOffsets{0, 2, 4};
  // Row 0: A = 10, B = 01; row 1: A = 11, B = 00.
  static constexpr std::array<std::uint8_t, 2> firstBits{0b10010000, 0b11000000};
  static constexpr std::array<std::uint16_t, 4> secondOffsets{0, 1, 2, 3};
  static constexpr std::array<std::uint8_t, 2> secondBits{0b11100000, 0b11100000};
  // The last two numbers count the offsets and the glyph bytes. The first page links to this
  // member by address, so it needs its own TinyFont alive.
  peg::PegFont second{1, 2, 0, 2, 1, 'B', 'D', secondOffsets.data(), nullptr, secondBits.data(), 4, 2};
  peg::PegFont first{1, 2, 0, 2, 1, 'A', 'B', firstOffsets.data(), &second, firstBits.data(), 3, 2};
};

// The two characters held by no page add nothing to "AE&#9999;B", so 2 + 2 = 4. A count is in
// characters, not bytes: one of "&#65;&#66;" is A alone.
TEST(TextCodes, TheFirstPageHoldingACodeSuppliesItAndAnUnheldCodeTakesNoRoom) {
  TinyFont f;
  EXPECT_EQ(peg::findPage(&f.first, 'A'), &f.first);
  EXPECT_EQ(peg::findPage(&f.first, 'B'), &f.first) << "the first page wins where both hold it";
  EXPECT_EQ(peg::findPage(&f.first, 'D'), &f.second);
  EXPECT_EQ(peg::findPage(&f.first, 'E'), nullptr);
  EXPECT_EQ(peg::textWidth("ABCD", &f.first), 2 + 2 + 1 + 1);
  EXPECT_EQ(peg::textWidth("AE&#9999;B", &f.first), 4);
  EXPECT_EQ(peg::textWidth("ABCD", &f.first, 2), 4) << "a count of characters";
  EXPECT_EQ(peg::textWidth("&#65;&#66;", &f.first, 1), 2);
  EXPECT_EQ(peg::textHeight(&f.first), 2);
}

TEST(BuiltinFonts, TheTwoPagesHaveTheirMetricsAndAGlyphForEveryPrintableLatinCharacter) {
  struct Case {
    peg::PegFont* font;
    int height;
    int bytesPerLine;
  };
  const std::array<Case, 2> cases{{{peg::builtinFont13(), 13, 163}, {peg::builtinFont16(), 16, 213}}};
  for (const auto& c : cases) {
    const peg::PegFont& f = *c.font;
    EXPECT_EQ(f.type, 1);
    EXPECT_EQ(f.ascent, c.height);
    EXPECT_EQ(f.descent, 0);
    EXPECT_EQ(f.height, c.height);
    EXPECT_EQ(f.bytesPerLine, c.bytesPerLine);
    EXPECT_EQ(f.firstChar, 0);
    EXPECT_EQ(f.lastChar, 255);
    EXPECT_EQ(f.next, nullptr);
    // Offset 256 ends the last glyph, so it is the strip's whole width: 163 bytes hold 1304
    // columns, 213 hold 1704.
    EXPECT_LE(f.offsets[256], c.bytesPerLine * 8);
    for (std::uint32_t code = 0; code < 256; ++code) {
      EXPECT_LE(f.offsets[code], f.offsets[code + 1]) << code;
      const bool printable = (code > 32 && code < 127) || code > 160;
      if (!printable) continue;
      bool ink = false;
      for (int row = 0; row < f.height; ++row)
        for (int col = 0; col < f.glyphWidth(code); ++col) ink = ink || f.ink(code, col, row);
      EXPECT_TRUE(ink) << "height " << c.height << ", code " << code;
    }
    EXPECT_EQ(peg::findPage(&f, 8364), nullptr) << "the euro sign lies beyond the page";
  }
}

class TextDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    screen = std::make_unique<pegtest::CountingScreen>(PegRect(0, 0, 15, 3));
    peg::PegThing::setScreen(screen.get());
    thing = std::make_unique<peg::PegThing>(PegRect(0, 0, 15, 3));
    thing->beginDraw();
    thing->invalidate();
  }
  // The thing goes while its screen is still installed; the screen itself lives on until the
  // fixture is destroyed.
  void TearDown() override {
    thing->endDraw();
    thing.reset();
    peg::PegThing::setScreen(nullptr);
  }
  // The drawn rows as text: '#' for the colour, '.' for untouched black.
  std::string row(int y, int width) const {
    std::string out;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = screen->drawingBuffer()[y * screen->pitch() + x];
      out += p == 0xFFFFFF ? '#' : p == 0 ? '.' : 'o';
    }
    return out;
  }
  std::unique_ptr<pegtest::CountingScreen> screen;
  std::unique_ptr<peg::PegThing> thing;
};

TEST_F(TextDrawing, GlyphsAreDrawnSideBySideFromTheirPages) {
  TinyFont f;
  // From x = 1, A takes columns 1 and 2, B 3 and 4, C 5 and D 6. The point's y is the glyphs' top
  // row, so row 0 stays empty.
  thing->drawText(PegPoint{1, 1}, "AB&#67;\x80" "D", PegColor(0xFFFFFF, 0, peg::eColorNoFill), &f.first);
  EXPECT_EQ(row(0, 9), ".........");
  // A = 10/11, B = 01/00, C and D one inked column each; the euro sign is
  // held by neither page.
  EXPECT_EQ(row(1, 9), ".#..###..");
  EXPECT_EQ(row(2, 9), ".##..##..");
}

TEST_F(TextDrawing, AFilledColourFillsEachCharacterCellAndACountStopsTheText) {
  TinyFont f;
  // The count of 1 stops after B, rows 01 and 00; the fill shows where its bits are 0.
  thing->drawText(PegPoint{0, 0}, "BA", PegColor(0xFFFFFF, 0x808080, peg::eColorFill), &f.first, 1);
  EXPECT_EQ(row(0, 4), "o#..");
  EXPECT_EQ(row(1, 4), "oo..");
}

TEST_F(TextDrawing, APageWithTooFewOffsetsOrGlyphBytesDrawsWhatItHasAndNoMore) {
  // A page as a damaged file gives it: codes 'A' to 'D' declared, offsets
  // for 'A' and 'B' only, one of them running backwards, and glyph bytes for
  // one row of two.
  static constexpr std::array<std::uint16_t, 3> offsets{0, 3, 1};
  static constexpr std::array<std::uint8_t, 1> bits{0b11111111};
  // A width needs two offsets in order: A is 3 - 0, B would be 1 - 3 and counts as 0, and C needs
  // a fourth offset where three are declared. With one glyph byte, row 1 has nothing to read.
  const peg::PegFont page{1, 2, 0, 2, 1, 'A', 'D', offsets.data(), nullptr, bits.data(), 3, 1};
  EXPECT_EQ(page.glyphWidth('A'), 3);
  EXPECT_EQ(page.glyphWidth('B'), 0) << "its offsets run backwards";
  EXPECT_EQ(page.glyphWidth('C'), 0) << "its offsets are missing";
  EXPECT_EQ(peg::textWidth("ABCD", &page), 3);
  thing->drawText(PegPoint{0, 0}, "ABCD", PegColor(0xFFFFFF, 0, peg::eColorNoFill), &page);
  EXPECT_EQ(row(0, 5), "###..");
  EXPECT_EQ(row(1, 5), ".....") << "the second row has no bytes";
}

}  // namespace
}  // namespace peg_font_test
