/*
 * Asks a processor for still pictures of a combination's stitches and compares them with worked
 * values. Each test builds a small combination, sets properties on it before loading, and calls
 * take(), which fills the fixture's stitches and inRange and turns the filled object into plain
 * structs through shown(). Those structs are copies, so a test can hold one picture while it loads
 * and takes another. The properties have to be set before load(), because the snapshot is taken
 * from the processed combination. The last tests look at the side effects: silent observers, and
 * the refusal when nothing has been processed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "stitchprogram/processor/rez/processor_test_support.h"
#include "support/trace_capture.h"

namespace processor_snapshot_test {
namespace {

using reztest::boolParameter;
using reztest::CProcessorFixture;
using reztest::floatParameter;
using reztest::longParameter;
using reztest::newRealCombination;
using Calls = std::vector<std::string>;

// One stitch in whole micrometres. shown() fills it by position in a braced list, so changing the
// order of the integer fields would swap values without a compile error.
struct SStitch {
  std::int32_t dx;
  std::int32_t dy;
  std::int32_t balanceX;
  std::int32_t balanceY;
  // Taken from the stitch's skip flag: the machine travels by dx and dy here without sewing.
  bool move;
  // Taken from inRangeX of the single stitch, whereas the fixture's inRange is the answer for the
  // whole snapshot.
  bool inRange;
  // Compares all six fields, which lets whole stitch lists be compared with one EXPECT_EQ.
  bool operator==(const SStitch&) const = default;
};

// GoogleTest prints through this operator when a comparison fails. Without it the stitches would
// show up as raw bytes. The two flags are printed only when set, as in "(1000, 1000, 0, 0, in)".
std::ostream& operator<<(std::ostream& out, const SStitch& stitch) {
  return out << "(" << stitch.dx << ", " << stitch.dy << ", " << stitch.balanceX << ", "
             << stitch.balanceY << (stitch.move ? ", move" : "") << (stitch.inRange ? ", in" : "")
             << ")";
}

// One shown segment: its number, its name and its stitches.
struct SShownSegment {
  std::int32_t number;
  std::string name;
  std::vector<SStitch> stitches;
};

// One shown pattern with the segments under it, in the order the snapshot hands them out. That
// order matters for mirrored patterns, whose numbers run backwards.
struct SShownPattern {
  std::int32_t number;
  std::string name;
  std::vector<SShownSegment> segments;
};

// Walks patterns, segments and stitches with the snapshot's own cursors. Each next call moves its
// cursor and hands out one item until nothing is left, so an empty level simply gives an empty
// vector.
std::vector<SShownPattern> shown(const MSBI::CSewCombinationStitches& stitches) {
  std::vector<SShownPattern> patterns;
  auto patternAt = stitches.getFirstPattern();
  MSBI::TSewPatternPtr pattern;
  while (stitches.nextPattern(patternAt, pattern)) {
    // The reference stays valid while the segments are added, because patterns itself grows only
    // at the start of the next round. The same holds for shownSegment below.
    SShownPattern& shownPattern =
        patterns.emplace_back(SShownPattern{pattern->getPatternNumber(), pattern->getName(), {}});
    auto segmentAt = pattern->getFirstSegment();
    MSBI::TSewSegmentPtr segment;
    while (pattern->nextSegment(segmentAt, segment)) {
      SShownSegment& shownSegment = shownPattern.segments.emplace_back(
          SShownSegment{segment->getSegmentNumber(), segment->getName(), {}});
      auto stitchAt = segment->getFirstStitch();
      while (const MSBI::CSewStitch* stitch = segment->nextStitch(stitchAt)) {
        shownSegment.stitches.push_back({stitch->relativeX, stitch->relativeY, stitch->balanceX,
                                         stitch->balanceY, stitch->skip, stitch->inRangeX});
      }
    }
  }
  return patterns;
}

// Leaves only the numbers in shown order, so that a test can check numbering and order without
// spelling out the stitches.
std::vector<std::int32_t> segmentNumbers(const SShownPattern& pattern) {
  std::vector<std::int32_t> numbers;
  for (const SShownSegment& segment : pattern.segments) numbers.push_back(segment.number);
  return numbers;
}

// The X ranges in which the needle may stitch.
PARI::TParameterConstPtr ranges(std::vector<double> bounds) {
  // The bounds are read as low and high, so {-3.0, 3.0} is one range. An empty vector still gives
  // a parameter, which is a different case from a null pointer.
  return PARI::TParameterConstPtr(
      PARI::TParameterPtr(new PARI::CParameter(1, new PARI::CVariant(bounds))));
}

// Three stitches in one pattern, then a pattern of two segments.
REZ::TElementPtr twoPatterns() {
  return newRealCombination({{{{0.0F, 0.0F}, {1.0F, 1.0F}, {-0.5F, 2.5F}}},
                             {{{0.0F, 0.0F}, {2.0F, 1.0F}}, {{0.0F, 0.0F}, {1.0F, 1.5F}}}});
}

// A pattern of three segments.
REZ::TElementPtr threeSegments() {
  return newRealCombination({{{{0.0F, 0.0F}, {1.0F, 1.0F}},
                              {{0.0F, 0.0F}, {-1.0F, 1.0F}},
                              {{0.0F, 0.0F}, {0.5F, 1.0F}}}});
}

// Keeps the snapshot and the range answer as members, so that a test can still question them after
// take() has returned its copy.
class ProcessorSnapshot : public CProcessorFixture {
 protected:
  // The snapshot of the asked part, with the stitches in range of -3 .. 3
  // unless other ranges are given.
  std::vector<SShownPattern> take(std::int32_t pattern, std::int32_t segment = -1,
                                  const PARI::TParameterConstPtr& range = ranges({-3.0, 3.0})) {
    // Set to true before each call, so that a false seen afterwards must come from this snapshot
    // and not from an earlier one.
    inRange = true;
    // An EXPECT and not an ASSERT, because GoogleTest's ASSERT macros return without a value and
    // cannot stand in a function that returns one.
    EXPECT_TRUE(processor.getVisualStitchSnapshot(pattern, segment, stitches, range, inRange));
    return shown(stitches);
  }

  MSBI::CSewCombinationStitches stitches;
  bool inRange = true;
};

// The pattern number -1 asks for the whole combination. The names "C" and "P1" are the titles
// given by newRealCombination.
TEST_F(ProcessorSnapshot, TheWholeCombinationShowsEveryPatternAndSegment) {
  ASSERT_TRUE(load(twoPatterns()));
  const std::vector<SShownPattern> patterns = take(-1);
  EXPECT_EQ(stitches.getName(), "C");
  EXPECT_TRUE(stitches.isWholeCombination());
  ASSERT_EQ(patterns.size(), 2u);
  EXPECT_EQ(patterns[0].number, 0);
  EXPECT_EQ(patterns[1].number, 1);
  EXPECT_EQ(patterns[1].name, "P1");
  EXPECT_EQ(segmentNumbers(patterns[1]), (std::vector<std::int32_t>{0, 1}));
  ASSERT_EQ(patterns[0].segments.size(), 1u);
  // Three steps give four stitches, as the pattern's closing adds one. The dx values add up to
  // -500 + 1000 - 1000 + 500 = 0, so the needle ends where it began. The first and last entries
  // are moves.
  EXPECT_EQ(patterns[0].segments[0].stitches,
            (std::vector<SStitch>{{-500, 0, 0, 0, true, true},
                                  {1000, 1000, 0, 0, false, true},
                                  {-1000, 2500, 0, 0, false, true},
                                  {500, 0, 0, 0, true, true}}));
  EXPECT_TRUE(inRange);
}

// The number is the pattern's place in the combination, not in the snapshot: the only shown
// pattern is still number 1.
TEST_F(ProcessorSnapshot, OnePatternIsShownUnderItsOwnNumber) {
  ASSERT_TRUE(load(twoPatterns()));
  const std::vector<SShownPattern> patterns = take(1);
  EXPECT_FALSE(stitches.isWholeCombination());
  ASSERT_EQ(patterns.size(), 1u);
  EXPECT_EQ(patterns[0].number, 1);
  EXPECT_EQ(segmentNumbers(patterns[0]), (std::vector<std::int32_t>{0, 1}));
}

TEST_F(ProcessorSnapshot, AMirroredPatternShowsItsSegmentsUnderMirroredNumbers) {
  const REZ::TElementPtr combination = threeSegments();
  combination->getChild(0)->setProperty(boolParameter(PARI::SEW_PATTERN_MIRROR_VERTICAL, true));
  ASSERT_TRUE(load(combination));
  const std::vector<SShownPattern> patterns = take(0);
  ASSERT_EQ(patterns.size(), 1u);
  // With three segments, the segment shown at place i carries the number 2 - i, which gives 2, 1,
  // 0.
  EXPECT_EQ(segmentNumbers(patterns[0]), (std::vector<std::int32_t>{2, 1, 0}));
}

// The name shows which segment was picked and the number shows its place among the shown ones:
// sibling 1 is "S1", but it is numbered 0 because it stands alone.
TEST_F(ProcessorSnapshot, ASiblingIndexShowsOnlyThatSegmentAsTheOnlyOne) {
  const REZ::TElementPtr combination = threeSegments();
  combination->getChild(0)->setProperty(longParameter(PARI::SEW_PATTERN_SIBLING_INDEX, 1, 0, 2));
  ASSERT_TRUE(load(combination));
  const std::vector<SShownPattern> patterns = take(0);
  ASSERT_EQ(patterns.size(), 1u);
  ASSERT_EQ(patterns[0].segments.size(), 1u);
  EXPECT_EQ(patterns[0].segments[0].number, 0);
  EXPECT_EQ(patterns[0].segments[0].name, "S1");
}

TEST_F(ProcessorSnapshot, StepsAreMicrometresWithTheFeedAndTheBalance) {
  // The middle action moves 0.5 and feeds 0.1 sideways: 600 micrometres.
  const REZ::TElementPtr combination =
      newRealCombination({{{{0.0F, 0.0F}, {0.5F, 1.0F, 0.1F}, {-0.5F, 2.5F}}}});
  const REZ::TElementPtr segment = combination->getChild(0)->getChild(0);
  segment->setProperty(floatParameter(PARI::SEW_BALANCE_X, 0.25F, -1.0F, 1.0F));
  segment->setProperty(floatParameter(PARI::SEW_BALANCE_Y, 0.5F, -1.0F, 1.0F));
  ASSERT_TRUE(load(combination));
  const std::vector<SShownPattern> patterns = take(0);
  ASSERT_EQ(patterns.size(), 1u);
  ASSERT_EQ(patterns[0].segments.size(), 1u);
  const std::vector<SStitch>& shownStitches = patterns[0].segments[0].stitches;
  ASSERT_EQ(shownStitches.size(), 4u);
  // The balance scales with the machine's feed ranges (1.08 in X, 5 in Y).
  EXPECT_EQ(shownStitches[1], (SStitch{600, 1000, 270, 2500, false, true}));
}

TEST_F(ProcessorSnapshot, WithoutRangesOnlyTheStopSkipStitchesAreInRange) {
  ASSERT_TRUE(load(twoPatterns()));
  // A missing parameter and one with an empty list of bounds have to give the same answer. The
  // second round also shows that a new snapshot replaces the old content, since one pattern is
  // still expected.
  for (const PARI::TParameterConstPtr& range : {PARI::TParameterConstPtr(), ranges({})}) {
    const std::vector<SShownPattern> patterns = take(0, -1, range);
    EXPECT_FALSE(inRange);
    ASSERT_EQ(patterns.size(), 1u);
    std::vector<bool> flags;
    for (const SStitch& stitch : patterns[0].segments[0].stitches) flags.push_back(stitch.inRange);
    // The last two close the pattern: the stop-skip and its return.
    EXPECT_EQ(flags, (std::vector<bool>{false, false, true, true}));
  }
}

TEST_F(ProcessorSnapshot, ANeedleOutsideTheRangesIsReported) {
  ASSERT_TRUE(load(twoPatterns()));
  const std::vector<SShownPattern> patterns = take(0, -1, ranges({-0.6, 0.0}));
  EXPECT_FALSE(inRange);
  std::vector<bool> flags;
  for (const SStitch& stitch : patterns[0].segments[0].stitches) flags.push_back(stitch.inRange);
  // Adding up dx puts the needle at -0.5 and then at -0.5 + 1.0 = 0.5. Against -0.6 .. 0.0 the
  // first is inside and the second outside, and that single stitch turns the overall answer to
  // false.
  EXPECT_EQ(flags, (std::vector<bool>{true, false, true, true}));
}

TEST_F(ProcessorSnapshot, SecuringStitchesAreNotShown) {
  ASSERT_TRUE(load(twoPatterns()));
  // A copy, so it outlives the second load and the second take(), both of which work on the shared
  // fixture members.
  const std::vector<SStitch> plain = take(0)[0].segments[0].stitches;
  const REZ::TElementPtr secured = twoPatterns();
  secured->getChild(0)->setProperty(boolParameter(PARI::SEW_INSERT_SECURING_STITCHES, true));
  ASSERT_TRUE(load(secured));
  // The sewing walk secures the pattern.
  ASSERT_TRUE(processor.rewind(0, -1, -1, false));
  bool securing = false;
  // Proves first that securing stitches really occur when sewing, as the final comparison would
  // otherwise pass for nothing. The limit of 20 fetches ends the loop if none ever comes.
  for (int fetch = 0; fetch < 20 && !securing; ++fetch) {
    securing = processor.getNextCommand()->getMyIsSecuringStitch();
  }
  ASSERT_TRUE(securing);
  EXPECT_EQ(take(0)[0].segments[0].stitches, plain);
}

TEST_F(ProcessorSnapshot, TheObserversAreSilentDuringTheSnapshotAndToldAgainAfter) {
  ASSERT_TRUE(load(twoPatterns()));
  // Loading makes calls of its own. They are dropped here so that the empty lists below speak for
  // the snapshot alone.
  forgetCalls();
  take(-1);
  EXPECT_EQ(inputs.calls, Calls{});
  EXPECT_EQ(outputs.calls, Calls{});
  EXPECT_EQ(listener.calls, Calls{});
  EXPECT_FALSE(processor.isInSnapshotMode());
  // A change made after the snapshot must reach the input observer again, which shows that the
  // silence ended with the snapshot.
  EXPECT_TRUE(processor.setControlLinkValue(longParameter(PARI::VYX_FADE_DISTANCE_TO_STOP, 5),
                                            true, true, false, PARI::TEMP));
  EXPECT_EQ(inputs.calls, Calls{"changeValue " + std::to_string(PARI::VYX_FADE_DISTANCE_TO_STOP)});
}

TEST_F(ProcessorSnapshot, ASnapshotNeedsAProcessedCombination) {
  processor.setUp(false);
  vyxtest::CTraceCapture trace;
  // Without a combination the refusal is only traced. The error list checked further down holds
  // just the later refusal, so this one adds no report.
  EXPECT_FALSE(processor.getVisualStitchSnapshot(-1, -1, stitches, ranges({-3.0, 3.0}), inRange));
  EXPECT_EQ(trace.count("REZ::CProcessor::getVisualStitchSnapshot()   myCombination.isNull()"),
            1u);
  ASSERT_TRUE(processor.setCombination(twoPatterns()));
  // The combination is now there but process() has not run, and this case is reported as error 26.
  // Both refusals must leave snapshot mode off.
  EXPECT_FALSE(processor.getVisualStitchSnapshot(-1, -1, stitches, ranges({-3.0, 3.0}), inRange));
  EXPECT_EQ(reports(), Calls{"error 26 CProcessor::getVisualStitchSnapshot()"});
  EXPECT_FALSE(processor.isInSnapshotMode());
}

}  // namespace
}  // namespace processor_snapshot_test
