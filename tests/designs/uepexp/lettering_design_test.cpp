// The lettering design: character codes, the font read from an expanded-
// format file with its supported characters, the space glyph, the straight
// and the arc layout, the transformations it keeps, and a refused entry.
#include "designs/uepexp/lettering_design.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "designs/uepexp/combined_design.h"
#include "designs/uepexp/design_builder.h"
#include "designs/uepexp/stitch_coord.h"
#include "designs/uepexp/string_writer.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/parameter_set.h"
#include "parameters/pari/variant.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/byte_stream.h"
#include "support/exm_mgr_double.h"
#include "support/system_runtime.h"
#include "support/trace_capture.h"
#include "system/sym/manager_slot.h"

namespace lettering_design_test {
namespace {

using UEPExp::CLetteringDesign;
using UEPExp::CStopLayer;
using vyxtest::SPoint;
using Points = std::vector<SPoint>;
using TBytes = std::vector<std::uint8_t>;

// Short names for the kinds in the expected tables. A point written without a kind is a stitch.
constexpr std::int32_t kS = UEPI::eStitchKindStitch;
constexpr std::int32_t kJ = UEPI::eStitchKindJump;

// --- character codes

TEST(LetteringCharacterCodes, TextsAreDecodedByteByByteWithReferencesAndTheEuroSign) {
  struct SCase {
    std::string text;
    std::vector<std::int32_t> codes;
  };
  // A reference needs one to nine digits and the closing semicolon; with none, ten, or a letter
  // among them its characters are taken as they stand. A zero byte ends the text, even inside a
  // reference. The two texts holding one are given a length, since a plain literal would stop
  // there. E9 must give 233 and not a negative number, and the byte 80 gives 20AC, the euro sign.
  const SCase cases[] = {
      {"A&#66;C", {65, 66, 67}},
      {"&#;", {0x26, 0x23, 0x3B}},
      {"&#1234567890;", {0x26, 0x23, '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 0x3B}},
      {"&#999999999;", {999999999}},
      {"&#233;&#65;", {233, 65}},
      {"\xE9", {233}},
      {"\x80", {0x20AC}},
      {std::string("AB\0C", 4), {65, 66}},
      {std::string("&#6\0;", 5), {0x26, 0x23, '6'}},
      {"&A", {0x26, 0x41}},
      {"&", {0x26}},
      {"&#12", {0x26, 0x23, '1', '2'}},
      {"&#x41;", {0x26, 0x23, 'x', '4', '1', 0x3B}},
      {"", {}},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(CLetteringDesign::decodeText(c.text), c.codes) << "text \"" << c.text << "\"";
  }
}

// --- fonts built in the test

struct SStep {
  // A movement relative to the previous step, not a position. It has to fit a signed byte, and dx
  // must stay above -128, whose byte 80 the reader would take as the start of a token.
  std::int32_t dx = 0;
  std::int32_t dy = 0;
  bool jump = false;
};
using TGlyph = std::vector<SStep>;

// An expanded-format file of one layer per glyph: the steps of each glyph,
// each further glyph after a thread change without movement.
TBytes fontOf(const std::vector<TGlyph>& glyphs) {
  TBytes bytes;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    // The change carries no movement, so a glyph starts where the one before it ended. The
    // positions within a glyph therefore depend on its place in the font.
    if (i > 0) bytes.insert(bytes.end(), {0x80, 0x01, 0x00, 0x00});
    for (const SStep& step : glyphs[i]) {
      if (step.jump) bytes.insert(bytes.end(), {0x80, 0x02});
      // Through the signed type first, so that -5 becomes FB.
      bytes.push_back(static_cast<std::uint8_t>(static_cast<std::int8_t>(step.dx)));
      bytes.push_back(static_cast<std::uint8_t>(static_cast<std::int8_t>(step.dy)));
    }
  }
  bytes.insert(bytes.end(), {0x80, 0x81});
  return bytes;
}

// Ends at (15, 15), which is where the next glyph in the font begins.
const TGlyph kA{{10, 0}, {0, 10}, {5, 5}};
const TGlyph kB{{20, 0}, {0, -5}};
// A stitch, a jump without movement, a stitch.
const TGlyph kC{{5, 0}, {0, 0, true}, {5, 0}};
// A jump without movement first.
const TGlyph kD{{0, 0, true}, {5, 0}};
// Plain stitches 101 wide (the layer's first entry, a jump, does not count)
// and 21 high.
const TGlyph kZero{{1, 0}, {100, 0}, {0, 20}};
// A "1" whose ends lie the given height apart.
TGlyph one(std::int32_t height) { return {{0, height}}; }
// Horizontal bars of stitches 120 apart, 2 from the layer's start.
TGlyph bar(std::int32_t pieces) {
  // A bar of n pieces has n + 1 stitches and is 120 * n wide: bar(3) has stitches at 2, 122, 242
  // and 362. The arc tests rely on both numbers.
  TGlyph glyph{{2, 0}};
  for (std::int32_t i = 0; i < pieces; ++i) glyph.push_back({120, 0});
  return glyph;
}

// Holds the combined design the fonts are loaded into. The tests work on the reference load()
// returns.
class Lettering : public vyxtest::SystemRuntime {
 protected:
  // Loads the font with the supported characters into the combined design.
  CLetteringDesign& load(const TBytes& font, const std::string& characters) {
    // The reader works on the caller's bytes, which only have to live until the loading below is
    // done.
    SERI::CBinaryBufferReader reader(font.data(), static_cast<std::int32_t>(font.size()));
    SERI::CByteStream2Obj stream(&reader);
    PARI::CRwParamSet properties;
    properties.addParameter(
        new PARI::CParameter(PARI::EBY_FONT_FILE_SUPPORTED_CHARACTERS, new PARI::CVariant(characters)));
    UEPI::IDesign* const design = combined_.loadAndAddLetteringDesign(stream, &properties, 0);
    // EXPECT and not ASSERT, because a function that returns a value cannot use the ASSERT macros.
    EXPECT_NE(design, nullptr);
    auto* const lettering = dynamic_cast<CLetteringDesign*>(design);
    EXPECT_NE(lettering, nullptr);
    return *lettering;
  }
  static Points textOf(const CLetteringDesign& design) {
    // A design without a layer gives an empty list, so a test can compare it like any other text.
    return design.getFirstLayer() != nullptr ? vyxtest::pointsOf(*design.getFirstLayer()) : Points{};
  }
  static std::size_t glyphCount(const CLetteringDesign& design) {
    std::size_t count = 0;
    // The glyphs are a linked list, so counting them means walking it to the end.
    for (const CStopLayer* g = design.getGlyphLayers(); g != nullptr; g = g->getNext()) ++count;
    return count;
  }

  // A member and not a local of load(), so that the lettering design is still there when load()
  // has returned.
  UEPExp::CCombinedDesign combined_;
};

// --- reading the font

TEST_F(Lettering, ReadingMovesEveryLayerIntoTheGlyphsAndLeavesNoStitches) {
  // Reading turns the layers of the file into the glyph list. The design itself has no layer until
  // a text is laid out.
  CLetteringDesign& design = load(fontOf({kA, kB}), "AB");
  EXPECT_EQ(combined_.getFirstDesign(), &design);
  // The cast comes first because the interface may lie at another address within the object than
  // the design does.
  EXPECT_EQ(design.getLetteringData(), static_cast<UEPI::ILetteringData*>(&design));
  EXPECT_EQ(design.getFirstLayer(), nullptr);
  EXPECT_EQ(glyphCount(design), 2u);
  EXPECT_EQ(design.getSupportedCharacters(), (std::vector<std::int32_t>{'A', 'B'}));
  ASSERT_NE(design.findGlyph('B'), nullptr);
  // A glyph keeps its positions from the file: "B" begins at (15, 15), where "A" ended, with the
  // jump a thread change leaves.
  EXPECT_EQ(vyxtest::pointsOf(*design.findGlyph('B')), (Points{{15, 15, kJ}, {35, 15}, {35, 10}}));
  EXPECT_EQ(design.findGlyph('Z'), nullptr);
}

TEST_F(Lettering, AGlyphIsFoundByItsCharacterOnlyWhenTheFontHasThatLayer) {
  // Three characters for two layers. The character at index i belongs to the i-th layer, so "C"
  // has an index but no glyph.
  CLetteringDesign& design = load(fontOf({kA, kB}), "ABC");
  EXPECT_EQ(design.indexOfCharacter('C'), 2);
  EXPECT_EQ(design.findGlyph('C'), nullptr);
  EXPECT_EQ(design.findGlyph('A'), design.getGlyphLayers());
}

TEST_F(Lettering, TheSupportedCharactersComeFromTheSetOrAnErrorLineSaysTheyAreMissing) {
  vyxtest::CTraceCapture trace;
  const TBytes font = fontOf({kA});
  SERI::CBinaryBufferReader reader(font.data(), static_cast<std::int32_t>(font.size()));
  SERI::CByteStream2Obj stream(&reader);
  // An empty set, so the property with the supported characters is missing.
  PARI::CRwParamSet properties;
  auto* const design = dynamic_cast<CLetteringDesign*>(combined_.loadAndAddLetteringDesign(stream, &properties, 0));
  ASSERT_NE(design, nullptr);
  // The loading still succeeds and keeps the glyph, but with no characters no text can reach it.
  EXPECT_EQ(glyphCount(*design), 1u);
  EXPECT_TRUE(design->getSupportedCharacters().empty());
  EXPECT_EQ(trace.count("UEPExp/Error/Default> CCombinedDesign::loadAndAddLetteringDesign: property "
                        "EBY_FONT_FILE_SUPPORTED_CHARACTERS is not available!"),
            1u);
}

TEST_F(Lettering, AFontOfSeveralDesignsKeepsTheFirstWithAWarning) {
  vyxtest::CTraceCapture trace;
  TBytes font = fontOf({kA});
  // Takes off the end token 80 81, as reading would stop there and not see the second design.
  font.resize(font.size() - 2);
  // A design boundary, then a second design of one stitch.
  font.insert(font.end(), {0x80, 0x01, 0x00, 0x00, 0x80, 0x80, 0x07, 0x00, 0x05, 0x00, 0x80, 0x81});
  CLetteringDesign& design = load(font, "A");
  // The further design is gone, both from the list and from the glyphs.
  EXPECT_EQ(design.getNext(), nullptr);
  EXPECT_EQ(combined_.getFirstDesign(), &design);
  EXPECT_EQ(glyphCount(design), 1u);
  EXPECT_EQ(trace.count("CLetteringDesign::read: the font file holds further designs, which are deleted",
                        TCSI::eTraceWarning),
            1u);
}

TEST_F(Lettering, AGlyphsLongJumpIsSplitWithinTheGlyphAndLaidOutAsJumps) {
  // A long jump of 300 in x, then a stitch 10 further.
  const TBytes font{0x80, 0x82, 0x01, 0x2C, 0x00, 0x00, 0x0A, 0x00, 0x80, 0x81};
  CLetteringDesign& design = load(font, "A");
  design.setText("A");
  // The two start jumps come before the glyph's own steps. The 300 are laid out as four jumps of
  // 75, this time visible ones, and the stitch ends at 310.
  EXPECT_EQ(textOf(design), (Points{{0, 0, kJ}, {0, 0, kJ}, {75, 0, kJ}, {150, 0, kJ}, {225, 0, kJ},
                                    {300, 0, kJ}, {310, 0, kS}}));
}

TEST_F(Lettering, TheFontIsVerticalWhenItsOneSpansMoreThanThreeMillimetres) {
  struct SCase {
    std::int32_t height;
    bool vertical;
  };
  // The limit is 30 units and lies on the horizontal side: 30 is horizontal, 31 is vertical. Only
  // the distance counts, so -31 gives the same as 31.
  const SCase cases[] = {{30, false}, {31, true}, {-31, true}, {-30, false}};
  for (const SCase& c : cases) {
    CLetteringDesign& design = load(fontOf({kA, one(c.height)}), "A1");
    EXPECT_EQ(design.isVerticalFont(), c.vertical) << "height " << c.height;
  }
  // The second glyph has the same shape, but the characters call it "B". Without a "1" the font
  // counts as horizontal.
  EXPECT_FALSE(load(fontOf({kA, one(31)}), "AB").isVerticalFont()) << "no glyph of the digit 1";
}

TEST_F(Lettering, TheSpaceIsMadeFromTheZeroSixTenthsOfItsWidthOrSevenTenthsOfItsHeightDown) {
  CLetteringDesign& horizontal = load(fontOf({kA, kZero}), "A0");
  // The new space goes to the front of both the characters and the glyphs, which keeps the two
  // lists in step.
  EXPECT_EQ(horizontal.getSupportedCharacters(), (std::vector<std::int32_t>{' ', 'A', '0'}));
  ASSERT_EQ(horizontal.findGlyph(' '), horizontal.getGlyphLayers());
  // 0.6 * 101 = 60.6. The space is two jumps and no stitch, so it moves the text on without
  // sewing.
  EXPECT_EQ(vyxtest::pointsOf(*horizontal.getGlyphLayers()), (Points{{0, 0, kJ}, {60.6f, 0, kJ}}));
  EXPECT_EQ(horizontal.getGlyphLayers()->getChartName(), "Default");

  // The "1" of height 40 makes this font vertical, so the space leads down instead of to the
  // right.
  CLetteringDesign& vertical = load(fontOf({kA, kZero, one(-40)}), "A01");
  ASSERT_TRUE(vertical.isVerticalFont());
  ASSERT_NE(vertical.findGlyph(' '), nullptr);
  // 0.7 * 21 gives 14.7, negative because y points up. It is computed in double and then narrowed,
  // as the comparison is exact.
  EXPECT_EQ(vyxtest::pointsOf(*vertical.findGlyph(' ')),
            (Points{{0, 0, kJ}, {0, static_cast<float>(-0.7 * 21), kJ}}));
}

TEST_F(Lettering, WithoutAZeroOrWithASpaceOfItsOwnNoSpaceIsMade) {
  CLetteringDesign& noZero = load(fontOf({kA, kB}), "AB");
  EXPECT_EQ(noZero.findGlyph(' '), nullptr);
  EXPECT_EQ(glyphCount(noZero), 2u);
  // The second layer is assigned to the space, so the "B" shape serves as it and the zero adds
  // nothing: the count stays at 3.
  CLetteringDesign& ownSpace = load(fontOf({kA, kB, kZero}), "A 0");
  EXPECT_EQ(glyphCount(ownSpace), 3u);
  EXPECT_EQ(vyxtest::pointsOf(*ownSpace.findGlyph(' ')), (Points{{15, 15, kJ}, {35, 15}, {35, 10}}));
}

// --- straight layout

TEST_F(Lettering, TheTextFollowsTheGlyphStepsFromTwoStartJumpsWithTheSpacing) {
  // Layout walks the steps of a glyph and not its positions, so "B" continues where "A" ended. The
  // spacing goes to the first step of each further glyph: 15 + 20 + 7 = 42 across, or 15 - 7 = 8
  // down in a vertical font.
  struct SCase {
    const char* name;
    bool vertical;
    std::int32_t spacing;
    Points text;
  };
  const SCase cases[] = {
      {"horizontal, spacing 0", false, 0,
       {{0, 0, kJ}, {0, 0, kJ}, {10, 0}, {10, 10}, {15, 15}, {35, 15}, {35, 10}}},
      {"horizontal, spacing 7", false, 7,
       {{0, 0, kJ}, {0, 0, kJ}, {10, 0}, {10, 10}, {15, 15}, {42, 15}, {42, 10}}},
      {"vertical, spacing 7", true, 7,
       {{0, 0, kJ}, {0, 0, kJ}, {10, 0}, {10, 10}, {15, 15}, {35, 8}, {35, 3}}},
  };
  for (const SCase& c : cases) {
    // The "1" is not part of the text. It only decides the direction: 0 keeps the font horizontal,
    // -40 makes it vertical.
    CLetteringDesign& design = load(fontOf({kA, kB, one(c.vertical ? -40 : 0)}), "AB1");
    design.setText("AB");
    design.setSpacing(c.spacing);
    EXPECT_EQ(textOf(design), c.text) << c.name;
    EXPECT_EQ(design.getText(), "AB");
  }
}

TEST_F(Lettering, ALargeSpacingIsSplitIntoHiddenJumps) {
  CLetteringDesign& design = load(fontOf({kA, kB}), "AB");
  design.setText("AB");
  // The step to "B" becomes 20 + 200 = 220, too long for one move. It is halved at 15 + 110 = 125
  // by a hidden jump, and the stitch ends at 235.
  design.setSpacing(200);
  const Points text = textOf(design);
  ASSERT_EQ(text.size(), 8u);
  EXPECT_EQ(text[5], (SPoint{125, 15, kJ, false}));
  EXPECT_EQ(text[6], (SPoint{235, 15}));
}

TEST_F(Lettering, AJumpWithoutMovementTurnsTheLastEntryIntoAJump) {
  CLetteringDesign& design = load(fontOf({kA, kC}), "AC");
  design.setText("C");
  // The middle step of the glyph has no movement and adds no entry. It only changes the stitch at
  // (5, 0) into a jump, and the following stitch ends at (10, 0).
  EXPECT_EQ(textOf(design), (Points{{0, 0, kJ}, {0, 0, kJ}, {5, 0, kJ}, {10, 0}}));
}

TEST_F(Lettering, AMissingGlyphIsLaidOutWithTheSpaceOrSkippedWithoutOne) {
  CLetteringDesign& spaced = load(fontOf({kA, kB, kZero}), "AB0");
  // "Z" is not in the font, so the space stands in for it. Its width of 60.6 moves the text by 60
  // only, from 15 to 75, and "B" follows 20 further at 95.
  spaced.setText("AZB");
  EXPECT_EQ(textOf(spaced), (Points{{0, 0, kJ}, {0, 0, kJ}, {10, 0}, {10, 10}, {15, 15}, {75, 15, kJ},
                                    {95, 15}, {95, 10}}));
  CLetteringDesign& unspaced = load(fontOf({kA, kB}), "AB");
  // There is no zero here and so no space; the "Z" leaves no trace, and the result is that of
  // "AB".
  unspaced.setText("AZB");
  EXPECT_EQ(textOf(unspaced), (Points{{0, 0, kJ}, {0, 0, kJ}, {10, 0}, {10, 10}, {15, 15}, {35, 15}, {35, 10}}));
}

// A layout releases the glyphs its text does not use, so a later text can only draw on what the
// previous ones left.
TEST_F(Lettering, OnlyTheGlyphsOfTheTextAndTheSpaceRemainAfterALayout) {
  CLetteringDesign& spaced = load(fontOf({kA, kB, kC, kZero}), "ABC0");
  spaced.setText("AB");
  EXPECT_EQ(spaced.getSupportedCharacters(), (std::vector<std::int32_t>{' ', 'A', 'B'}));
  EXPECT_EQ(glyphCount(spaced), 3u);
  // Asks for a glyph the layout before has released. The space was kept although "AB" does not
  // contain one.
  spaced.setText("C");
  // The "C" was released: the space stands in for it.
  EXPECT_EQ(textOf(spaced), (Points{{0, 0, kJ}, {0, 0, kJ}, {60, 0, kJ}}));

  CLetteringDesign& unspaced = load(fontOf({kA, kB, kC}), "ABC");
  unspaced.setText("AB");
  unspaced.setText("C");
  // With neither the glyph nor a space there is nothing to lay out, and no layer is left.
  EXPECT_EQ(unspaced.getFirstLayer(), nullptr);
}

TEST_F(Lettering, SettingTheSameTextOrSpacingLaysNothingOutAgain) {
  CLetteringDesign& design = load(fontOf({kA, kB}), "AB");
  design.setText("AB");
  CStopLayer* const layer = design.getFirstLayer();
  ASSERT_NE(layer, nullptr);
  // A value no layout would give. If it is still there afterwards, the layer was not built again.
  layer->getFirstEntry()->x = 999.0f;
  design.setText("AB");
  // 0 is the spacing the design starts with, so this changes nothing either.
  design.setSpacing(0);
  EXPECT_EQ(design.getFirstLayer(), layer);
  EXPECT_EQ(layer->getFirstEntry()->x, 999.0f);
  // A new spacing lays out again, from the present start.
  design.setSpacing(1);
  // The start is read from the first entry, which is now at 999. The steps of both glyphs add 35
  // and the new spacing 1; y ends at 10 as before.
  EXPECT_EQ(textOf(design).back(), (SPoint{999 + 36, 10}));
}

TEST_F(Lettering, ALayoutOfNoTextKeepsOnlyTheSpace) {
  CLetteringDesign& design = load(fontOf({kA, kB, kZero}), "AB0");
  // A spacing set before any text counts as a layout of an empty text. It releases "A", "B" and
  // the zero, so the text has to be set first.
  design.setSpacing(5);
  EXPECT_EQ(design.getFirstLayer(), nullptr);
  EXPECT_EQ(design.getSupportedCharacters(), (std::vector<std::int32_t>{' '}));
  EXPECT_EQ(glyphCount(design), 1u);
}

TEST_F(Lettering, ANewTextKeepsTheColourChosenForTheOldOne) {
  CLetteringDesign& design = load(fontOf({kA, kB}), "AB");
  design.setText("AB");
  // Not used again after the next setText(), which builds the layer anew.
  CStopLayer* const layer = design.getFirstLayer();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getRed(), 255);  // the first glyph's colour as read
  layer->setRed(12);
  layer->setGreen(34);
  layer->setBlue(56);
  layer->setChartName("Chart");
  layer->setThreadNumber("1234");
  layer->setThreadName("Sky");
  // The text starts with another glyph, so the old colour can only come from the previous layer
  // and not from the font.
  design.setText("BA");
  const CStopLayer* const next = design.getFirstLayer();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->getRed(), 12);
  EXPECT_EQ(next->getGreen(), 34);
  EXPECT_EQ(next->getBlue(), 56);
  EXPECT_EQ(next->getChartName(), "Chart");
  EXPECT_EQ(next->getThreadNumber(), "1234");
  EXPECT_EQ(next->getThreadName(), "Sky");
}

// The picture of the hoop draws the text as the polyline of its stitches.
TEST_F(Lettering, ThePictureShowsTheText) {
  CLetteringDesign& design = load(fontOf({kA, kB}), "AB");
  design.setText("AB");
  vyxtest::CStringWriter writer;
  // Exports the whole combined design, with the lettering as its only member.
  combined_.exportSvg(writer, UEPI::TStitchIteratorAccess());
  // y is flipped about the top, 15.
  EXPECT_NE(writer.text.find("<polyline points=\"\r\n10,15 10,5 15,0 35,0 35,5 \" style=\"fill:none;stroke: "
                             "rgb(255,30,150);stroke-width:2\"/>"),
            std::string::npos)
      << writer.text;
}

// --- arc layout

struct SVector {
  double x;
  double y;
};

// The direction in degrees from the first to the last stitch of each bar
// (bars of the given stitch counts, after the two start jumps).
std::vector<double> barAngles(const Points& text, const std::vector<std::size_t>& stitches) {
  std::vector<double> angles;
  // Skips the two start jumps, which belong to no bar.
  std::size_t at = 2;
  for (std::size_t count : stitches) {
    const SPoint& first = text.at(at);
    const SPoint& last = text.at(at + count - 1);
    // The difference of two such angles is only meaningful while neither passes 180 degrees. The
    // texts used here stay near 51 degrees to either side.
    angles.push_back(std::atan2(last.y - first.y, last.x - first.x) * 180.0 / 3.141592653589793);
    at += count;
  }
  return angles;
}

// All bars must have the same number of stitches, as bar i is taken to start at 2 + i * stitches.
std::vector<SVector> barCentres(const Points& text, std::size_t bars, std::size_t stitches) {
  std::vector<SVector> centres;
  for (std::size_t i = 0; i < bars; ++i) {
    const SPoint& first = text.at(2 + i * stitches);
    const SPoint& last = text.at(2 + i * stitches + stitches - 1);
    centres.push_back({(first.x + last.x) / 2.0, (first.y + last.y) / 2.0});
  }
  return centres;
}

// The centre of the circle through three points.
SVector circleThrough(const SVector& a, const SVector& b, const SVector& c) {
  // Zero when the three points lie on one line, so this works only for points on a real arc.
  const double d = 2.0 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
  const double aa = a.x * a.x + a.y * a.y;
  const double bb = b.x * b.x + b.y * b.y;
  const double cc = c.x * c.x + c.y * c.y;
  return {(aa * (b.y - c.y) + bb * (c.y - a.y) + cc * (a.y - b.y)) / d,
          (aa * (c.x - b.x) + bb * (a.x - c.x) + cc * (b.x - a.x)) / d};
}

constexpr double kPi = 3.141592653589793;

TEST_F(Lettering, OnTheArcEachGlyphTurnsByItsArcPositionOverTheRadiusAndTheTextTurnsBackByHalfTheLast) {
  struct SCase {
    float curvature;
    double radius;
    double sign;
  };
  // Up (a positive curvature) turns the later glyphs clockwise, down the
  // other way.
  const SCase cases[] = {{1.0f, 350.0 / 1.04, -1.0}, {-1.0f, 350.0 / 1.04, 1.0}, {0.5f, 350.0 / 0.54, -1.0}};
  for (const SCase& c : cases) {
    // "H" 360 wide, "I" 240 wide: the arc positions of the later glyphs'
    // centres are 180 + 120 and 300 + 120 + 180.
    CLetteringDesign& design = load(fontOf({kA, bar(3), bar(2)}), "AHI");
    design.setText("HIH");
    design.setArc(1, c.curvature);
    EXPECT_EQ(design.getLayoutMode(), 1);
    EXPECT_EQ(design.getCurvature(), c.curvature);
    // "H" has 4 stitches and "I" has 3, one more than their pieces.
    const std::vector<double> angles = barAngles(textOf(design), {4, 3, 4});
    ASSERT_EQ(angles.size(), 3u);
    // Degrees per unit of arc. At a radius of 336.5, 300 units are about 51 degrees and 600 about
    // 102.
    const double perUnit = 360.0 / (2.0 * c.radius * kPi);
    const double a2 = c.sign * 300.0 * perUnit;
    const double a3 = c.sign * 600.0 * perUnit;
    // Differences between glyphs are compared first, as the turn back of the whole text cancels
    // out in them.
    EXPECT_NEAR(angles[1] - angles[0], a2, 0.5) << "curvature " << c.curvature;
    EXPECT_NEAR(angles[2] - angles[0], a3, 0.5) << "curvature " << c.curvature;
    // The first glyph is laid out unturned; the whole text turns back by half
    // the last glyph's angle.
    EXPECT_NEAR(angles[0], -a3 / 2.0, 0.01) << "curvature " << c.curvature;
  }
}

TEST_F(Lettering, OnTheArcTheGlyphCentresLieOnTheCircleInTextOrder) {
  const float curvatures[] = {0.5f, -0.5f};
  for (const float curvature : curvatures) {
    CLetteringDesign& design = load(fontOf({kA, bar(2)}), "AI");
    design.setText("IIIII");
    design.setArc(1, curvature);
    const std::vector<SVector> centres = barCentres(textOf(design), 5, 3);
    // First, third and fifth centre define the circle, which makes the second and fourth an
    // independent check of it.
    const SVector middle = circleThrough(centres[0], centres[2], centres[4]);
    const double radius = 350.0 / (std::fabs(curvature) + 0.04);
    std::vector<double> around;
    for (const SVector& centre : centres) {
      // The allowance is 3 percent of the radius, here about 19 units.
      EXPECT_NEAR(std::hypot(centre.x - middle.x, centre.y - middle.y), radius, radius * 0.03)
          << "curvature " << curvature;
      around.push_back(std::atan2(centre.y - middle.y, centre.x - middle.x));
    }
    // Up: the circle lies below the text and the glyphs go round it
    // clockwise; down: above, anticlockwise.
    EXPECT_EQ(middle.y < centres[2].y, curvature > 0.0f);
    // The centres span 4 * 240 = 960 units, about 85 degrees at this radius, all on one side of
    // the circle. The angles do not jump from 180 to -180, so neighbours can be compared directly.
    for (std::size_t i = 1; i < around.size(); ++i) {
      if (curvature > 0.0f) {
        EXPECT_LT(around[i], around[i - 1]);
      } else {
        EXPECT_GT(around[i], around[i - 1]);
      }
    }
  }
}

TEST_F(Lettering, TheSpacingWidensTheArc) {
  CLetteringDesign& design = load(fontOf({kA, bar(2)}), "AI");
  design.setText("II");
  design.setArc(1, 1.0f);
  // Taken before the spacing changes, as that lays the text out again.
  const double close = barAngles(textOf(design), {3, 3})[1] - barAngles(textOf(design), {3, 3})[0];
  design.setSpacing(60);
  const std::vector<double> spaced = barAngles(textOf(design), {3, 3});
  // The second glyph's centre moves on by the spacing: 240 + 60 along the arc.
  EXPECT_NEAR(spaced[1] - spaced[0], -300.0 * 360.0 / (2.0 * (350.0 / 1.04) * kPi), 0.5);
  // Both differences are negative for an upward arc, so the wider one is the smaller number.
  EXPECT_LT(spaced[1] - spaced[0], close);
}

TEST_F(Lettering, CurvatureZeroLaysTheTextOutStraight) {
  const Points straight{{0, 0, kJ}, {0, 0, kJ}, {10, 0}, {10, 10}, {15, 15}, {35, 15}, {35, 10}};
  CLetteringDesign& design = load(fontOf({kA, kB}), "AB");
  design.setText("AB");
  design.setArc(1, 1.0f);
  // Makes sure the arc had an effect, or the return to a straight text would prove nothing.
  ASSERT_NE(textOf(design), straight);
  design.setArc(1, 0.0f);
  EXPECT_EQ(design.getCurvature(), 0.0f);
  // Straight again, from where the turned text started.
  Points text = textOf(design);
  ASSERT_FALSE(text.empty());
  const SPoint start = text.front();
  // The turn back moved the start of the text, and the new layout takes it over as a whole number.
  // The shape is therefore compared relative to the first entry.
  EXPECT_EQ(start.x, std::trunc(start.x));
  for (SPoint& point : text) {
    point.x -= start.x;
    point.y -= start.y;
  }
  EXPECT_EQ(text, straight);
}

TEST_F(Lettering, ACurvatureThatIsNoNumberChangesNothing) {
  vyxtest::CTraceCapture trace;
  CLetteringDesign& design = load(fontOf({kA, kB}), "AB");
  design.setText("AB");
  const Points before = textOf(design);
  design.setArc(1, std::nanf(""));
  // Infinity is refused like a value that is no number.
  design.setArc(1, INFINITY);
  EXPECT_EQ(textOf(design), before);
  // The mode stays 0 although 1 was passed: the call is dropped as a whole, not only its
  // curvature.
  EXPECT_EQ(design.getLayoutMode(), 0);
  EXPECT_EQ(trace.count("CLetteringDesign::setArc: the curvature is not a finite number", TCSI::eTraceError), 2u);
}

// --- transformations

// A quarter turn anticlockwise about the origin.
UEPI::CDesignTransformation quarterTurn() {
  UEPI::CDesignTransformation turn;
  turn.rotate(0.0, 0.0, 90.0);
  return turn;
}

TEST_F(Lettering, AMoveAddsOnlyItsTranslationToTheKeptTransformation) {
  CLetteringDesign& design = load(fontOf({kA, kB}), "AB");
  design.setText("AB");
  const UEPI::CDesignTransformation turn = quarterTurn();
  // The turn comes first on purpose. With the move first, the two ways of combining them could not
  // be told apart this way.
  design.transform(turn);
  UEPI::CDesignTransformation move;
  move.translate(10, 5);
  design.transform(move);
  // Built from the turn by adding the same translation, which is the rule under test.
  UEPI::CDesignTransformation expected = turn;
  expected.translate(10, 5);
  EXPECT_EQ(design.getStoredTransformation(), expected);
  // Multiplying would have turned the move: dx would be -5.
  EXPECT_DOUBLE_EQ(design.getStoredTransformation().getDx(), 10.0);
}

TEST_F(Lettering, ALaterTextKeepsARotationAppliedEarlier) {
  CLetteringDesign& design = load(fontOf({kA, kB}), "AB");
  design.setText("AB");
  const UEPI::CDesignTransformation turn = quarterTurn();
  design.transform(turn);
  // The new layout starts from the unturned glyph steps, so the rotation must be applied to it
  // again from the stored transformation.
  design.setText("B");
  const Points text = textOf(design);
  // Unturned, "B" has stitches at (20, 0) and (20, -5). A quarter turn takes (x, y) to (-y, x),
  // which gives (0, 20) and (5, 20).
  const Points expected{{0, 0, kJ}, {0, 0, kJ}, {0, 20}, {5, 20}};
  ASSERT_EQ(text.size(), expected.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    EXPECT_NEAR(text[i].x, expected[i].x, 1e-3) << i;
    EXPECT_NEAR(text[i].y, expected[i].y, 1e-3) << i;
    EXPECT_EQ(text[i].kind, expected[i].kind) << i;
  }
}

// The turn back by half the last angle belongs to one layout only. If it were stored, the next
// layout would turn the text once more.
TEST_F(Lettering, TheArcsTurnBackIsNotKept) {
  CLetteringDesign& design = load(fontOf({kA, bar(2)}), "AI");
  design.setText("II");
  design.setArc(1, 1.0f);
  EXPECT_EQ(design.getStoredTransformation(), UEPI::CDesignTransformation());
}

// --- a refused entry

class LetteringMemory : public Lettering {
 protected:
  void SetUp() override {
    Lettering::SetUp();
    // The guard is shared by all entries, so what an earlier test left in it must go before
    // counting starts.
    UEPExp::CStitchCoord::resetAllocationGuard();
    SYM::TManagerSlot<EXMI::IExmMGR>::keep(&exm_, "test");
  }
  void TearDown() override {
    // The entries refuseAfter() took belong to the fixture and to no layer, so they are deleted
    // here.
    for (UEPExp::CStitchCoord* entry : entries_) delete entry;
    SYM::TManagerSlot<EXMI::IExmMGR>::clear(&exm_);
    // Reset once more so that the low memory of this test does not refuse entries in the next one.
    UEPExp::CStitchCoord::resetAllocationGuard();
    Lettering::TearDown();
  }
  // With memory low, the next allocation but `count` is refused, and so is
  // every later one.
  void refuseAfter(int count) {
    UEPExp::CStitchCoord::resetAllocationGuard();
    exm_.setMemoryLow(true);
    // With memory low the guard still grants 1000 entries after a reset. All but `count` are used
    // up here: for 6 that is 994, and the test gets the rest.
    for (int i = 0; i < 1000 - count; ++i) entries_.push_back(UEPExp::CStitchCoord::allocate());
  }

  vyxtest::CExmMGRDouble exm_{[](EXMI::IException&) {}};
  std::vector<UEPExp::CStitchCoord*> entries_;
};

TEST_F(LetteringMemory, ARefusedEntryEndsOneGlyphAndTheLayoutGoesOn) {
  vyxtest::CTraceCapture trace;
  // The font is loaded before memory runs low, since its glyphs need entries too.
  CLetteringDesign& design = load(fontOf({kA, kB, kD}), "ABD");
  // Two start jumps, three entries of "A", the first of "B".
  refuseAfter(6);
  design.setText("ABD");
  // "B" ends after its first entry; the jump without movement of "D" still
  // turns that entry into a jump.
  EXPECT_EQ(textOf(design), (Points{{0, 0, kJ}, {0, 0, kJ}, {10, 0}, {10, 10}, {15, 15}, {35, 15, kJ}}));
  // The text is kept whole, although only part of it could be laid out.
  EXPECT_EQ(design.getText(), "ABD");
  // One message, even though more than one entry is missing.
  EXPECT_EQ(trace.count("Allocate UEPExp::CStitchCoord failed! Not enough Memory!"), 1u);
}

}  // namespace
}  // namespace lettering_design_test
