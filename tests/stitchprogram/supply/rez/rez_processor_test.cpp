// The processor adapter: the walks over the loaded combination (loop-marker
// searches, sideways motion, the common presser-foot recommendation, the
// position text and the titles, the coordinate ranges) and the error handler
// it installs.
#include "stitchprogram/supply/rez/rez_processor.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "stitchprogram/model/rez/element_test_support.h"
#include "stitchprogram/model/rez/error_manager.h"
#include "stitchprogram/processor/rez/rez_test_support.h"
#include "stitchprogram/supply/rez/rez_error_handler.h"
#include "supply_test_support.h"
#include "support/trace_capture.h"

namespace rez_processor_test {
namespace {

using REZ::CRez2003Processor;
using REZ::TElementPtr;

// A pattern whose compiled range values the test sets.
class CRangedPattern final : public reztest::CTestContainer {
 public:
  CRangedPattern() : CTestContainer(2, "Pattern") {}
  // In the order of the outputs: widest X step, largest and smallest X,
  // largest and smallest feed X, widest Y step, largest Y step change,
  // smallest Y step.
  void setRanges(const std::array<float, 8>& r) {
    // The fields are inherited, so only a derived class like this one can fill them for a test.
    // The order here is that of the patterns' values and differs from the order of the twelve
    // outputs of getMaxDifferenceCoords.
    maxStepX_ = r[0];
    maxX_ = r[1];
    minX_ = r[2];
    maxFeedX_ = r[3];
    minFeedX_ = r[4];
    maxStepY_ = r[5];
    maxStepChangeY_ = r[6];
    minStepY_ = r[7];
  }
  // Both ends come from public fields, so a test can choose the gap between the last X of one
  // pattern and the first X of the next.
  double getFirstAbsoluteX() const override { return firstX; }
  double getLastAbsoluteX() const override { return lastX; }

  double firstX = 0.0;
  double lastX = 0.0;
};

// The process's error manager for the scope of a test.
struct CErrorManagerScope {
  ~CErrorManagerScope() { REZ::CErrorManager::destroyInstance(); }
  REZ::CErrorManager* manager = REZ::CErrorManager::createInstance();
};

class RezProcessorTest : public ::testing::Test {
 protected:

  // A combination "C" of patterns "P0", "P1", ..., each with a segment "S0"
  // of two actions; pattern n has the type types[n] (none for -1).
  TElementPtr load(const std::vector<std::int32_t>& types) {
    // Children are numbered in the order they are added, so pattern n is titled "Pn". A type of -1
    // adds no type property at all, which differs from a property with some default value.
    const TElementPtr combination = reztest::newCombination();
    combination->setTitle("C");
    for (std::size_t n = 0; n < types.size(); ++n) {
      const TElementPtr pattern(new CRangedPattern);
      pattern->setTitle("P" + std::to_string(n));
      if (types[n] >= 0) {
        pattern->setProperty(reztest::longParameter(PARI::SEW_PATTERN_TYPE, types[n]));
      }
      const TElementPtr segment = reztest::newSegment();
      segment->setTitle("S0");
      segment->addChild(reztest::newAction());
      segment->addChild(reztest::newAction());
      pattern->addChild(segment);
      combination->addChild(pattern);
    }
    // The adapter reads the combination through the processor double, so this assignment is what
    // loads it. A later call replaces it, but other settings of the double stay.
    processor.combination = combination;
    return combination;
  }
  // Needs a loaded combination, as the pointer is followed unchecked.
  TElementPtr pattern(std::int32_t index) { return processor.combination->getChild(index); }

  // The order of these three members matters: the adapter is built last, from the processor and
  // the error manager, and destroyed first, while both still exist.
  CErrorManagerScope errors;
  supplytest::CProcessorDouble processor;
  CRez2003Processor adapter{&processor, errors.manager};
};

TEST_F(RezProcessorTest, InstallsTheErrorHandlerOfTheSewingProcessor) {
  // The adapter of the fixture has already been constructed. The cast gives null both for a
  // missing handler and for one of another type, so either fails.
  EXPECT_NE(dynamic_cast<REZ::CSwcREZErrorHandler*>(
                REZ::CErrorManager::getInstance()->getErrorHandler()),
            nullptr);
}

// ---- loop markers ----

struct SSearch {
  const char* what;
  bool downwards;
  std::vector<std::int32_t> types;
  // Passed by reference: the search starts from it and writes its result back, even in most cases
  // where it finds nothing. The last field is the value expected afterwards.
  std::int32_t index;
  bool found;
  std::int32_t indexAfter;
};

TEST_F(RezProcessorTest, LoopMarkerSearchesGoFromTheIndexAndLandBesideTheMarker) {
  // Going down through {4, 35, 4, 4} from 3, the marker is met at 1 and the index ends one above
  // it, at 2. Going up through {4, 4, 4, 35} from 1, it is met at 3 and the index ends one below,
  // again at 2. The start counts too: a marker at 2 gives 3 going down, one past the last pattern.
  // Without a marker, the index ends at the first or last pattern. Out-of-range starts differ:
  // down from 7 begins at the last pattern, up from -4 at the first.
  const auto cases = std::to_array<SSearch>({
      {"down: marker below", true, {4, 35, 4, 4}, 3, true, 2},
      {"down: marker at the index", true, {4, 4, 35}, 2, true, 3},
      {"down: none", true, {4, 4, 4}, 2, false, 0},
      {"down: negative index", true, {35, 4}, -2, false, 0},
      {"down: index beyond the patterns", true, {35, 4}, 7, true, 1},
      {"up: marker first, negative index", false, {35, 4}, -4, true, -1},
      {"up: marker above", false, {4, 4, 4, 35}, 1, true, 2},
      {"up: none, the last index", false, {4, 4, 4}, 0, false, 2},
      {"up: index at the count, untouched", false, {35, 4}, 2, false, 2},
  });
  for (const SSearch& c : cases) {
    load(c.types);
    // A copy, because the cases are constant and the search changes its argument.
    std::int32_t index = c.index;
    const bool found = c.downwards ? adapter.findPreviousPatternOfType35(index)
                                   : adapter.findNextPatternOfType35(index);
    EXPECT_EQ(found, c.found) << c.what;
    EXPECT_EQ(index, c.indexAfter) << c.what;
  }
}

TEST_F(RezProcessorTest, WithoutACombinationTheSearchesChangeNothing) {
  std::int32_t index = -3;
  EXPECT_FALSE(adapter.findPreviousPatternOfType35(index));
  EXPECT_FALSE(adapter.findNextPatternOfType35(index));
  EXPECT_EQ(index, -3);
  // Unlike the searches, this succeeds without a combination and overwrites the index with -1, the
  // value for no pattern.
  EXPECT_TRUE(adapter.getLastPatternIndex(index));
  EXPECT_EQ(index, -1);
}

// ---- sideways motion ----

struct SSideways {
  const char* what;
  // An empty optional means the input is not set at all, which is not the same as an angle or
  // distortion of 0.
  std::optional<float> combinationAngle;
  std::optional<float> patternAngle;
  std::optional<float> distortion;
  bool ownSidewayProperty;
  bool sideways;
};

TEST_F(RezProcessorTest, SidewaysMotionComesFromTurningAnglesDistortionAndThePatternsOwnFlag) {
  // An angle is measured against both ends of the full circle: 0.01 and 359.99 lie too close to
  // upright to count as a turn, 0.02 and 359.98 do count. Distortion is judged by its size without
  // the sign, so -0.001 counts and -0.0009 does not.
  const auto cases = std::to_array<SSideways>({
      {"nothing", {}, {}, {}, false, false},
      {"combination angle 0.01 is not a turn", 0.01F, {}, {}, false, false},
      {"combination angle 0.02", 0.02F, {}, {}, false, true},
      {"combination angle 359.99 is not a turn", 359.99F, {}, {}, false, false},
      {"combination angle 359.98", 359.98F, {}, {}, false, true},
      {"pattern angle 0.01 is not a turn", {}, 0.01F, {}, false, false},
      {"pattern angle 90", {}, 90.0F, {}, false, true},
      {"distortion below 0.001", {}, {}, -0.0009F, false, false},
      {"distortion of -0.001", {}, {}, -0.001F, false, true},
      {"the pattern's own sideway property, whatever its value", {}, {}, {}, true, true},
  });
  for (const SSideways& c : cases) {
    load({4, 4});
    // Loading makes a new combination, but these inputs live in the processor double and would
    // leak from one case into the next.
    processor.controlInputs.clear();
    processor.patternInputs.clear();
    if (c.combinationAngle) {
      processor.setControlInput(reztest::floatParameter(PARI::SEW_COMBINATION_ORIENTATION_ANGLE,
                                                        *c.combinationAngle, 0.0F, 360.0F));
    }
    if (c.patternAngle) {
      // The key joins the parameter with the pattern index. Only pattern 1 gets the value, so the
      // walk must go past the first pattern to find it.
      processor.patternInputs[{PARI::SEW_PATTERN_ORIENTATION_ANGLE, 1}] =
          reztest::floatParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, *c.patternAngle, 0.0F,
                                  360.0F);
    }
    if (c.distortion) {
      processor.patternInputs[{PARI::SEW_DISTORTION_X, 1}] =
          reztest::floatParameter(PARI::SEW_DISTORTION_X, *c.distortion, -1.0F, 1.0F);
    }
    if (c.ownSidewayProperty) {
      // The value is false on purpose: the presence of the property is what makes the pattern
      // count as sideways.
      pattern(1)->setProperty(reztest::boolParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, false));
    }
    EXPECT_EQ(adapter.hasSidewaysMotion(false), c.sideways) << c.what;
  }
}

TEST_F(RezProcessorTest, SidewaysMotionOfTheCurrentPatternOnlyLooksAtThatPattern) {
  load({4, 4});
  pattern(1)->setProperty(reztest::boolParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, true));
  processor.position.pattern = 0;
  // With true, only the pattern at the current position is looked at. Pattern 0 has no flag, so
  // the answer is no, although pattern 1 would make it yes for the whole combination.
  EXPECT_FALSE(adapter.hasSidewaysMotion(true));
  EXPECT_TRUE(adapter.hasSidewaysMotion(false));
  processor.position.pattern = 1;
  EXPECT_TRUE(adapter.hasSidewaysMotion(true));
  processor.combination = TElementPtr();
  EXPECT_FALSE(adapter.hasSidewaysMotion(false)) << "without a combination";
}

// ---- presser foot ----

struct SRecommendation {
  const char* what;
  // One entry per pattern; an empty one leaves the pattern without the property.
  std::vector<std::optional<std::string>> texts;
  bool common;
  std::string result;
};

TEST_F(RezProcessorTest, ThePresserFootRecommendationIsCommonWhenNoPatternDiffers) {
  // The first pattern sets the text to compare with, and later patterns without a recommendation
  // are skipped: "A", none, "A" is common. The reverse is not: if the first has none and the
  // second has "B", they differ. On a difference the caller's text is left alone, but when no
  // pattern has a recommendation the result is true and the text is emptied.
  const auto cases = std::to_array<SRecommendation>({
      {"same, missing, same", {"A", {}, "A"}, true, "A"},
      {"the second differs", {"A", "B", "A"}, false, "untouched"},
      {"the first has none, another has one", {{}, "B"}, false, "untouched"},
      {"none has one", {{}, {}}, true, ""},
  });
  for (const SRecommendation& c : cases) {
    load(std::vector<std::int32_t>(c.texts.size(), 4));
    for (std::size_t n = 0; n < c.texts.size(); ++n) {
      if (!c.texts[n]) continue;
      pattern(static_cast<std::int32_t>(n))
          ->setProperty(PARI::TParameterPtr(new PARI::CParameter(
              PARI::VYX_PRESSER_FOOT_RECOMMENDATION, new PARI::CVariant(*c.texts[n]))));
    }
    std::string text = "untouched";
    EXPECT_EQ(adapter.getCommonPresserFootRecommendation(text), c.common) << c.what;
    EXPECT_EQ(text, c.result) << c.what;
  }
  processor.combination = TElementPtr();
  std::string text = "untouched";
  // With nothing to compare the answer is still yes, but here the text keeps its old content,
  // unlike the case where patterns exist without a recommendation.
  EXPECT_TRUE(adapter.getCommonPresserFootRecommendation(text));
  EXPECT_EQ(text, "untouched");
}

// ---- texts ----

struct SPositionText {
  std::int32_t pattern, segment, action;
  const char* text;
};

TEST_F(RezProcessorTest, ThePositionTextEndsAtTheFirstMissingLevel) {
  load({4, 4});
  // Each level is added only if the one before was found. For {1, 3, 0} there is no segment 3, so
  // the text stops after "P1" and the valid action index 0 is never used. In {0, 0, 2} the segment
  // has only actions 0 and 1, so the text stops after "S0". Indices are padded to four characters,
  // and the old text is replaced, not extended.
  const auto cases = std::to_array<SPositionText>({
      {1, 0, 1, "title: C: C  P: idx=   1  P1  S: idx=   0  S0  A: idx=   1  action (const title)"},
      {1, 3, 0, "title: C: C  P: idx=   1  P1"},
      {-1, 0, 0, "title: C: C"},
      {0, 0, 2, "title: C: C  P: idx=   0  P0  S: idx=   0  S0"},
  });
  for (const SPositionText& c : cases) {
    std::string text = "old";
    adapter.getPositionText(text, c.pattern, c.segment, c.action);
    EXPECT_EQ(text, c.text) << c.pattern << c.segment << c.action;
  }
  processor.combination = TElementPtr();
  std::string text = "old";
  adapter.getPositionText(text, 0, 0, 0);
  EXPECT_EQ(text, "old");
}

TEST_F(RezProcessorTest, TitlesFollowTheCurrentPosition) {
  std::string title = "old";
  // Nothing is loaded yet. The call reports failure but still writes a replacement text, so the
  // return value is what tells the two apart.
  EXPECT_FALSE(adapter.getCombinationTitle(title));
  EXPECT_EQ(title, "no combination loaded....");
  load({4, 4});
  EXPECT_TRUE(adapter.getCombinationTitle(title));
  EXPECT_EQ(title, "C");
  processor.position.pattern = 1;
  processor.position.segment = 0;
  adapter.getCurrentPatternTitle(title);
  EXPECT_EQ(title, "P1");
  adapter.getCurrentSegmentTitle(title);
  EXPECT_EQ(title, "S0");
  // There are only two patterns. The segment is reached through its pattern, so a missing pattern
  // leaves both titles unwritten.
  processor.position.pattern = 5;
  title = "old";
  adapter.getCurrentPatternTitle(title);
  adapter.getCurrentSegmentTitle(title);
  EXPECT_EQ(title, "old") << "a missing pattern leaves the text alone";
}

// ---- coordinate ranges ----

TEST_F(RezProcessorTest, InCombinationModeEveryPatternIsFoldedInScaledAndWithTheGapsBetween) {
  load({4, 4});
  processor.combinationMode = true;
  // The cast is unchecked and holds because load makes every pattern a CRangedPattern.
  auto& first = static_cast<CRangedPattern&>(*pattern(0));
  auto& second = static_cast<CRangedPattern&>(*pattern(1));
  first.setRanges({1.0F, 4.0F, -4.0F, 2.0F, -2.0F, 3.0F, 1.0F, 0.5F});
  second.setRanges({0.5F, 2.0F, -1.0F, 5.0F, -1.0F, 1.0F, 2.0F, 0.1F});
  second.setProperty(reztest::floatParameter(PARI::SEW_PATTERN_SCALE_X, 2.0F, 0.1F, 10.0F));
  // Last X -1.0 and next first X 2.0 give a gap of 3.0. The scale of 2 on the second pattern does
  // not enter into it, or the gap would be 5.0.
  first.lastX = -1.0;
  second.firstX = 2.0;
  // In this mode the outputs are folded with what the caller passes in, so largest values start at
  // 0 and smallest at 9 to let any pattern win. The 7s mark the four outputs that must stay
  // untouched.
  std::array<float, 12> a{0.0F, 9.0F, 0.0F, 7.0F, 7.0F, 7.0F, 7.0F, 9.0F, 0.0F, 0.0F, 9.0F, 0.0F};
  EXPECT_TRUE(adapter.getMaxDifferenceCoords(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7],
                                             a[8], a[9], a[10], a[11]));
  // The second pattern's X step 0.5 * 2 gives way to the gap of 3 to the first.
  const std::array<float, 12> expected{3.0F, -4.0F, 4.0F, 7.0F, 7.0F, 7.0F,
                                       7.0F, -2.0F, 5.0F, 2.0F, 0.1F, 3.0F};
  // The smallest X is the lower of -4 and -1 * 2, the largest the higher of 4 and 2 * 2. Feed X is
  // not scaled: the 5 of the second pattern stays 5. The Y outputs are 2, the largest step change,
  // then 0.1, the smallest step, and 3, the widest.
  EXPECT_EQ(a, expected);
}

TEST_F(RezProcessorTest, InSingleModeTheCurrentPatternIsAssignedAndScaledByItsSegment) {
  load({4});
  auto& only = static_cast<CRangedPattern&>(*pattern(0));
  only.setRanges({1.0F, 4.0F, -4.0F, 2.0F, -2.0F, 3.0F, 1.0F, 0.5F});
  only.getChild(0)->setProperty(reztest::floatParameter(PARI::SEW_SEGMENT_SCALE_Y, 2.0F, 0.1F, 10.0F));
  std::array<float, 12> a{};
  // In single mode the values are assigned, not folded: a starting 9 would beat every largest
  // value here, yet it must be replaced. Only the four unused outputs keep it.
  a.fill(9.0F);
  // A position of -1 names no pattern, so the call fails.
  processor.position.pattern = -1;
  EXPECT_FALSE(adapter.getMaxDifferenceCoords(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7],
                                              a[8], a[9], a[10], a[11]));
  processor.position.pattern = 0;
  processor.position.segment = 0;
  EXPECT_TRUE(adapter.getMaxDifferenceCoords(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7],
                                             a[8], a[9], a[10], a[11]));
  // The segment's Y scale of 2 doubles the Y values: step change 1 to 2, smallest step 0.5 to 1,
  // widest step 3 to 6. The X values and the feeds stay as set.
  const std::array<float, 12> expected{1.0F, -4.0F, 4.0F, 9.0F, 9.0F, 9.0F,
                                       9.0F, -2.0F, 2.0F, 2.0F, 1.0F, 6.0F};
  EXPECT_EQ(a, expected);
}

TEST_F(RezProcessorTest, AMissingCurrentPatternIsTracedWithItsNumber) {
  load({4});
  // The combination has only pattern 0, so the lookup of 3 fails and that number appears in the
  // trace line.
  processor.position.pattern = 3;
  vyxtest::CTraceCapture trace;
  std::array<float, 12> a{};
  EXPECT_FALSE(adapter.getMaxDifferenceCoords(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7],
                                              a[8], a[9], a[10], a[11]));
  EXPECT_EQ(trace.lines, std::vector<std::string>{
                             "REZ/Warning/Processing> In \"CSewingController::setMaxDifferenceCoords()\""
                             "  =========>  pCombination->getChildByNumber( 3 )  failed!!!  Title: "});
}

// ---- counts and sewing modes ----

TEST_F(RezProcessorTest, ChildCountsNeedAProcessedCombination) {
  load({4, 4, 4});
  processor.position.pattern = 1;
  processor.position.segment = 0;
  std::int32_t patterns = 0, segments = 0, actions = 0;
  EXPECT_TRUE(adapter.getCurrentChildCounts(patterns, segments, actions));
  EXPECT_EQ(std::to_array({patterns, segments, actions}), std::to_array({3, 1, 2}));
  // A missing segment only makes the action count -1. The pattern and segment counts remain valid
  // and the call still succeeds.
  processor.position.segment = 4;
  EXPECT_TRUE(adapter.getCurrentChildCounts(patterns, segments, actions));
  EXPECT_EQ(std::to_array({patterns, segments, actions}), std::to_array({3, 1, -1}));
  // The combination is still loaded, but without the processed state all three counts become -1,
  // so none of the earlier results remain.
  processor.processed = false;
  EXPECT_FALSE(adapter.getCurrentChildCounts(patterns, segments, actions));
  EXPECT_EQ(std::to_array({patterns, segments, actions}), std::to_array({-1, -1, -1}));
}

TEST_F(RezProcessorTest, ASewingModeParameterCountsWhateverItsValue) {
  load({4, 4});
  // Set to false to show that having the parameter is enough. Pattern 0 lacks it, and index 2 is
  // past the last pattern, which gives no as well.
  pattern(1)->setProperty(reztest::boolParameter(PARI::SEW_LMS_IS_ACTIVE, false));
  EXPECT_FALSE(adapter.patternHasSewingModeParameter(0));
  EXPECT_TRUE(adapter.patternHasSewingModeParameter(1));
  EXPECT_FALSE(adapter.patternHasSewingModeParameter(2));
}

TEST_F(RezProcessorTest, RewindingNeedsAProcessedCombination) {
  // The double otherwise reports a processed combination, so the flag has to be cleared to get the
  // refusal.
  processor.processed = false;
  EXPECT_FALSE(adapter.rewind(0, 0, -1, false));
}

}  // namespace
}  // namespace rez_processor_test
