// The screen's fonts by number: which file answers each number, the kit's
// 16-pixel font for a file that cannot be read, the euro sign, the Cyrillic
// letters and the Japanese pages behind three of the fonts, and one try of each file per
// process.
#include "ui/main/uicmirel1/ng2_fonts.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/peg/l32_screen.h"
#include "platform/peg/peg_thing.h"
#include "support/assertion_catcher.h"
#include "support/data_root.h"
#include "support/factory_dir.h"
#include "support/trace_capture.h"
#include "ui/util/uicutil/font_file.h"

namespace ng2_fonts_test {
namespace {

using UICMirel1::CNG2Fonts;

// Hiragana "a", held only by the Japanese pages.
constexpr const char* kKana = "&#12354;";
// The order carries meaning: the file at index i is the one behind font number i + 1, so index 0
// answers number 1 and index 3 answers number 4. The tests rely on this when they fetch the fonts
// by number.
constexpr std::array<const char*, 4> kFontFiles{CNG2Fonts::kSmallFile, CNG2Fonts::kMediumFile,
                                                CNG2Fonts::kDefaultFile, CNG2Fonts::kBoldFile};

// Gives each test an empty data root to install font files into and a trace capture to count load
// errors. inkOf() draws a text off screen, so a test can tell a drawn glyph from a missing one.
class NG2Fonts : public ::testing::Test {
 protected:
  // Loaded and failed files are remembered for the whole process. Forgetting them before and after
  // each test keeps one test's files from deciding what the next one gets.
  NG2Fonts() { UICMirel1::detail::forgetFontFiles(); }
  ~NG2Fonts() override { UICMirel1::detail::forgetFontFiles(); }

  void install(const char* name) const {
    // This form of copy_file throws when the source is missing or the target exists, so a file can
    // be installed once per test.
    std::filesystem::copy_file(std::filesystem::path(vyxtest::factoryDir()) / name, root_.file(name));
  }
  void installAll() const {
    for (const char* name : kFontFiles) install(name);
    install(CNG2Fonts::kJapaneseFile);
  }

  // The ink pixels of the text drawn in black on white with the font.
  static int inkOf(const char* text, const peg::PegFont* font) {
    // The corners are inclusive, so 0 to 99 by 0 to 39 gives the 100 by 40 pixels that the loops
    // below count.
    peg::L32Screen screen(peg::PegRect(0, 0, 99, 39));
    peg::PegThing::setScreen(&screen);
    peg::PegThing canvas(peg::PegRect(0, 0, 99, 39));
    screen.invalidate(canvas.real());
    canvas.beginDraw();
    const std::uint32_t white = peg::pegRgb(255, 255, 255);
    // The white ground goes first; otherwise pixels that the text never touched could count as
    // ink.
    canvas.rectangle(canvas.real(), peg::PegColor(white, white, peg::eColorFill), 0);
    canvas.drawText(peg::PegPoint{2, 2}, text, peg::PegColor(peg::pegRgb(0, 0, 0), 0, peg::eColorNoFill), font);
    canvas.endDraw();
    int ink = 0;
    for (int y = 0; y < 40; ++y) {
      // Rows are a pitch apart, which need not be 100. The mask drops the top byte so that the
      // colour alone is compared with black.
      for (int x = 0; x < 100; ++x) ink += (screen.drawingBuffer()[y * screen.pitch() + x] & 0xFFFFFFu) == 0 ? 1 : 0;
    }
    // The screen pointer is global and the screen is local, so it is cleared before the function
    // returns.
    peg::PegThing::setScreen(nullptr);
    return ink;
  }

  vyxtest::CDataRoot root_;
  vyxtest::CTraceCapture trace_;
};

TEST_F(NG2Fonts, EachNumberTakesTheFontOfItsFile) {
  installAll();
  CNG2Fonts fonts;
  std::array<const peg::PegFont*, 4> files{};
  for (std::size_t i = 0; i < kFontFiles.size(); ++i) {
    // Numbers 1 to 4 are taken as the reference, and the table then checks the other numbers
    // against them by pointer.
    files[i] = fonts.getFont(static_cast<std::int32_t>(i + 1));
  }
  struct SCase {
    std::int32_t number;
    const peg::PegFont* font;
    int height;
  };
  // Numbers 5 and 6 share the font of 4, while 9 and -1 have no file of their own and fall back to
  // the font of 3.
  const std::array<SCase, 9> cases{{{0, peg::builtinFont13(), 13},
                                    {1, files[0], 13},
                                    {2, files[1], 17},
                                    {3, files[2], 19},
                                    {4, files[3], 19},
                                    {5, files[3], 19},
                                    {6, files[3], 19},
                                    {9, files[2], 19},
                                    {-1, files[2], 19}}};
  for (const SCase& c : cases) {
    const peg::PegFont* font = fonts.getFont(c.number);
    EXPECT_EQ(font, c.font) << c.number;
    EXPECT_EQ(font->height, c.height) << c.number;
  }
  // Four fonts of their own, none of them the kit's.
  for (std::size_t i = 0; i < files.size(); ++i) {
    // The default and bold fonts are both 19 high, so the heights above cannot tell them apart;
    // the pointers can.
    EXPECT_NE(files[i], peg::builtinFont16()) << kFontFiles[i];
    for (std::size_t j = i + 1; j < files.size(); ++j) EXPECT_NE(files[i], files[j]) << kFontFiles[j];
  }
  EXPECT_EQ(trace_.count("Failed to load fontfile"), 0u);
  // It answers the framework's numbered fonts.
  EXPECT_EQ(UIF::getUIFFont(5), files[3]);
  EXPECT_EQ(UIF::getUIFFont(0), peg::builtinFont13());
}

TEST_F(NG2Fonts, AMissingOrBadFileLeavesItsNumbersOnTheKitsFontAndIsTriedOnce) {
  install(CNG2Fonts::kMediumFile);
  // This file can be read but starts with wrong bytes, unlike the small, default and Japanese
  // files, which are not there at all.
  root_.write(CNG2Fonts::kBoldFile, std::string("\x12\x34", 2) + std::string(300, '\0'));
  CNG2Fonts fonts;
  // Numbers 4, 5 and 6 all need the bold file, so three rounds ask for it nine times, yet one
  // error line is expected.
  for (int round = 0; round < 3; ++round) {
    for (std::int32_t number : {1, 3, 4, 5, 6, 9, -1}) EXPECT_EQ(fonts.getFont(number), peg::builtinFont16()) << number;
    EXPECT_NE(fonts.getFont(2), peg::builtinFont16());
    EXPECT_EQ(fonts.getFont(0), peg::builtinFont13());
  }
  for (const char* missing : {CNG2Fonts::kSmallFile, CNG2Fonts::kDefaultFile, CNG2Fonts::kBoldFile,
                              CNG2Fonts::kJapaneseFile}) {
    EXPECT_EQ(trace_.count(std::string("Failed to load fontfile: ") + missing, TCSI::eTraceError), 1u) << missing;
  }
  // The absent files fail before their content matters, so the bold file alone gets as far as the
  // magic number.
  EXPECT_EQ(trace_.count("Fontfile does not contain valid magic number", TCSI::eTraceError), 1u);
  EXPECT_EQ(trace_.count(std::string("Failed to load fontfile: ") + CNG2Fonts::kMediumFile), 0u);
  // A file that comes later is not looked at again.
  install(CNG2Fonts::kSmallFile);
  // The failure is remembered, so the kit's font stays although the file now exists.
  EXPECT_EQ(fonts.getFont(1), peg::builtinFont16());
  EXPECT_EQ(trace_.count(std::string("Failed to load fontfile: ") + CNG2Fonts::kSmallFile), 1u);
}

TEST_F(NG2Fonts, AKanaDrawsInTheFontsWithTheJapanesePagesOnly) {
  installAll();
  CNG2Fonts fonts;
  struct SCase {
    std::int32_t number;
    bool drawn;
  };
  constexpr std::array<SCase, 9> kCases{{{0, false},
                                         {1, true},
                                         {2, false},
                                         {3, true},
                                         {4, true},
                                         {5, true},
                                         {6, true},
                                         {9, true},
                                         {-1, true}}};
  for (const SCase& c : kCases) {
    const peg::PegFont* font = fonts.getFont(c.number);
    // 12354 is 0x3042, the code in kKana. A found page, ink on the canvas and a width have to
    // agree for each number.
    EXPECT_EQ(peg::findPage(font, 12354) != nullptr, c.drawn) << c.number;
    EXPECT_EQ(inkOf(kKana, font) > 20, c.drawn) << c.number;
    // A character without a glyph takes no room: 16 columns when drawn, 0 when not.
    EXPECT_EQ(peg::textWidth(kKana, font), c.drawn ? 16 : 0) << c.number;
    // Their own characters stay their own.
    EXPECT_GT(inkOf("A", font), 0) << c.number;
  }
  // One Japanese chain behind the three fonts: the last pages are the same.
  auto tail = [](const peg::PegFont* font) {
    while (font->next != nullptr) font = font->next;
    return font;
  };
  EXPECT_EQ(tail(fonts.getFont(1)), tail(fonts.getFont(3)));
  EXPECT_EQ(tail(fonts.getFont(3)), tail(fonts.getFont(4)));
  // The same page pointer, not just an equal page: one loaded copy serves the three fonts.
  EXPECT_EQ(peg::findPage(fonts.getFont(1), 12354), peg::findPage(fonts.getFont(3), 12354));
  EXPECT_EQ(peg::findPage(fonts.getFont(3), 12354), peg::findPage(fonts.getFont(4), 12354));
  // The medium font is a single page with nothing chained behind it.
  EXPECT_EQ(fonts.getFont(2)->next, nullptr);
}

TEST_F(NG2Fonts, TheSmallDefaultAndBoldFontsDrawTheEuroSignForItsByteAndItsReference) {
  installAll();
  CNG2Fonts fonts;
  struct SCase {
    std::int32_t number;
    bool drawn;
  };
  constexpr std::array<SCase, 5> kCases{{{0, false}, {1, true}, {2, false}, {3, true}, {4, true}}};
  for (const SCase& c : kCases) {
    const peg::PegFont* font = fonts.getFont(c.number);
    // 8364 is 0x20AC, the euro sign. Byte 0x80 is its place in the Windows-1252 code page.
    EXPECT_EQ(peg::findPage(font, 8364) != nullptr, c.drawn) << c.number;
    EXPECT_EQ(inkOf("\x80", font) > 10, c.drawn) << c.number;
    // Holds for fonts without the sign too, since the byte and the reference must then be equally
    // absent.
    EXPECT_EQ(inkOf("&#8364;", font), inkOf("\x80", font)) << c.number;
    EXPECT_EQ(peg::textWidth("&#8364;", font), peg::textWidth("\x80", font)) << c.number;
  }
}

TEST_F(NG2Fonts, TheSmallDefaultAndBoldFontsDrawEveryCyrillicLetterOfTheKeyboardForItsReference) {
  installAll();
  CNG2Fonts fonts;
  struct SCase {
    std::int32_t number;
    bool drawn;
  };
  constexpr std::array<SCase, 5> kCases{{{0, false}, {1, true}, {2, false}, {3, true}, {4, true}}};
  for (const SCase& c : kCases) {
    const peg::PegFont* font = fonts.getFont(c.number);
    // 1040 is 0x410, the Cyrillic capital A; it sets a stricter ink limit than the single pixel
    // asked for below.
    EXPECT_EQ(inkOf("&#1040;", font) > 10, c.drawn) << c.number;
    // From U+0401 to U+045F, but the three codes the keyboard has no key for.
    for (std::uint32_t code = 0x401; code <= 0x45F; ++code) {
      if (code == 0x40D || code == 0x450 || code == 0x45D) continue;
      // References are decimal, so 0x410 becomes "&#1040;". The range has 95 codes, and 92 remain
      // after the three skipped ones.
      const std::string reference = "&#" + std::to_string(code) + ";";
      EXPECT_EQ(inkOf(reference.c_str(), font) > 0, c.drawn) << c.number << " " << code;
    }
  }
}

TEST_F(NG2Fonts, TheJapanesePagesHoldKanaKanjiAndFullWidthFormsWithinSixteenBitColumns) {
  install(CNG2Fonts::kJapaneseFile);
  // Loaded directly and not through CNG2Fonts, so the chain starts with the first Japanese page.
  const peg::PegFont* japanese = UICUtil::loadFontFile(CNG2Fonts::kJapaneseFile);
  ASSERT_NE(japanese, nullptr);
  int pages = 0;
  for (const peg::PegFont* page = japanese; page != nullptr; page = page->next, ++pages) {
    SCOPED_TRACE(page->firstChar);
    EXPECT_EQ(page->height, 16);
    // One offset per character plus a closing one: a page from 10 to 12 has three characters and
    // 12 - 10 + 2 = 4 offsets.
    ASSERT_EQ(page->offsetCount, page->lastChar - page->firstChar + 2u);
    EXPECT_EQ(page->dataSize, std::uint32_t{page->height} * page->bytesPerLine);
    int glyphs = 0;
    // Writing the bound as i + 1 keeps the read of the following offset inside the table, and an
    // empty table runs no round.
    for (std::uint32_t i = 0; i + 1 < page->offsetCount; ++i) {
      // A glyph spans from its own offset to the next, so equal offsets mean no glyph. A 16-bit
      // sum that wrapped would be smaller than the one before it.
      ASSERT_LE(page->offsets[i], page->offsets[i + 1]) << "offsets that wrapped past 65535";
      glyphs += page->offsets[i + 1] > page->offsets[i] ? 1 : 0;
    }
    // At 16 columns each, 4000 glyphs take 64000 columns, which still fits below 65535.
    EXPECT_LE(glyphs, 4000);
    // The closing offset is the page's total width in columns, and a row holds eight columns per
    // byte.
    EXPECT_LE(page->offsets[page->offsetCount - 1], page->bytesPerLine * 8);
  }
  EXPECT_GE(pages, 2);
  // Hiragana, katakana, the first and the last kanji of JIS X 0208, a
  // full-width letter and a half-width katakana.
  for (std::uint32_t code : {0x3042u, 0x30A2u, 0x4E9Cu, 0x7199u, 0x8155u, 0xFF21u, 0xFF71u}) {
    const peg::PegFont* page = peg::findPage(japanese, code);
    ASSERT_NE(page, nullptr) << code;
    EXPECT_EQ(page->glyphWidth(code), code == 0xFF71u ? 8 : 16) << code;
  }
  // A kanji beyond JIS X 0208 takes no room.
  const peg::PegFont* page = peg::findPage(japanese, 0x4E02u);
  // The code lies within a page's range, so a page is found; two equal offsets there give the
  // width 0.
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->glyphWidth(0x4E02u), 0);
}

TEST_F(NG2Fonts, WithoutTheJapaneseFileTheOtherFontsLoadAndAKanaIsNotDrawn) {
  for (const char* name : kFontFiles) install(name);
  CNG2Fonts fonts;
  for (std::int32_t number : {1, 3, 4}) {
    EXPECT_NE(fonts.getFont(number), peg::builtinFont16()) << number;
    // Their own pages only: the characters and the euro sign.
    EXPECT_EQ(peg::findPage(fonts.getFont(number), 12354), nullptr) << number;
    // One page follows the first and none after it, so no part of a Japanese chain was attached.
    ASSERT_NE(fonts.getFont(number)->next, nullptr) << number;
    EXPECT_EQ(fonts.getFont(number)->next->next, nullptr) << number;
    EXPECT_EQ(inkOf(kKana, fonts.getFont(number)), 0) << number;
  }
  // Three fonts want the file, but its failure is reported once.
  EXPECT_EQ(trace_.count(std::string("Failed to load fontfile: ") + CNG2Fonts::kJapaneseFile), 1u);
}

TEST_F(NG2Fonts, ASecondProviderAsserts) {
  CNG2Fonts fonts;
  // The failed second construction must leave the first provider registered, which the next line
  // checks.
  EXPECT_EQ(vyxtest::assertionSourceOf([] { CNG2Fonts second; }), "uif/iuiffontprovider");
  EXPECT_EQ(UIF::getUIFFont(3), fonts.getFont(3));
}

}  // namespace
}  // namespace ng2_fonts_test
