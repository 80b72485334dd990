/*
 * Checks how a hoop turns its stored outline into edges, and how it answers from them whether a
 * point lies inside and which type it belongs to. A geometry test writes a hoop as text from a few
 * numbers, reads it into an object and has the edges rebuilt before it asks about points. A
 * multi-position hoop puts the question to its three positions in a fixed order, which matters
 * where they overlap. Further tests write hoops back to text and try the factory that makes the
 * nested objects during a read, as well as the line collections.
 */
#include "designs/hgd/hoop.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "designs/hgd/hoop_text.h"
#include "designs/hgd/line.h"
#include "designs/hgd/vastrim.h"
#include "support/assertion_catcher.h"
#include "support/trace_capture.h"

namespace hoop_test {
namespace {

using HGD::CHoop;
using HGD::SEdge;
using hgdtest::closed;
using hgdtest::rectangle;
using hgdtest::SHoopValues;

// A hoop of the type loaded from the values; counted, so that it ends with
// the test.
MMU::CRcPtr<CHoop> loaded(std::uint16_t type, const SHoopValues& values) {
  MMU::CRcPtr<CHoop> hoop(new CHoop(type));
  // Reads the text and has the edges rebuilt. The assertion in load ends only load itself, so
  // after a failed read the test goes on with a hoop whose edges were not rebuilt.
  hgdtest::load(*hoop, hgdtest::hoopText(type, values));
  return hoop;
}

// 100 x 130 mm, its outline clockwise along its border.
const SHoopValues kMedium{{1000, 1300}, rectangle({0, 0}, {1000, 1300})};
// 100 x 100 mm with the upper right corner cut from (800, 1000) to
// (1000, 800).
const SHoopValues kCutCorner{{1000, 1000}, closed({{0, 0}, {0, 1000}, {800, 1000}, {1000, 800}, {1000, 0}})};

TEST(HoopEdges, AnOutlineAlongTheAxesGivesOneEdgePerLineFacingAwayFromTheCentre) {
  const auto hoop = loaded(5, kMedium);
  // An edge is its distance from the centre and its outward normal, both times 1000, in the order
  // of the lines. With the centre at (500, 650), the left line lies at x = -500 and gives 500000
  // with (-1000, 0); the upper one lies at y = 1300 - 650 = 650 and gives 650000 with (0, 1000).
  const std::vector<SEdge> expected{
      {500000, -1000, 0}, {650000, 0, 1000}, {500000, 1000, 0}, {650000, 0, -1000}};
  EXPECT_EQ(hoop->getEdges(), expected);
}

TEST(HoopEdges, AxisLinesFaceAwayFromTheCentreWhicheverWayTheyRun) {
  const SHoopValues reversed{{1000, 1300},
                             closed({{0, 0}, {1000, 0}, {1000, 1300}, {0, 1300}})};
  const auto hoop = loaded(5, reversed);
  // The same four edges as for the clockwise outline, now starting with the lower line. For lines
  // along an axis the side of the centre decides the normal, not the direction of the line.
  const std::vector<SEdge> expected{
      {650000, 0, -1000}, {500000, 1000, 0}, {650000, 0, 1000}, {500000, -1000, 0}};
  EXPECT_EQ(hoop->getEdges(), expected);
}

TEST(HoopEdges, ASlantedLineRunClockwiseFacesOutwardsWithItsNormalTruncated) {
  const auto hoop = loaded(5, kCutCorner);
  // Stops the test before the index below could reach past a shorter list.
  ASSERT_EQ(hoop->getEdges().size(), 5U);
  // From (300, 500) to (500, 300) in centre coordinates: the normal
  // (0.7071, 0.7071), 800 / sqrt(2) from the centre.
  EXPECT_EQ(hoop->getEdges()[2], (SEdge{565685, 707, 707}));
}

TEST(HoopEdges, TheVerticalOffsetMovesTheCentreLine) {
  // Half the height plus the offset puts the centre at y = 500 + 200 = 700, so the lines at 200
  // and 1200 are both 500 away from it.
  const SHoopValues raised{{1000, 1000}, rectangle({0, 200}, {1000, 1200}), 200};
  const auto hoop = loaded(5, raised);
  EXPECT_EQ(hoop->getVerticalOffset(), 200);
  const std::vector<SEdge> expected{
      {500000, -1000, 0}, {500000, 0, 1000}, {500000, 1000, 0}, {500000, 0, -1000}};
  EXPECT_EQ(hoop->getEdges(), expected);
  // Without the offset the same outline lies off centre.
  SHoopValues level = raised;
  // Now the centre is at y = 500: the upper line is 1200 - 500 = 700 away and the lower one 500 -
  // 200 = 300.
  level.verticalOffset = 0;
  const std::vector<SEdge> offCentre{
      {500000, -1000, 0}, {700000, 0, 1000}, {500000, 1000, 0}, {300000, 0, -1000}};
  EXPECT_EQ(loaded(5, level)->getEdges(), offCentre);
}

TEST(HoopEdges, AnOutlineLineOfLengthZeroIsLeftOutWithAnErrorNamingTheHoopType) {
  vyxtest::CTraceCapture trace;
  SHoopValues values = kMedium;
  // The extra line starts and ends in the corner where the left line meets the upper one, so the
  // outline stays closed. It has no direction and hence no normal to build an edge from.
  values.outline.insert(values.outline.begin() + 1, hgdtest::SSegment{{0, 1300}, {0, 1300}});
  const auto hoop = loaded(13, values);
  EXPECT_EQ(hoop->getEdges().size(), 4U);
  // The capture is created before the hoop is loaded, since the message is written while the edges
  // are built.
  EXPECT_EQ(trace.count("UEPExp/Error/Default> HoopData 13: an outline line of length 0 is left out"), 1U);
  EXPECT_TRUE(hoop->contains(500, 650));
}

struct SContainsCase {
  const char* what;
  std::int16_t x;
  std::int16_t y;
  bool inside;
};

// Asks both overloads, coordinates and CPoint, so that they cannot drift apart.
void expectContains(const CHoop& hoop, const std::vector<SContainsCase>& cases) {
  for (const SContainsCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(hoop.contains(c.x, c.y), c.inside) << c.x << "," << c.y;
    EXPECT_EQ(hoop.contains(HGD::CPoint(c.x, c.y)), c.inside) << c.x << "," << c.y;
  }
}

TEST(HoopContains, TheCentreAndTheBorderAreInsideAndOneUnitBeyondEachEdgeIsOutside) {
  // A point is inside when x * normal x + y * normal y, in centre coordinates, is at most the
  // distance of each edge. On the right border that is 500 * 1000 = 500000, equal and so inside;
  // one unit further it is 501000 and outside.
  expectContains(*loaded(5, kMedium), {{"centre", 500, 650, true},
                                       {"left border", 0, 650, true},
                                       {"beyond the left", -1, 650, false},
                                       {"right border", 1000, 650, true},
                                       {"beyond the right", 1001, 650, false},
                                       {"upper border", 500, 1300, true},
                                       {"beyond the top", 500, 1301, false},
                                       {"lower border", 500, 0, true},
                                       {"beyond the bottom", 500, -1, false},
                                       {"corner", 1000, 1300, true},
                                       {"beyond the corner", 1001, 1301, false}});
}

TEST(HoopContains, ASlantedLineCutsItsCorner) {
  // (900, 900) is (400, 400) from the centre: 400 * 707 * 2 = 565600, below 565685. For (901, 901)
  // the sum is 401 * 1414 = 567014, beyond it. The cut normal makes the test slightly generous,
  // which these two neighbouring points pin down.
  expectContains(*loaded(5, kCutCorner), {{"on the slanted line", 900, 900, true},
                                          {"beyond the slanted line", 901, 901, false},
                                          {"cut corner", 1000, 1000, false},
                                          {"opposite corner", 0, 0, true},
                                          {"centre", 500, 500, true}});
}

TEST(HoopContains, ASlantedLineRunTheWrongWayTurnsItsHalfPlaneInwards) {
  SHoopValues wrongWay = kCutCorner;
  // Only this line is reversed. A slanted line takes its normal from its direction, unlike a line
  // along an axis, so stored outlines have to run clockwise.
  wrongWay.outline[2] = hgdtest::SSegment{{1000, 800}, {800, 1000}};
  const auto hoop = loaded(5, wrongWay);
  // The normal flips but the distance stays positive, which mirrors the limit through the centre.
  // (50, 50) is (-450, -450) from it: 900 * 707 = 636300 is more than 565685, so it is outside,
  // while the cut corner gives -707000 and passes.
  EXPECT_EQ(hoop->getEdges()[2], (SEdge{565685, -707, -707}));
  expectContains(*hoop, {{"centre", 500, 500, true},
                         {"inside the hoop beyond the mirrored line", 0, 0, false},
                         {"inside the hoop beyond the mirrored line", 50, 50, false},
                         {"cut corner, outside the outline", 1000, 1000, true}});
}

TEST(HoopContains, AHoopWithoutOutlineLinesContainsNoPoint) {
  // A check that each edge is satisfied would hold for an empty list, so a hoop without edges
  // needs its own answer: no point is inside.
  const auto hoop = loaded(5, SHoopValues{{1000, 1300}, {}});
  EXPECT_TRUE(hoop->getEdges().empty());
  expectContains(*hoop, {{"centre", 500, 650, false}, {"origin", 0, 0, false}});
  EXPECT_EQ(hoop->getHoopTypeAt(500, 650), 1);
}

TEST(HoopContains, TheVerticalOffsetShiftsTheTestedPointWithTheOutline) {
  // y 1201 is 1201 - 700 = 501 above the centre and gives 501000, past the limit of 500000; y 199
  // is 501 below and fails in the same way.
  const auto hoop = loaded(5, SHoopValues{{1000, 1000}, rectangle({0, 200}, {1000, 1200}), 200});
  expectContains(*hoop, {{"centre of the outline", 500, 700, true},
                         {"upper border", 500, 1200, true},
                         {"beyond the top", 500, 1201, false},
                         {"lower border", 500, 200, true},
                         {"beyond the bottom", 500, 199, false}});
}

TEST(HoopContains, IntegerArithmeticHoldsAtTheSixteenBitExtremes) {
  // Size 0: centre coordinates are the points themselves.
  const auto square = loaded(5, SHoopValues{{0, 0}, rectangle({-32768, -32768}, {32767, 32767})});
  // The distance 32768 of the left and lower lines does not fit a signed 16-bit value, and the
  // factor 1000 takes it to 32768000, so both the negation and the product need a wider type.
  const std::vector<SEdge> squareEdges{{32768000, -1000, 0},
                                       {32767000, 0, 1000},
                                       {32767000, 1000, 0},
                                       {32768000, 0, -1000}};
  EXPECT_EQ(square->getEdges(), squareEdges);
  expectContains(*square, {{"lowest corner", -32768, -32768, true},
                           {"highest corner", 32767, 32767, true},
                           {"mixed corner", -32768, 32767, true},
                           {"origin", 0, 0, true}});
  // The largest size: a point far to the left comes round to the right,
  // beyond the right edge, in 16-bit centre coordinates.
  const auto largest = loaded(5, SHoopValues{{32767, 32767}, rectangle({0, 0}, {32767, 32767})});
  // The centre is 32767 / 2 = 16383. For x = -32768 the difference is -49151, which becomes 16385
  // in 16 bits; 16385000 is beyond the right edge at 16384000. x = -1 gives -16384 and misses the
  // left edge at 16383000 without wrapping.
  expectContains(*largest, {{"centre", 16383, 16383, true},
                            {"far corner", 32767, 32767, true},
                            {"wraps beyond the right", -32768, 100, false},
                            {"beyond the left", -1, 100, false}});
}

TEST(HoopTypeAt, AHoopAnswersItsTypeInsideAndOneOutside) {
  const auto hoop = loaded(113, kMedium);
  EXPECT_EQ(hoop->getHoopTypeAt(500, 650), 113);
  EXPECT_EQ(hoop->getHoopTypeAt(HGD::CPoint(500, 650)), 113);
  EXPECT_EQ(hoop->getHoopTypeAt(1001, 650), 1);
  EXPECT_EQ(hoop->getHoopTypeAt(HGD::CPoint(1001, 650)), 1);
}

TEST(HoopTypeAt, AHoopOfAnInvalidTypeAnswersOneInside) {
  // contains looks only at the edges, while getHoopTypeAt also requires a valid type. The answer 1
  // therefore does not prove that a point is outside.
  for (const std::uint16_t type : {3, 8, 101, 112, 302}) {
    const auto hoop = loaded(type, kMedium);
    EXPECT_TRUE(hoop->contains(500, 650)) << type;
    EXPECT_EQ(hoop->getHoopTypeAt(500, 650), 1) << type;
  }
}

TEST(HoopTypes, ExactlyThirtyTwoTypesAreValid) {
  std::vector<std::int32_t> valid;
  // The range starts below zero and runs past 300 to show that there is no fourth family. Types 1
  // and 2 exist only without a hundred; the other ten occur in the three families: 2 + 3 * 10 =
  // 32.
  for (std::int32_t type = -5; type < 400; ++type) {
    if (CHoop::isValidType(type)) valid.push_back(type);
  }
  const std::vector<std::int32_t> expected{1,   2,   4,   5,   6,   7,   9,   10,  11,  13,  14,
                                           15,  104, 105, 106, 107, 109, 110, 111, 113, 114, 115,
                                           204, 205, 206, 207, 209, 210, 211, 213, 214, 215};
  EXPECT_EQ(valid, expected);
}

// A multi-position hoop whose positions overlap: lower 0 to 1500, middle
// 1250 to 2750, upper 2500 to 4000 in y, each 1500 wide.
std::string overlappingVastrim(std::uint16_t type) {
  const auto position = [](std::int32_t offset) {
    return SHoopValues{{1500, 1500}, rectangle({0, offset}, {1500, offset + 1500}), offset};
  };
  return hgdtest::vastrimText(type, SHoopValues{{1500, 4000}, rectangle({0, 0}, {1500, 4000})},
                              position(0), position(1250), position(2500));
}

TEST(VastrimTypeAt, ThePositionsAreTestedLowerMiddleUpperAndOutsideGivesOne) {
  for (const std::uint16_t family : {0, 100, 200}) {
    SCOPED_TRACE(family);
    MMU::CRcPtr<HGD::CVastrim> vastrim(new HGD::CVastrim(static_cast<std::uint16_t>(6 + family)));
    hgdtest::load(*vastrim, overlappingVastrim(static_cast<std::uint16_t>(6 + family)));
    struct SCase {
      std::int16_t x;
      std::int16_t y;
      std::int32_t type;
    };
    // 1400 lies in the lower and the middle position and gives the lower type; 2600 lies in the
    // middle and the upper one and gives the middle type. 4001 is one unit above the upper
    // position, and x -10 is left of all three.
    const std::array cases{SCase{750, 1400, 7 + family}, SCase{750, 100, 7 + family},
                           SCase{750, 2000, 9 + family}, SCase{750, 2600, 9 + family},
                           SCase{750, 3900, 11 + family}, SCase{750, 4001, 1},
                           SCase{-10, 100, 1}};
    for (const SCase& c : cases) {
      EXPECT_EQ(vastrim->getHoopTypeAt(c.x, c.y), c.type) << c.x << "," << c.y;
      EXPECT_EQ(vastrim->getHoopTypeAt(HGD::CPoint(c.x, c.y)), c.type) << c.x << "," << c.y;
      // Ties the two answers together: the whole hoop contains a point exactly when one of its
      // positions gives it a type other than 1.
      EXPECT_EQ(vastrim->contains(c.x, c.y), c.type != 1) << c.x << "," << c.y;
      EXPECT_EQ(vastrim->contains(HGD::CPoint(c.x, c.y)), c.type != 1) << c.x << "," << c.y;
    }
  }
}

TEST(VastrimEdges, ThePositionsGetEdgesAndTheWholeHoopKeepsNone) {
  MMU::CRcPtr<HGD::CVastrim> vastrim(new HGD::CVastrim(106));
  hgdtest::load(*vastrim, overlappingVastrim(106));
  // The whole hoop's outline spans 0 to 4000 and would cover the positions; with no edges of its
  // own, its answers can come only from them.
  EXPECT_TRUE(vastrim->getEdges().empty());
  EXPECT_EQ(vastrim->getOutline().getLines().size(), 4U) << "its own outline is read, not used";
  // The stored positions carry no ID of their own, so these types come from the whole hoop's: 106
  // plus 1, 3 and 5.
  EXPECT_EQ(vastrim->getLowerHoop()->getObjectId(), 107);
  EXPECT_EQ(vastrim->getMiddleHoop()->getObjectId(), 109);
  EXPECT_EQ(vastrim->getUpperHoop()->getObjectId(), 111);
  for (const auto* position : {&vastrim->getLowerHoop(), &vastrim->getMiddleHoop(), &vastrim->getUpperHoop()}) {
    EXPECT_EQ((*position)->getEdges().size(), 4U) << (*position)->getObjectId();
  }
  EXPECT_EQ(vastrim->getMiddleHoop()->getVerticalOffset(), 1250);
}

TEST(HoopStoredForm, AttributesComeInTheirOrderAndReadBack) {
  const auto hoop = loaded(4, kCutCorner);
  const std::string text = vyxtest::writeInForm(vyxtest::EStreamForm::eXmlenv, *hoop);
  std::size_t at = 0;
  for (const char* name : {"<HoopData ID=\"4\">", "<Size v=\"CPoint\">", "<VerticalOffset>",
                           "<StartPoint v=\"CPoint\">", "<BobbinChange v=\"CPoint\">",
                           "<HoopCentre v=\"CPoint\">", "<Outline v=\"CLineCollection\">",
                           "<Element v=\"CLine\">", "<GridVertical v=\"CLineCollection\">",
                           "<GridHorizontal v=\"CLineCollection\">", "<CrossHair v=\"CLineCollection\">"}) {
    // Each search starts at the previous match, so a name that is present but too early is not
    // found and the order is checked along with the presence. This also picks the hoop's own
    // StartPoint, which comes before those of the outline's lines.
    const std::size_t found = text.find(name, at);
    ASSERT_NE(found, std::string::npos) << name << " after " << at << " in\n" << text;
    at = found;
  }
  // Starts as type 0, so the id 4 below can only have come from the text.
  MMU::CRcPtr<CHoop> again(new CHoop(0));
  hgdtest::load(*again, text);
  EXPECT_EQ(again->getObjectId(), 4);
  EXPECT_EQ(again->getEdges(), hoop->getEdges());
  // The size is the one of kCutCorner, and the three points after it are its middle, 1000 / 2 =
  // 500, where the test text puts them.
  EXPECT_EQ(again->getSize(), HGD::CPoint(1000, 1000));
  EXPECT_EQ(again->getStartPoint(), HGD::CPoint(500, 500));
  EXPECT_EQ(again->getBobbinChange(), HGD::CPoint(500, 500));
  EXPECT_EQ(again->getHoopCentre(), HGD::CPoint(500, 500));
  EXPECT_EQ(again->getCrossHair().getColor(), 0xFF0000U);
}

TEST(VastrimStoredForm, ThePositionsFollowTheHoopsOwnAttributesMiddleUpperLower) {
  MMU::CRcPtr<HGD::CVastrim> vastrim(new HGD::CVastrim(6));
  hgdtest::load(*vastrim, overlappingVastrim(6));
  const std::string text = vyxtest::writeInForm(vyxtest::EStreamForm::eXmlenv, *vastrim);
  // Finds the whole hoop's own CrossHair, the first in the text; the positions have one each
  // further on.
  const std::size_t crossHair = text.find("<CrossHair");
  const std::size_t middle = text.find("<MiddleHoop v=\"HoopData\">");
  const std::size_t upper = text.find("<UpperHoop v=\"HoopData\">");
  const std::size_t lower = text.find("<LowerHoop v=\"HoopData\">");
  // npos is the largest value, so a missing LowerHoop would satisfy the last comparison below. The
  // other names need no check: if one is missing, a comparison fails by itself.
  ASSERT_NE(lower, std::string::npos) << text;
  EXPECT_LT(crossHair, middle);
  EXPECT_LT(middle, upper);
  EXPECT_LT(upper, lower);
  EXPECT_NE(text.find("<VastrimData ID=\"6\">"), std::string::npos);
}

TEST(HoopFactory, MakesLinesPointsAndCollectionsAndNothingElse) {
  MMU::CRcPtr<CHoop> hoop(new CHoop(5));
  vyxtest::CTraceCapture trace;
  for (const char* name : {"CLine", "CPoint", "CLineCollection"}) {
    // create hands over a plain pointer that the caller owns, so it is wrapped at once.
    std::unique_ptr<SERI::IComplexType> made(hoop->create(name));
    ASSERT_NE(made, nullptr) << name;
    EXPECT_STREQ(made->getClassName(), name);
  }
  // A hoop does not nest hoops, so its own class name is refused with null and one error that
  // names its type.
  EXPECT_EQ(hoop->create("HoopData"), nullptr);
  EXPECT_EQ(trace.count("UEPExp/Error/Default> HoopData 5: no object of the class HoopData in a hoop"), 1U);
}

TEST(HoopFactory, AnOutlineLineOfAnUnknownClassFailsTheRead) {
  SHoopValues values = kMedium;
  values.lineClass = "CArc";
  CHoop hoop(5);
  // Reads without hgdtest::load, which asserts that the read succeeds.
  EXPECT_NE(vyxtest::readInForm(vyxtest::EStreamForm::eXmlenv, hgdtest::hoopText(5, values), hoop),
            SERI::eStateOk);
}

TEST(LineCollection, ColourBytesAreRedGreenBlueFromTheThirdByteDown) {
  struct SCase {
    std::uint32_t color;
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
  };
  // 0x00123456 splits into 0x12, 0x34 and 0x56. In 0xFFABCDEF the top byte shows up in none of the
  // three colours, yet getColor returns it unchanged.
  constexpr std::array kCases{SCase{0x00123456, 0x12, 0x34, 0x56}, SCase{0xFFABCDEF, 0xAB, 0xCD, 0xEF},
                              SCase{0x000000FF, 0, 0, 0xFF}, SCase{0x00FF0000, 0xFF, 0, 0}};
  MMU::CRcPtr<CHoop> hoop(new CHoop(5));
  for (const SCase& c : kCases) {
    // The hoop serves as the factory for the collection's lines and is declared outside the loop,
    // so it outlives each collection.
    HGD::CLineCollection lines(hoop.get());
    // linesText gives a bare element, so the root that hoopText would add is put around it here.
    const std::string text = "<root>\n" + hgdtest::linesText("CLineCollection", c.color, {}) + "</root>\n";
    ASSERT_EQ(vyxtest::readInForm(vyxtest::EStreamForm::eXmlenv, text, lines), SERI::eStateOk) << text;
    EXPECT_EQ(lines.getColor(), c.color);
    EXPECT_EQ(lines.getRed(), c.red) << std::hex << c.color;
    EXPECT_EQ(lines.getGreen(), c.green) << std::hex << c.color;
    EXPECT_EQ(lines.getBlue(), c.blue) << std::hex << c.color;
  }
}

TEST(LineCollection, ACollectionWithoutAFactoryIsAnAssertionFailure) {
  // The constructor itself has to fail; nothing is read or asked afterwards.
  EXPECT_EQ(vyxtest::assertionSourceOf([] { HGD::CLineCollection lines(nullptr); }),
            "hgd/defaultconfig/clinecollection");
}

TEST(LineCollection, ReadingAgainReplacesTheLines) {
  MMU::CRcPtr<CHoop> hoop(new CHoop(5));
  hgdtest::load(*hoop, hgdtest::hoopText(5, kMedium));
  hgdtest::load(*hoop, hgdtest::hoopText(5, kCutCorner));
  // The first outline has 4 lines and the second 5. A read that added to the old lines would leave
  // 9, and the edges would then hold both outlines.
  EXPECT_EQ(hoop->getOutline().getLines().size(), 5U);
  EXPECT_EQ(hoop->getEdges().size(), 5U);
}

}  // namespace
}  // namespace hoop_test
