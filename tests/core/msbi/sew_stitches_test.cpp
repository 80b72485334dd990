// The sewn-stitch containers: defaults, adding and clearing, the pattern's
// parameters, stretching, bounding box, extent and sums, copying and moving,
// and the snapshot message's own copy.
#include "core/msbi/sew_stitches.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "core/msbi/sew_msg_types.h"
#include "parameters/pari/param_ids.h"
#include "support/system_runtime.h"

namespace sew_stitches_test {
namespace {

class SewStitches : public vyxtest::SystemRuntime {
 protected:
  // An empty parameter set for the tests in which the pattern's parameters do not matter.
  PARI::CReadParamSet none_;
};

// A parameter whose factory value is the long given.
PARI::TParameterPtr longParameter(std::int32_t id, std::int32_t value) {
  // The new variant is handed to the parameter, and the new parameter to the counted pointer;
  // nothing is freed here.
  return PARI::TParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}

// Ys of the first pattern's first segment, in order.
std::vector<std::int32_t> ys(const MSBI::CSewCombinationStitches& c) {
  // A combination without a pattern, or a first pattern without a segment, gives an empty list and
  // not a failure, so callers compare the whole vector.
  std::vector<std::int32_t> out;
  MSBI::TSewPatternPtr pattern;
  auto pi = c.getFirstPattern();
  if (!c.nextPattern(pi, pattern)) return out;
  MSBI::TSewSegmentPtr segment;
  auto si = pattern->getFirstSegment();
  if (!pattern->nextSegment(si, segment)) return out;
  auto it = segment->getFirstStitch();
  while (const MSBI::CSewStitch* s = segment->nextStitch(it)) out.push_back(s->relativeY);
  return out;
}

TEST_F(SewStitches, NewCombinationHasItsDefaults) {
  MSBI::TSewCombinationPtr c(new MSBI::CSewCombinationStitches);
  // Values other than zero, so that the zeros checked below must come from getOrigin.
  std::int32_t x = -1, y = -1;
  c->getOrigin(x, y);
  EXPECT_EQ(c->getPatternCount(), 0);
  EXPECT_EQ(c->getStretchFactor(), 1.0);
  EXPECT_TRUE(c->isStretchable());
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(c->getName(), "(undefined)");
}

TEST_F(SewStitches, PatternsKeepTheirOrderAndClearReleasesThem) {
  MSBI::TSewCombinationPtr c(new MSBI::CSewCombinationStitches);
  // The add methods return a reference to what they added, which lets a pattern, its segment and a
  // stitch be built in one chain. The 3 is the segment's repetitions.
  c->addPattern(7, 0, none_).addSegment(1, 3).addStitch(1, 2, 0, 0, false, true);
  c->addPattern(9, 0, none_);
  EXPECT_EQ(c->getPatternCount(), 2);
  MSBI::TSewPatternPtr p;
  auto it = c->getFirstPattern();
  ASSERT_TRUE(c->nextPattern(it, p));
  EXPECT_EQ(p->getPatternNumber(), 7);
  // A second counted reference, needed because the next call of nextPattern replaces what p points
  // to. It is what keeps pattern 7 alive over clear().
  MSBI::TSewPatternPtr kept = p;
  ASSERT_TRUE(c->nextPattern(it, p));
  EXPECT_EQ(p->getPatternNumber(), 9);
  EXPECT_FALSE(c->nextPattern(it, p));
  EXPECT_EQ(c->getStitchCountAt(0, 0), 1);
  EXPECT_EQ(c->getRepetitionsAt(0, 0), 3);
  // Pattern 9 has no segments; asking for its segment 0 gives 0 repetitions.
  EXPECT_EQ(c->getRepetitionsAt(1, 0), 0);
  c->clear();
  EXPECT_EQ(c->getPatternCount(), 0);
  EXPECT_EQ(kept->getSegmentCount(), 1);  // still alive through our own reference
}

TEST_F(SewStitches, StretchScalesYMovesOnceAndCutsTowardZero) {
  MSBI::TSewCombinationPtr c(new MSBI::CSewCombinationStitches);
  auto& segment = c->addPattern(1, 0, none_).addSegment(1, 1);
  segment.addStitch(4, 10, 0, 0, false, false);
  segment.addStitch(4, -7, 0, 0, false, false);
  // The factor starts at 1.0, so the moves are multiplied by 1.2: 10 becomes 12, and -7 becomes
  // -8.4, cut to -8 where rounding down would give -9.
  EXPECT_TRUE(c->stretchPattern(0, 1.2));
  EXPECT_EQ(ys(*c), (std::vector<std::int32_t>{12, -8}));
  EXPECT_DOUBLE_EQ(c->getStretchFactor(), 1.2);
  // The argument is the factor to reach, not one to apply on top. The ratio 1.2 / 1.2 is 1 and the
  // moves stay; multiplying again would turn 12 into 14.
  EXPECT_TRUE(c->stretchPattern(0, 1.2));
  EXPECT_EQ(ys(*c), (std::vector<std::int32_t>{12, -8}));
  // With a current factor of 0 no ratio can be formed. The call still reports success but leaves
  // both the moves and the factor as they are.
  c->setStretchFactor(0.0);
  EXPECT_TRUE(c->stretchPattern(0, 2.0));
  EXPECT_EQ(ys(*c), (std::vector<std::int32_t>{12, -8}));
  EXPECT_EQ(c->getStretchFactor(), 0.0);
  // There is one pattern, so index 3 is refused.
  EXPECT_FALSE(c->stretchPattern(3, 2.0));
}

// A copy handed on (a snapshot on the bus) shares the patterns; stretching
// the original afterwards must not change what the copy's reader sees.
TEST_F(SewStitches, StretchLeavesEarlierCopiesTheirMoves) {
  MSBI::TSewCombinationPtr c(new MSBI::CSewCombinationStitches);
  auto& segment = c->addPattern(1, 0, none_).addSegment(4, 2, "S");
  segment.addStitch(4, 10, 3, -2, true, false);
  segment.addStitch(4, -7, 0, 0, false, true);
  MSBI::TSewCombinationPtr sent(new MSBI::CSewCombinationStitches);
  // Both combinations now hold the same pattern objects. Stretching therefore has to put a changed
  // copy in place of the pattern in c; scaling the stitches where they are would also change what
  // sent shows.
  c->copyTo(*sent);
  EXPECT_TRUE(c->stretchPattern(0, 2.0));
  EXPECT_EQ(ys(*c), (std::vector<std::int32_t>{20, -14}));
  EXPECT_EQ(ys(*sent), (std::vector<std::int32_t>{10, -7}));
  // The stretched copy keeps everything but the Y moves.
  MSBI::TSewPatternPtr pattern;
  // What c holds now is the replacement made by stretchPattern, so the rest checks that its
  // number, segment data and stitch fields were carried over.
  auto pi = c->getFirstPattern();
  ASSERT_TRUE(c->nextPattern(pi, pattern));
  EXPECT_EQ(pattern->getPatternNumber(), 1);
  EXPECT_EQ(pattern->getSegmentCount(), 1);
  MSBI::TSewSegmentPtr copied;
  auto si = pattern->getFirstSegment();
  ASSERT_TRUE(pattern->nextSegment(si, copied));
  EXPECT_EQ(copied->getSegmentNumber(), 4);
  EXPECT_EQ(copied->getRepetitions(), 2);
  EXPECT_EQ(copied->getName(), "S");
  auto it = copied->getFirstStitch();
  const MSBI::CSewStitch* first = copied->nextStitch(it);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->relativeX, 4);
  EXPECT_EQ(first->balanceX, 3);
  EXPECT_EQ(first->balanceY, -2);
  // The two flags were given opposite values, so a copy that mixed them up would be noticed.
  EXPECT_TRUE(first->skip);
  EXPECT_FALSE(first->inRangeX);
}

// A stretch ratio can come from a message: moves it takes out of range stop
// at the range's ends instead of wrapping.
TEST_F(SewStitches, StretchBeyondTheRangeStopsAtItsEnds) {
  MSBI::TSewCombinationPtr c(new MSBI::CSewCombinationStitches);
  auto& segment = c->addPattern(1, 0, none_).addSegment(1, 1);
  segment.addStitch(0, 1000, 0, 0, false, false);
  segment.addStitch(0, -1000, 0, 0, false, false);
  // Setting the factor does not touch the moves. Stretching to 1.0 then means a ratio of 1e300,
  // and 1000 becomes 1e303: still finite as a double but far outside 32 bits, where a plain
  // conversion to an integer is undefined.
  c->setStretchFactor(1e-300);
  EXPECT_TRUE(c->stretchPattern(0, 1.0));
  EXPECT_EQ(ys(*c), (std::vector<std::int32_t>{std::numeric_limits<std::int32_t>::max(),
                                               std::numeric_limits<std::int32_t>::min()}));
}

TEST_F(SewStitches, BoundingBoxFollowsTheMovesFromTheOrigin) {
  MSBI::TSewCombinationPtr c(new MSBI::CSewCombinationStitches);
  auto& segment = c->addPattern(1, 0, none_).addSegment(1, 1);
  // From the origin the path runs through (5, 0) and (5, 5) to (-5, 5). The box spans these
  // positions, not the moves themselves, so minX is -5 although the last move is -10.
  segment.addStitch(5, 0, 0, 0, false, false);
  segment.addStitch(0, 5, 0, 0, false, false);
  segment.addStitch(-10, 0, 0, 0, false, false);
  std::int32_t minX, minY, maxX, maxY;
  c->getBoundingBox(minX, minY, maxX, maxY);
  EXPECT_EQ(minX, -5);
  EXPECT_EQ(minY, 0);
  EXPECT_EQ(maxX, 5);
  EXPECT_EQ(maxY, 5);
}

// Up to two segments of up to three stitches.
struct CSegmentCase {
  std::uint16_t repetitions;
  // How many entries of moves are in use; the remaining ones are zero and must not be added as
  // stitches.
  std::size_t stitches;
  std::array<std::array<std::int32_t, 2>, 3> moves;
};

// Adds the first count segments to the pattern, numbered from 0. With count 0 the array is not
// read, which the case without segments relies on.
void fill(MSBI::CSewPatternStitches& pattern, const CSegmentCase* segments, std::size_t count) {
  for (std::size_t s = 0; s < count; ++s) {
    auto& segment = pattern.addSegment(static_cast<std::uint16_t>(s), segments[s].repetitions);
    for (std::size_t i = 0; i < segments[s].stitches; ++i) {
      segment.addStitch(segments[s].moves[i][0], segments[s].moves[i][1], 0, 0, false, false);
    }
  }
}

TEST_F(SewStitches, ExtentRepeatsSegmentsAndLeavesOutOnlyTheLastSegmentsLastStitch) {
  struct CCase {
    const char* what;
    std::size_t segments;
    std::array<CSegmentCase, 2> segment;
    std::int32_t width;
    std::int32_t height;
  };
  // The first stitch sewn sets the starting point and adds no extent itself. In "last segment
  // twice" the path starts at (3, 0) and goes to (5, 0), then each round of the last segment adds
  // (0, 4) and leaves out (10, 10), reaching (5, 4) and (5, 8). That is 5 - 3 = 2 wide and 8 high.
  // A segment with 0 repetitions is passed over completely, so the starting point comes from the
  // next one.
  const std::array<CCase, 5> kCases{{
      {"one segment twice: the second round adds only its first stitch", 1,
       {{{2, 2, {{{3, 0}, {1, 1}}}}, {}}}, 3, 0},
      // The first segment's last stitch counts; the second's does not.
      {"two segments", 2, {{{1, 2, {{{3, 0}, {2, 0}}}}, {1, 2, {{{0, 4}, {10, 10}}}}}}, 2, 4},
      {"last segment twice", 2,
       {{{1, 2, {{{3, 0}, {2, 0}}}}, {2, 2, {{{0, 4}, {10, 10}}}}}}, 2, 8},
      {"a first segment sewn no time: the next gives the first point", 2,
       {{{0, 2, {{{100, 100}, {1, 1}}}}, {1, 3, {{{3, 0}, {1, 2}, {9, 9}}}}}}, 1, 2},
      {"no segments", 0, {}, 0, 0},
  }};
  for (const CCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const MSBI::TSewPatternPtr pattern(new MSBI::CSewPatternStitches(1, 0, none_));
    fill(*pattern, c.segment.data(), c.segments);
    // Neither size can be -1, so the row without segments proves that zeros are written and the
    // variables not just left alone.
    std::int32_t width = -1, height = -1;
    pattern->getExtent(width, height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
  }
}

TEST_F(SewStitches, MovesAddUpOverSegmentsAndPatternsWithoutRepetitions) {
  // The leading 3, 1 and 2 are repetitions and must not enter the sums. The first pattern gives
  // (1, 2) + (3, 4) + (-10, 5) = (-6, 11), the second (8, 8), and both together (2, 19). Counting
  // repetitions would give (2, 23) for the first pattern alone.
  const std::array<CSegmentCase, 2> first{{{3, 2, {{{1, 2}, {3, 4}}}}, {1, 1, {{{-10, 5}}}}}};
  const std::array<CSegmentCase, 1> second{{{2, 3, {{{7, 0}, {0, 7}, {1, 1}}}}}};
  MSBI::TSewCombinationPtr both(new MSBI::CSewCombinationStitches);
  MSBI::TSewCombinationPtr empty(new MSBI::CSewCombinationStitches);
  // This reference is still used after the second pattern is added, so adding must not move the
  // patterns already there.
  MSBI::CSewPatternStitches& a = both->addPattern(1, 0, none_);
  MSBI::CSewPatternStitches& b = both->addPattern(2, 0, none_);
  fill(a, first.data(), first.size());
  fill(b, second.data(), second.size());
  MSBI::TSewSegmentPtr segment;
  auto it = a.getFirstSegment();
  ASSERT_TRUE(a.nextSegment(it, segment));
  struct CCase {
    const char* what;
    // One signature for segment, pattern and combination, so that a single loop can check all
    // three levels.
    std::function<void(std::int32_t&, std::int32_t&)> sum;
    std::int32_t x;
    std::int32_t y;
  };
  const std::array<CCase, 5> kCases{{
      {"segment", [&](auto& x, auto& y) { segment->sumMoves(x, y); }, 4, 6},
      {"pattern of two segments", [&](auto& x, auto& y) { a.sumMoves(x, y); }, -6, 11},
      {"pattern of one segment", [&](auto& x, auto& y) { b.sumMoves(x, y); }, 8, 8},
      {"combination of both", [&](auto& x, auto& y) { both->sumMoves(x, y); }, 2, 19},
      {"empty combination", [&](auto& x, auto& y) { empty->sumMoves(x, y); }, 0, 0},
  }};
  for (const CCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // Starting at 99 shows that the sums are set and not added to what the caller passes in, also
    // for the empty combination.
    std::int32_t x = 99, y = 99;
    c.sum(x, y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

TEST_F(SewStitches, StretchingANonStretchableCombinationChangesNothing) {
  MSBI::TSewCombinationPtr c(new MSBI::CSewCombinationStitches);
  auto& segment = c->addPattern(1, 0, none_).addSegment(1, 1);
  segment.addStitch(4, 10, 0, 0, false, false);
  c->setStretchable(false);
  // The refusal must leave the factor at 1.0 too. If it were stored without scaling the moves, a
  // later stretch would work from a wrong ratio.
  EXPECT_FALSE(c->stretchPattern(0, 2.0));
  EXPECT_EQ(ys(*c), (std::vector<std::int32_t>{10}));
  EXPECT_EQ(c->getStretchFactor(), 1.0);
  MSBI::TSewCombinationPtr empty(new MSBI::CSewCombinationStitches);
  // Without any pattern, index 0 is already out of range.
  EXPECT_FALSE(empty->stretchPattern(0, 2.0));
  EXPECT_EQ(empty->getStretchFactor(), 1.0);
}

// The patterns of a combination, in order.
std::vector<const MSBI::CSewPatternStitches*> patternsOf(const MSBI::CSewCombinationStitches& c) {
  // Plain addresses, so that comparing two lists tells whether the very same objects are held.
  // They own nothing and may be used just as long as some combination keeps the patterns.
  std::vector<const MSBI::CSewPatternStitches*> out;
  MSBI::TSewPatternPtr pattern;
  for (auto it = c.getFirstPattern(); c.nextPattern(it, pattern);) out.push_back(pattern.get());
  return out;
}

TEST_F(SewStitches, CopyToSharesThePatternsAndLeavesTheTargetItsNameAndStretchability) {
  constexpr std::array<bool, 2> kTargetStretchable{false, true};
  for (const bool targetStretchable : kTargetStretchable) {
    SCOPED_TRACE(targetStretchable ? "stretchable target" : "fixed target");
    MSBI::TSewCombinationPtr source(new MSBI::CSewCombinationStitches);
    source->addPattern(1, 0, none_);
    source->addPattern(2, 0, none_);
    // The source gets the opposite of the target's setting, so a flag that was copied by mistake
    // shows up in both rounds.
    source->setStretchable(!targetStretchable);
    source->setStretchFactor(1.5);
    source->setOrigin(-3, 8);
    MSBI::TSewCombinationPtr target(new MSBI::CSewCombinationStitches);
    target->setName("target");
    target->setStretchable(targetStretchable);
    // The target starts with more patterns than the source has; if copying overwrote entries
    // without removing the rest, a third pattern would remain.
    target->addPattern(7, 0, none_);
    target->addPattern(8, 0, none_);
    target->addPattern(9, 0, none_);
    source->copyTo(*target);
    EXPECT_EQ(patternsOf(*target), patternsOf(*source));
    EXPECT_EQ(target->getPatternCount(), 2);
    EXPECT_EQ(target->getStretchFactor(), 1.5);
    std::int32_t x = 0, y = 0;
    target->getOrigin(x, y);
    EXPECT_EQ(x, -3);
    EXPECT_EQ(y, 8);
    EXPECT_EQ(target->getName(), "target");
    EXPECT_EQ(target->isStretchable(), targetStretchable);
    EXPECT_EQ(source->getPatternCount(), 2);
  }
}

TEST_F(SewStitches, CopyingOrMovingOntoItselfKeepsEverything) {
  MSBI::TSewCombinationPtr c(new MSBI::CSewCombinationStitches);
  c->addPattern(1, 0, none_);
  const auto before = patternsOf(*c);
  // Source and target are one object here. Emptying the target before reading the source would
  // lose the patterns, so this case needs its own handling, as does the move below.
  c->copyTo(*c);
  EXPECT_EQ(patternsOf(*c), before);
  EXPECT_EQ(c->getPatternCount(), 1);
  c->moveTo(*c);
  EXPECT_EQ(patternsOf(*c), before);
  EXPECT_EQ(c->getPatternCount(), 1);
}

TEST_F(SewStitches, MoveToHandsThePatternsOverAndEmptiesTheSource) {
  MSBI::TSewCombinationPtr source(new MSBI::CSewCombinationStitches);
  source->addPattern(1, 0, none_).addSegment(1, 1).addStitch(1, 1, 0, 0, false, false);
  source->addPattern(2, 0, none_);
  source->setStretchFactor(0.5);
  source->setOrigin(2, 3);
  // Taken before the move, because the source has no patterns to compare with afterwards.
  const auto patterns = patternsOf(*source);
  MSBI::TSewCombinationPtr target(new MSBI::CSewCombinationStitches);
  target->setName("target");
  source->moveTo(*target);
  EXPECT_EQ(patternsOf(*target), patterns);
  EXPECT_EQ(target->getPatternCount(), 2);
  EXPECT_EQ(target->getStretchFactor(), 0.5);
  EXPECT_EQ(target->getName(), "target");
  EXPECT_EQ(target->getStitchCountAt(0, 0), 1);
  EXPECT_TRUE(patternsOf(*source).empty());
  EXPECT_EQ(source->getPatternCount(), 0);
}

// What the pattern's parameter set holds for `SEW_PATTERN_TYPE`.
enum EFill { eNone, eLong, eFloat, eBool, eEmpty };
struct CLayer {
  EFill fill;
  // One float serves for every kind of value; the whole numbers in the table are small enough to
  // be held exactly.
  float number;
};

PARI::CVariant* variantOf(const CLayer& layer) {
  switch (layer.fill) {
    // No variant at all, unlike eEmpty, where a variant exists but holds no value. The lookup
    // treats the two differently.
    case eNone: return nullptr;
    case eLong: return new PARI::CVariant(static_cast<std::int32_t>(layer.number));
    case eFloat: return new PARI::CVariant(layer.number);
    case eBool: return new PARI::CVariant(layer.number != 0.0F);
    case eEmpty: return new PARI::CVariant;
  }
  // Reached just for a value outside the enumeration; without it such a call would run off the end
  // of the function.
  return nullptr;
}

TEST_F(SewStitches, PatternTypeIsReadFromTheParametersWithFallBackAndFourWithoutANumber) {
  struct CCase {
    const char* what;
    bool inSet;
    CLayer layers[3];  // DEFAULT, USER, TEMP
    std::int32_t type;
  };
  // TEMP goes before USER and USER before DEFAULT. The topmost layer that has a variant decides,
  // even if that variant is empty or a bool: the result is then 4, and the layers below are not
  // asked. So {2, empty, none} gives 4 while {2, 37, none} gives 37. Zero counts as a value, and
  // floats lose their fraction, 12.9 giving 12 and -2.9 giving -2.
  constexpr std::array<CCase, 12> kCases{{
      {"not in the set", false, {{eLong, 31}, {eNone, 0}, {eNone, 0}}, 4},
      {"factory long", true, {{eLong, 31}, {eNone, 0}, {eNone, 0}}, 31},
      {"zero is a value", true, {{eLong, 0}, {eNone, 0}, {eNone, 0}}, 0},
      {"user over factory", true, {{eLong, 2}, {eLong, 37}, {eNone, 0}}, 37},
      {"temp over user", true, {{eLong, 2}, {eLong, 37}, {eLong, 44}}, 44},
      {"factory under an empty user is hidden", true, {{eLong, 2}, {eEmpty, 0}, {eNone, 0}}, 4},
      {"float truncated", true, {{eNone, 0}, {eNone, 0}, {eFloat, 12.9F}}, 12},
      {"negative float truncated toward zero", true, {{eLong, 5}, {eNone, 0}, {eFloat, -2.9F}}, -2},
      {"no value in any layer", true, {{eNone, 0}, {eNone, 0}, {eNone, 0}}, 4},
      {"empty factory value", true, {{eEmpty, 0}, {eNone, 0}, {eNone, 0}}, 4},
      {"empty temp over a long", true, {{eLong, 7}, {eNone, 0}, {eEmpty, 0}}, 4},
      {"a bool is no number", true, {{eLong, 7}, {eNone, 0}, {eBool, 1}}, 4},
  }};
  for (const CCase& c : kCases) {
    SCOPED_TRACE(c.what);
    PARI::CRwParamSet parameters;
    PARI::TParameterPtr type(new PARI::CParameter(PARI::SEW_PATTERN_TYPE));
    type->setDefault(variantOf(c.layers[0]));
    type->setUser(variantOf(c.layers[1]));
    type->setTemp(variantOf(c.layers[2]));
    // A neighbour id that must not be read in its place.
    parameters.add(longParameter(PARI::SEW_PATTERN_TYPE + 1, 99));
    if (c.inSet) parameters.add(type);
    const MSBI::CSewPatternStitches pattern(1, 0, parameters);
    EXPECT_EQ(pattern.getParameterValue(), c.type);
    // The same parameters go in through addPattern, which must lead to the same value as
    // constructing the pattern directly.
    MSBI::TSewCombinationPtr combination(new MSBI::CSewCombinationStitches);
    EXPECT_EQ(combination->addPattern(1, 0, parameters).getParameterValue(), c.type);
  }
}

TEST_F(SewStitches, APatternKeepsItsParametersWhenTheCallersSetGoes) {
  MSBI::TSewPatternPtr pattern;
  {
    PARI::CRwParamSet parameters;
    parameters.add(longParameter(PARI::SEW_PATTERN_TYPE, 37));
    // The pointer is declared outside the block, so the pattern outlives the caller's set, which
    // ends with the block.
    pattern = new MSBI::CSewPatternStitches(1, 0, parameters);
    // The copy shares the set's parameters: a later change is seen.
    parameters.getParameter(PARI::SEW_PATTERN_TYPE)->setTemp(new PARI::CVariant(std::int32_t{31}));
  }
  // The value is looked up at the time of the call. Had it been stored when the pattern was made,
  // this would still be 37.
  EXPECT_EQ(pattern->getParameterValue(), 31);
}

TEST_F(SewStitches, SnapshotKeepsItsPatternsWhenTheSenderClears) {
  MSBI::TSewCombinationPtr c(new MSBI::CSewCombinationStitches);
  c->setName("mine");
  c->addPattern(1, 0, none_);
  c->addPattern(2, 0, none_);
  c->setOrigin(4, 5);
  // The message copies into a combination of its own that shares the pattern objects, so clear()
  // on the sender's side gives up just the sender's references.
  MSBI::CMsgSewStitchSnapShot snapshot(*c, true);
  c->clear();
  MSBI::TSewCombinationPtr copy = snapshot.getCombination();
  EXPECT_EQ(copy->getPatternCount(), 2);
  // The name does not travel: copying leaves the target its own name, and the message's new
  // combination has the default one.
  EXPECT_EQ(copy->getName(), "(undefined)");
  std::int32_t x, y;
  copy->getOrigin(x, y);
  EXPECT_EQ(x, 4);
  EXPECT_EQ(y, 5);
  EXPECT_TRUE(snapshot.isComplete());
}

}  // namespace
}  // namespace sew_stitches_test
