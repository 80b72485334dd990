/*
 * Checks what the preview of a single pattern computes from its stitch data: marker positions,
 * extents, end point, repetitions and selection, without drawing anything. Stitches are given as
 * steps in micrometres and add up along the pattern, so most expected numbers are running sums. A
 * test usually builds a preview through make(), changes it with new stitches or a published
 * parameter, and reads the result back through getters that fill output arguments. Previews are
 * created and released in UI jobs. The last test instead sends a whole combination and uses the
 * previews that it creates, because selection depends on the combination.
 */
#include "ui/sewing/uicsew/stitch_snapshot_pattern.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "combination_preview_fixture.h"

namespace stitch_snapshot_pattern_test {
namespace {

using sewsnaptest::combinationOf;
using sewsnaptest::line;
using sewsnaptest::SPattern;
using sewsnaptest::SSegment;
using sewsnaptest::SStitch;
using UICSew::CUICSewStitchSnapshotPattern;

// The four results of getExtent() in one value, so that a test can compare them with a single
// check.
struct SBox {
  std::int32_t minX = 0;
  std::int32_t maxX = 0;
  std::int32_t minY = 0;
  std::int32_t maxY = 0;
  bool operator==(const SBox&) const = default;
};

// Adds previews of single patterns to the base fixture. The test holds one reference to each of
// them, kept in made_ until TearDown().
class StitchSnapshotPattern : public sewsnaptest::StitchSnapshotTest {
 protected:
  void TearDown() override {
    // The previews were built on combination_, so they are released before the base ends. The call
    // names CUIFValueModel to drop the reference through the same base that make() took it from.
    onUi([this] {
      for (CUICSewStitchSnapshotPattern* p : made_) p->UIF::CUIFValueModel::release();
    });
    made_.clear();
    StitchSnapshotTest::TearDown();
  }

  // A preview of the first pattern of the table, owned by the test.
  CUICSewStitchSnapshotPattern* make(const SPattern& p) {
    CUICSewStitchSnapshotPattern* made = nullptr;
    onUi([&] {
      MSBI::TSewCombinationPtr data = combinationOf({p});
      MSBI::TSewPatternPtr first;
      // getFirstPattern() gives just a position; nextPattern() fills in the pattern itself.
      MSBI::CSewCombinationStitches::TIterator it = data->getFirstPattern();
      data->nextPattern(it, first);
      made = new CUICSewStitchSnapshotPattern(combination_, first);
      made->UIF::CUIFValueModel::addRef();
    });
    made_.push_back(made);
    return made;
  }
  // Gives the stitch data alone, as make() obtains it but without a preview. Tests pass it to
  // setPatternStitches() to play a later update from the sewer.
  static MSBI::TSewPatternPtr first(const SPattern& p) {
    MSBI::TSewCombinationPtr data = combinationOf({p});
    MSBI::TSewPatternPtr pattern;
    MSBI::CSewCombinationStitches::TIterator it = data->getFirstPattern();
    data->nextPattern(it, pattern);
    return pattern;
  }
  static SBox extent(CUICSewStitchSnapshotPattern* p, bool balance, bool single) {
    SBox box;
    p->getExtent(box.minX, box.maxX, box.minY, box.maxY, balance, single);
    return box;
  }
  static std::vector<std::int32_t> ys(CUICSewStitchSnapshotPattern* p, bool balance) {
    CUICSewStitchSnapshotPattern::TMarkers markers;
    p->getMarkers(balance, true, markers);
    std::vector<std::int32_t> out;
    for (const auto& m : markers) out.push_back(m.y);
    return out;
  }

  std::vector<CUICSewStitchSnapshotPattern*> made_;
};

// Two stitches of 1000 make a repetition 2000 long. The data asks for five, which gives 10000, but
// sideways motion cuts the preview to one repetition and 2000, and it also refuses the rotation.
TEST_F(StitchSnapshotPattern, ASidewaysMotionPatternShowsOneRepetitionAndRefusesTheTurn) {
  struct Case {
    bool sideways;
    std::int32_t repetitions;
    std::int32_t allRepeatsLength;
    bool turnAllowed;
  };
  constexpr std::array<Case, 2> kCases{{{true, 1, 2000, false}, {false, 5, 10000, true}}};
  for (const Case& c : kCases) {
    SPattern p{0, 5, {line(0, 2, 0, 1000)}};
    p.sideways = c.sideways;
    CUICSewStitchSnapshotPattern* pattern = make(p);
    EXPECT_EQ(pattern->hasSidewayMotion(), c.sideways);
    EXPECT_EQ(pattern->getRepetitions(), c.repetitions) << c.sideways;
    EXPECT_EQ(extent(pattern, false, false).maxY, c.allRepeatsLength) << c.sideways;
    EXPECT_EQ(pattern->isRotationAllowed(), c.turnAllowed) << c.sideways;
  }
}

// A count of 0 in the data means that none is given. The extent over all repeats grows with the
// substituted count, 50 * 1000 or 10 * 1000, while a single repeat stays at 1000.
TEST_F(StitchSnapshotPattern, NoRepetitionCountShowsFiftyWithTheScreenLayoutAndTenWithout) {
  struct Case {
    bool screenLayout;
    std::int32_t repetitions;
  };
  constexpr std::array<Case, 2> kCases{{{true, 50}, {false, 10}}};
  for (const Case& c : kCases) {
    // The flag is set outside the preview, so each case sets it before making a preview of its
    // own.
    UICSew::setScreenLayoutFlag(c.screenLayout);
    CUICSewStitchSnapshotPattern* pattern = make(SPattern{0, 0, {line(0, 1, 0, 1000)}});
    EXPECT_EQ(pattern->getRepetitions(), c.repetitions);
    EXPECT_EQ(extent(pattern, false, false).maxY, c.repetitions * 1000);
    EXPECT_EQ(extent(pattern, false, true).maxY, 1000) << "single repeat";
  }
}

TEST_F(StitchSnapshotPattern, ASnapshotWithOneSegmentReplacesThatSegmentInPlaceAndKeepsTheOthers) {
  CUICSewStitchSnapshotPattern* pattern =
      make(SPattern{0, 1, {line(0, 1, 0, 1000), line(1, 1, 0, 2000), line(2, 1, 0, 3000)}});
  // This is a copy and still holds the old segment pointers after the update, so the comparisons
  // below can tell a kept segment from a replaced one.
  const auto before = pattern->getSegments();
  ASSERT_EQ(ys(pattern, false), (std::vector<std::int32_t>{1000, 3000, 6000}));

  // The update carries one segment with number 2. It replaces the third segment, whose step
  // shrinks from 3000 to 500, so the last stitch moves from 6000 to 3000 + 500.
  onUi([&] { pattern->setPatternStitches(first(SPattern{0, 1, {line(2, 1, 0, 500)}})); });

  const auto& after = pattern->getSegments();
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0].get(), before[0].get());
  EXPECT_EQ(after[1].get(), before[1].get());
  EXPECT_NE(after[2].get(), before[2].get());
  EXPECT_EQ(after[2]->getSegmentNumber(), 2);
  EXPECT_EQ(ys(pattern, false), (std::vector<std::int32_t>{1000, 3000, 3500}));
}

// The stitches end at 1000. With the screen layout, types 31 and 32 add 9000 to that, giving
// 10000, and spread 4500 to each side of the middle. Without the layout, or for type 4, the bare
// stitches count. The box starts at y 1000, the first stitch, and not at the origin.
TEST_F(StitchSnapshotPattern, ASpecialPatternTakesNineMillimetresWithTheScreenLayout) {
  struct Case {
    std::int32_t type;
    bool screenLayout;
    std::int32_t endY;
    SBox box;
  };
  constexpr std::array<Case, 4> kCases{{
      {32, true, 10000, {-4500, 4500, 1000, 10000}},
      {31, true, 10000, {-4500, 4500, 1000, 10000}},
      {32, false, 1000, {0, 0, 1000, 1000}},
      {4, true, 1000, {0, 0, 1000, 1000}},
  }};
  for (const Case& c : kCases) {
    UICSew::setScreenLayoutFlag(c.screenLayout);
    SPattern p{0, 1, {line(0, 1, 0, 1000)}};
    p.type = c.type;
    CUICSewStitchSnapshotPattern* pattern = make(p);
    std::int32_t x = 0, y = 0;
    pattern->getEndPoint(x, y);
    EXPECT_EQ(y, c.endY) << c.type << " " << c.screenLayout;
    EXPECT_EQ(x, 0);
    EXPECT_EQ(extent(pattern, false, true), c.box) << c.type << " " << c.screenLayout;
  }
}

TEST_F(StitchSnapshotPattern, TheSegmentPositionIsTheOccurrenceOfTheCurrentRepetitionOrNothing) {
  // Segment 0 sewn twice: (0,1000) (0,2000) | (0,3000) (0,4000).
  CUICSewStitchSnapshotPattern* pattern = make(SPattern{0, 1, {line(0, 2, 0, 1000, 2)}});
  // The stitch is found at repetition * 2 + occurrence: repetition 1, occurrence 0 is the third
  // one, at 3000. Occurrence -1 gives the first stitch. Repetition 7 is held at 1, so occurrence 1
  // gives 4000. Occurrence 2 in repetition 0 does not run on into the next repetition but gives
  // (0, 0).
  struct Case {
    std::int32_t repetition;
    std::int32_t occurrence;
    std::int32_t y;
  };
  constexpr std::array<Case, 6> kCases{{
      {0, -1, 1000},
      {0, 1, 2000},
      {1, 0, 3000},
      {7, 1, 4000},  // held at the last repetition
      {0, 2, 0},     // past the segment's stitches
      {1, 5, 0},
  }};
  for (const Case& c : kCases) {
    owner_->publish(PARI::SEW_SEGMENT_CURRENT_REPETITION, c.repetition);
    // Starting at -1 shows that the call writes zeros when it finds no stitch, instead of leaving
    // the arguments alone.
    std::int32_t x = -1, y = -1;
    onUi([&] { pattern->getSegmentPosition(0, 0, c.occurrence, x, y); });
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, c.y) << c.repetition << "/" << c.occurrence;
  }
  std::int32_t x = -1, y = -1;
  pattern->getSegmentPosition(0, 4, 0, x, y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, 0)) << "no such segment";
}

// The sewing controller numbers the segments of a vertically mirrored
// pattern backwards; markers and the segment request use the list position,
// the last repetition the segment number.
TEST_F(StitchSnapshotPattern, MarkersCountListPositionsWhileTheLastRepetitionGoesByNumber) {
  // The list starts with segment number 1, sewn three times, followed by number 0, sewn once: 3 +
  // 1 markers. Repetitions count from 0, so the last one of number 1 is 2. A number that the
  // pattern does not have gives 0.
  CUICSewStitchSnapshotPattern* pattern = make(SPattern{0, 1, {line(1, 1, 0, 1000, 3), line(0, 1, 0, 500)}});
  CUICSewStitchSnapshotPattern::TMarkers markers;
  pattern->getMarkers(false, true, markers);
  ASSERT_EQ(markers.size(), 4u);
  EXPECT_EQ(markers[0].segment, 0) << "segment number 1 is at list position 0";
  EXPECT_EQ(markers[2].repetition, 2);
  EXPECT_EQ(markers[3].segment, 1);
  EXPECT_EQ(pattern->getMaxRepetition(1), 2);
  EXPECT_EQ(pattern->getMaxRepetition(0), 0);
  EXPECT_EQ(pattern->getMaxRepetition(5), 0);

  // Value 1 is the second list position, which holds segment number 0. The request must carry the
  // position, 1, and not that number.
  onUi([&] { pattern->setValue(1.0f); });
  EXPECT_EQ(owner_->takeRequests(), (std::vector<std::string>{"70=1"}));
}

// The segment's first and third stitches are flagged as skips and it is sewn twice. The first flag
// is cleared in both repetitions, not just at the start of the pattern, while the third stays set.
TEST_F(StitchSnapshotPattern, TheFirstStitchOfEveryRepetitionIsNeverASkip) {
  SSegment segment{0, 2, {{0, 100, true}, {0, 100, false}, {0, 100, true}}};
  CUICSewStitchSnapshotPattern* pattern = make(SPattern{0, 1, {segment}});
  CUICSewStitchSnapshotPattern::TMarkers markers;
  pattern->getMarkers(false, true, markers);
  std::vector<bool> skips;
  for (const auto& m : markers) skips.push_back(m.skip);
  EXPECT_EQ(skips, (std::vector<bool>{false, false, true, false, false, true}));
}

TEST_F(StitchSnapshotPattern, TheBalanceReferencePlacesStitchesAsBeforeTheBalanceChanged) {
  CUICSewStitchSnapshotPattern* pattern =
      make(SPattern{0, 1, {SSegment{0, 1, {{1000, 1000}, {1000, 1000}}}}});
  // The sewer raised the balance: every stitch moves 100 further in x and
  // 50 in y.
  onUi([&] {
    // The last two numbers of a stitch are the balance part of its step. Plain markers end at 2 *
    // 1100 = 2200 and 2 * 1050 = 2100; the balance reference ends at 2 * (1100 - 100) = 2000 and 2
    // * (1050 - 50) = 2000, where the stitches were before.
    pattern->setPatternStitches(first(SPattern{0, 1, {SSegment{0, 1, {{1100, 1050, false, true, 100, 50},
                                                                      {1100, 1050, false, true, 100, 50}}}}}));
  });
  CUICSewStitchSnapshotPattern::TMarkers plain, balanced;
  pattern->getMarkers(false, true, plain);
  pattern->getMarkers(true, true, balanced);
  ASSERT_EQ(balanced.size(), 2u);
  EXPECT_EQ(plain.back().x, 2200);
  EXPECT_EQ(plain.back().y, 2100);
  EXPECT_EQ(balanced.back().x, 2000);
  EXPECT_EQ(balanced.back().y, 2000);

  // Kept again, the reference is the current stitches.
  pattern->keepRecentSegments(true);
  // With the current stitches kept as the reference there is no balance change left to take out,
  // so the marker ends at 2200 like the plain one.
  pattern->getMarkers(true, true, balanced);
  EXPECT_EQ(balanced.back().x, 2200);
}

TEST_F(StitchSnapshotPattern, TheSegmentModelListsSegmentsAndIsSelectedWithItsPattern) {
  send(combinationOf({SPattern{0, 1, {line(0, 1, 0, 100)}}, SPattern{1, 1, {line(0, 1, 0, 100), line(1, 1, 0, 100)}}}),
       true);
  CUICSewStitchSnapshotPattern* second = combination_->getPatternSnapshot(1);
  ASSERT_NE(second, nullptr);
  // The values are segment indices from 0, so two segments give a maximum of 1.
  EXPECT_EQ(second->getMax(), 1.0f);
  EXPECT_EQ(second->getDisplayValue(), 2.0f);
  EXPECT_FALSE(second->isSelected());
  onUi([&] { combination_->setValue(1.0f); });
  EXPECT_TRUE(second->isSelected());
  EXPECT_FALSE(combination_->getPatternSnapshot(0)->isSelected());
  // A position of -1 selects all patterns. The combination then reports index 0, so the selected
  // index alone does not tell whether a pattern counts as selected.
  onUi([&] { combination_->getPatternPositionModel()->setValue(-1.0f); });
  EXPECT_EQ(combination_->getSelected(), 0);
  EXPECT_TRUE(second->isSelected()) << "all selected";

  UIF::CUIFPresentationModel* segment = second->getModelForValue(1.0f);
  // The reference keeps the model alive while the test looks at it, until the release() at the
  // end. The bitmap provider must exist although it has no bitmap to give.
  segment->addRef();
  auto* presentation = dynamic_cast<CUICSewStitchSnapshotPattern::CSegmentPresentationModel*>(segment);
  ASSERT_NE(presentation, nullptr);
  EXPECT_EQ(presentation->getSegmentIndex(), 1);
  EXPECT_NE(presentation->getBitmapProvider(), nullptr);
  EXPECT_EQ(presentation->getBitmapProvider()->getBitmap(), nullptr);
  segment->release();
}

}  // namespace
}  // namespace stitch_snapshot_pattern_test
