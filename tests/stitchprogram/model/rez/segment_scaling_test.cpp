// The segment's scaling and mirroring: scale factors and limits, the
// restriction errors, the scaler and translator trees, and the vertical
// mirror of the actions.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "segment_test_support.h"
#include "stitchprogram/processor/rez/rez_test_support.h"

namespace segment_scaling_test {
namespace {

using REZ::TElementPtr;
using REZ::TOperandPtr;
using reztest::boolParameter;
using reztest::floatParameter;
using reztest::segmentOf;
using reztest::valueOf;

// The link must have a parameter with both limits; nothing is checked here. The tests read limits
// only after the segment has made its links.
double minOf(const TOperandPtr& link) { return link->getParameter()->getMin()->getDouble(); }
double maxOf(const TOperandPtr& link) { return link->getParameter()->getMax()->getDouble(); }

// The segment from add() has Y steps of 1 and 2. The largest, 2, is the divisor for the Y factor
// in the tests below.
class SegmentScaling : public testing::Test {
 protected:
  TElementPtr add() { return tree.add({{1.0F, 1.0F}, {-1.0F, 2.0F}}); }
  std::vector<std::string>& reports() { return tree.registrations.errors.reports; }
  reztest::CProcessingTree tree;
};

// ---- factors and limits ----

TEST_F(SegmentScaling, TheWidthSettingRunsOverTheSewableShareOfTheMachine) {
  // The sewable range lies in the limits, not in the value: -2 to 2 is a width of 4, and 4 of the
  // machine's 10 makes the setting's maximum 0.4.
  tree.output(floatParameter(PARI::SEW_RANGE_SEWABLE, 0.0F, -2.0F, 2.0F));
  // The pattern runs from -1 to 3, so its width is 4 and the factor is 10 / 4 = 2.5.
  tree.patternBounds(-1.0F, 0.0F, 3.0F, 1.0F);
  const TElementPtr segment = add();
  ASSERT_TRUE(segment->isValid(true));
  EXPECT_EQ(segmentOf(segment).getScaleFactorX(), 2.5) << "machine 10 over pattern 4";
  const TOperandPtr setting = segment->getControlInputLink(PARI::SEW_SCALE_X);
  EXPECT_FLOAT_EQ(minOf(setting), 0.0F);
  EXPECT_FLOAT_EQ(maxOf(setting), 0.4F) << "sewable 4 of 10";
  const TOperandPtr multiplier = segment->getStateOutputLink(PARI::SEW_SEGMENT_SCALE_X);
  // The multiplier's maximum is the setting's maximum carried over to the segment's own scale: 0.4
  // * 2.5 = 1.0.
  EXPECT_FLOAT_EQ(maxOf(multiplier), 1.0F) << "0.4 times the factor";
  // The new range also has to reach the notifier, with the observers told and the link itself not.
  const auto* handed = tree.notifier.last("setControlLinkRange", PARI::SEW_SCALE_X);
  ASSERT_NE(handed, nullptr);
  EXPECT_FLOAT_EQ(handed->maximum, 0.4F);
  EXPECT_TRUE(handed->notifyObservers);
  EXPECT_FALSE(handed->notifyLink);
}

TEST_F(SegmentScaling, ANarrowSewableWidthClosesTheWidthSetting) {
  // Both limits are 2, so the sewable width is 0 and so is the setting's maximum. The segment asks
  // for a scale of at least 0.5, which would lie above it; the minimum gives way so that the range
  // is never upside down.
  tree.output(floatParameter(PARI::SEW_RANGE_SEWABLE, 0.0F, 2.0F, 2.0F));
  const TElementPtr segment = add();
  segment->setProperty(floatParameter(PARI::SEW_SEGMENT_SCALE_X, 1.0F, 0.5F, 100.0F));
  ASSERT_TRUE(segment->isValid(true));
  const TOperandPtr setting = segment->getControlInputLink(PARI::SEW_SCALE_X);
  EXPECT_EQ(minOf(setting), 0.0) << "lowered to the maximum";
  EXPECT_EQ(maxOf(setting), 0.0);
}

// The factor is the machine width 10 over the pattern's width: 10 / 5 = 2 from the bounds, and 10
// / 20 = 0.5 once the pattern has a width of its own, which goes before the bounds. A width of 0
// gives the neutral factor 1 instead of a division by zero.
TEST_F(SegmentScaling, ThePatternsOwnWidthOrItsBoundsGiveTheFactor) {
  struct SCase {
    const char* name;
    float boundsWidth;
    float extrema;  // negative: none
    double factor;
  };
  constexpr std::array kCases{
      SCase{"no width", 0.0F, -1.0F, 1.0},
      SCase{"bounds", 5.0F, -1.0F, 2.0},
      SCase{"own width 20", 5.0F, 20.0F, 0.5},
  };
  // The rows share the fixture's tree, and the extrema property stays on the pattern once it is
  // set. The row that sets it must therefore remain the last.
  for (const SCase& row : kCases) {
    tree.patternBounds(0.0F, 0.0F, row.boundsWidth, 1.0F);
    if (row.extrema >= 0.0F) {
      tree.pattern->setProperty(
          floatParameter(PARI::SEW_PATTERN_EXTREMA_X, row.extrema, 0.0F, 100.0F));
    }
    const TElementPtr segment = add();
    // The X configuration is called by itself, without validating the segment, so only the factor
    // is under test.
    EXPECT_TRUE(segmentOf(segment).configureScaleX()) << row.name;
    EXPECT_EQ(segmentOf(segment).getScaleFactorX(), row.factor) << row.name;
  }
}

TEST_F(SegmentScaling, TheLengthSettingGetsAThousandthAboveTheComputedMaximum) {
  // The measure has to be published before the segment is validated, because the Y factor is
  // worked out then: 8 / 2 = 4.
  reztest::CProcessingTree::publishMeasureY(8.0F);
  const TElementPtr segment = add();
  ASSERT_TRUE(segment->isValid(true));
  EXPECT_EQ(segmentOf(segment).getScaleFactorY(), 4.0) << "measure 8 over the largest step 2";
  const TOperandPtr setting = segment->getControlInputLink(PARI::SEW_SCALE_Y);
  EXPECT_FLOAT_EQ(minOf(setting), 0.0F);
  // The computed maximum is 4 / 4 = 1, and the setting gets 0.001 on top. The multiplier below
  // stays at 4.0 and not at 4.004, so the addition belongs to the setting alone.
  EXPECT_FLOAT_EQ(maxOf(setting), 1.001F);
  const TOperandPtr multiplier = segment->getStateOutputLink(PARI::SEW_SEGMENT_SCALE_Y);
  EXPECT_FLOAT_EQ(maxOf(multiplier), 4.0F);
  const auto* handed = tree.notifier.last("setControlLinkRange", PARI::SEW_SCALE_Y);
  ASSERT_NE(handed, nullptr);
  EXPECT_FLOAT_EQ(handed->maximum, 1.001F);
}

TEST_F(SegmentScaling, WithoutAPublishedMeasureTheLengthLimitsStayAsTheyWere) {
  // No measure is published in this test. The factor then stays at 1, the limits are not touched,
  // and no Y range is handed to the notifier, which the null answer at the end shows.
  const TElementPtr segment = add();
  ASSERT_TRUE(segment->isValid(true));
  const TOperandPtr setting = segment->getControlInputLink(PARI::SEW_SCALE_Y);
  EXPECT_EQ(minOf(setting), 0.0);
  EXPECT_EQ(maxOf(setting), 1.0) << "as the setting was made";
  EXPECT_EQ(segmentOf(segment).getScaleFactorY(), 1.0);
  EXPECT_EQ(tree.notifier.last("setControlLinkRange", PARI::SEW_SCALE_Y), nullptr);
}

// Each case in a tree of its own.
TEST(SegmentScalingTrees, ScaleRestrictionsThatCannotHoldAreReported) {
  // A smallest step of 200 cannot be met in any row, but the check that notices it differs.
  // Without a largest-step limit the limits of the actions already contradict each other (errors
  // 15 and 16). With a limit of 1000 those agree, and the conflict appears only against the target
  // (errors 20 and 21).
  struct SCase {
    const char* name;
    std::int32_t minStepId;
    std::int32_t maxStepId;
    float maxStepLimit;  // 0: no largest-step limit
    const char* report;
    const char* text;  // the error table's
  };
  constexpr std::array kCases{
      SCase{"actions in X", PARI::SEW_MIN_STEP_X, PARI::SEW_MAX_STEP_X, 0.0F,
            "error 15 ScaleMinActionsX > ScaleMaxActionsX",
            "Invalid actuator-scale-restriction in x-direction"},
      SCase{"target in X", PARI::SEW_MIN_STEP_X, PARI::SEW_MAX_STEP_X, 1000.0F,
            "error 20 ScaleMinTarget > ScaleMaxTarget", "Fatal scale restriction in x-direction"},
      SCase{"actions in Y", PARI::SEW_MIN_STEP_Y, PARI::SEW_MAX_STEP_Y, 0.0F,
            "error 16 ScaleMinActionsY > ScaleMaxActionsY",
            "Invalid actuator-scale-restriction in y-direction"},
      SCase{"target in Y", PARI::SEW_MIN_STEP_Y, PARI::SEW_MAX_STEP_Y, 1000.0F,
            "error 21 ScaleMinTarget > ScaleMaxTarget", "Fatal scale restriction in y-direction"},
  };
  for (const SCase& row : kCases) {
    reztest::CProcessingTree fresh;
    // Value, minimum and maximum are all 200, so the smallest step cannot move away from it.
    fresh.input(floatParameter(row.minStepId, 200.0F, 200.0F, 200.0F));
    // For a limit of 0 the input is left out altogether; it is not created with a range of 0.
    if (row.maxStepLimit > 0.0F) {
      fresh.input(floatParameter(row.maxStepId, 0.0F, -row.maxStepLimit, row.maxStepLimit));
    }
    const TElementPtr segment = fresh.add({{1.0F, 1.0F}, {-1.0F, -1.0F}});
    EXPECT_FALSE(segment->isValid(true)) << row.name;
    const std::vector<std::string>& seen = fresh.registrations.errors.reports;
    ASSERT_FALSE(seen.empty()) << row.name;
    EXPECT_EQ(seen.back(), row.report) << row.name;
    // "error " is six characters long, so the substring starts at the number, and stoi stops at
    // the blank behind it: "error 15 Scale..." gives 15. The code then fetches the table's text
    // for the same error.
    const std::int32_t code = std::stoi(std::string(row.report).substr(6));
    EXPECT_EQ(REZ::CDefaultErrorTable::getInstance()->getErrorString(code), row.text) << row.name;
  }
  // The table was created by the getInstance() calls in the loop, so it is released once, after
  // the last row.
  REZ::CDefaultErrorTable::destroyInstance();
}

// ---- scaler and translator trees ----

// Each case in a tree of its own.
TEST(SegmentScalingTrees, TheXScalerFollowsTheMirrorFlagsAndTheZoom) {
  // Each set mirror flag turns the sign once, so two of them cancel: segment and pattern together
  // give +2, the combination alone gives a minus. The zoom multiplies on top: 2 * 1.5 * -1 = -3.
  struct SCase {
    bool segmentMirror;
    bool patternMirror;
    bool combinationMirror;
    float zoom;  // 0: none
    double expected;
  };
  constexpr std::array kCases{
      SCase{false, false, false, 0.0F, 2.0},  SCase{true, false, false, 0.0F, -2.0},
      SCase{true, true, false, 0.0F, 2.0},    SCase{false, true, true, 0.0F, 2.0},
      SCase{false, false, true, 1.5F, -3.0},
  };
  for (const SCase& row : kCases) {
    reztest::CProcessingTree fresh;
    fresh.input(boolParameter(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, row.combinationMirror));
    // The combination's flag is an input, while the pattern's mirror and zoom are read from
    // control input links of the pattern, so they are attached there before the segment is added.
    fresh.pattern->addControlInputLink(
        PARI::SEW_PATTERN_MIRROR_HORIZONTAL,
        TOperandPtr(new REZ::CControlLink(
            boolParameter(PARI::SEW_PATTERN_MIRROR_HORIZONTAL, row.patternMirror))));
    // A zoom of 0 in the table means that the pattern gets no zoom link, which must act like a
    // factor of 1.
    if (row.zoom > 0.0F) {
      fresh.pattern->addControlInputLink(
          PARI::SEW_ZOOM_X, TOperandPtr(new REZ::CControlLink(
                                floatParameter(PARI::SEW_ZOOM_X, row.zoom, 0.0F, 10.0F))));
    }
    const TElementPtr segment = fresh.add({{1.0F, 1.0F}, {-1.0F, 2.0F}});
    segment->setProperty(
        boolParameter(PARI::SEW_SEGMENT_MIRROR_HORIZONTAL, row.segmentMirror));
    ASSERT_TRUE(segment->isValid(true));
    ASSERT_TRUE(segment->isConsistent());
    // The multiplier's link exists only after the validation above. Setting it to 2 at this point
    // gives the table a magnitude that differs from the neutral 1.
    segment->getStateOutputLink(PARI::SEW_SEGMENT_SCALE_X)->getParameter()->setTempFloat(2.0F);
    EXPECT_FLOAT_EQ(valueOf(segment->getScalerX()), row.expected)
        << row.segmentMirror << row.patternMirror << row.combinationMirror << row.zoom;
  }
}

// Each case in a tree of its own.
TEST(SegmentScalingTrees, TheYScalerReversesOnlyWhereReversingIsAllowed) {
  // The temporary reverse counts only while it is not banned, and the permanent one turns the sign
  // again. Temporary and permanent together give 1. If the temporary one is banned, the permanent
  // one is left alone and gives -1.
  struct SCase {
    bool temporary;
    bool temporaryBanned;
    bool permanent;
    double expected;
  };
  constexpr std::array kCases{
      SCase{false, false, false, 1.0}, SCase{true, false, false, -1.0},
      SCase{true, true, false, 1.0},   SCase{true, true, true, -1.0},
      SCase{true, false, true, 1.0},
  };
  for (const SCase& row : kCases) {
    reztest::CProcessingTree fresh;
    fresh.input(boolParameter(PARI::SEW_TEMPORARY_REVERSE_Y, row.temporary));
    fresh.input(boolParameter(PARI::SEW_PERMANENT_REVERSE_Y, row.permanent));
    // The ban is published as an output, unlike the two reverse switches, which are inputs.
    fresh.output(boolParameter(PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED, row.temporaryBanned));
    const TElementPtr segment = fresh.add({{1.0F, 1.0F}, {-1.0F, 2.0F}});
    ASSERT_TRUE(segment->isValid(true));
    EXPECT_EQ(valueOf(segment->getScalerY()), row.expected)
        << row.temporary << row.temporaryBanned << row.permanent;
  }
}

TEST_F(SegmentScaling, TheTranslatorIsTheSegmentsOffset) {
  const TElementPtr segment = add();
  segment->setProperty(floatParameter(PARI::SEW_SEGMENT_OFFSET_X, 0.25F, -1.0F, 1.0F));
  ASSERT_TRUE(segment->isValid(true));
  EXPECT_EQ(valueOf(segment->getTranslatorX()), 0.25);
  // Only the property changes here and the segment is not validated again, so the translator has
  // to hold on to the parameter and not to the number it had before.
  segment->getProperty(PARI::SEW_SEGMENT_OFFSET_X)->setTempFloat(-0.5F);
  EXPECT_EQ(valueOf(segment->getTranslatorX()), -0.5) << "read afresh";
}

// ---- the vertical mirror ----

struct SActionState {
  // The tag shows which action's properties ended up where. Properties can move independently of
  // the coordinates, so comparing positions alone would not notice it.
  float x;
  float y;
  float feedX;
  std::int32_t tag;  // the SEW_ACTION_SKIP value it carries; -1: none
};

// The third argument of mirrorVertical chooses the kind of start in these tests: 1 is the regular
// one, 0 the irregular one.
class SegmentMirror : public SegmentScaling {
 protected:
  // Four actions tagged 0 .. 3 through a property.
  TElementPtr fourActions() {
    // The X values are steps, and 0.5 + 1 - 2 + 0.5 = 0, so the segment is closed. Y and feed
    // differ from action to action, so every exchange can be seen in the result.
    const TElementPtr segment =
        tree.add({{0.5F, 0.0F, 0.1F}, {1.0F, 2.0F, 0.2F}, {-2.0F, 3.0F, 0.3F}, {0.5F, 4.0F, 0.4F}});
    for (std::int32_t i = 0; i < 4; ++i) {
      segment->getChild(i)->setProperty(reztest::longParameter(PARI::SEW_ACTION_SKIP, i));
    }
    return segment;
  }
  static std::vector<SActionState> stateOf(const TElementPtr& segment) {
    std::vector<SActionState> states;
    for (std::int32_t i = 0; i < segment->getChildCount(); ++i) {
      const TElementPtr action = segment->getChild(i);
      const PARI::TParameterPtr tag = action->getProperty(PARI::SEW_ACTION_SKIP);
      // A missing tag is written down as -1, which cannot be mistaken for one of the tags 0 to 3.
      states.push_back({action->getX(), action->getY(), action->getFFX(),
                        tag.isNull() ? -1 : tag->getValue(PARI::TEMP, true)->getLong()});
    }
    return states;
  }
  static void expectStates(const std::vector<SActionState>& seen,
                           const std::vector<SActionState>& expected, const char* name) {
    // The sizes are asserted first because the loop indexes both lists with the same counter.
    ASSERT_EQ(seen.size(), expected.size()) << name;
    for (std::size_t i = 0; i < seen.size(); ++i) {
      EXPECT_FLOAT_EQ(seen[i].x, expected[i].x) << name << " action " << i;
      EXPECT_FLOAT_EQ(seen[i].y, expected[i].y) << name << " action " << i;
      EXPECT_FLOAT_EQ(seen[i].feedX, expected[i].feedX) << name << " action " << i;
      EXPECT_EQ(seen[i].tag, expected[i].tag) << name << " action " << i;
    }
  }
};

TEST_F(SegmentMirror, AnIrregularStartSewsTheMiddleBackwards) {
  const TElementPtr segment = fourActions();
  // Bare pointers are kept to compare identity: the mirror has to rearrange the same action
  // objects and not replace them.
  std::vector<REZ::AElement*> before;
  for (std::int32_t i = 0; i < 4; ++i) before.push_back(segment->getChild(i).get());
  segment->mirrorVertical(0.5F, 0.0F, 0, 0);
  // The first and the last action keep their places and the two between them change over. Their X
  // and feed values turn sign, so the step of -2 becomes 2 and now comes second. The start becomes
  // -0.5.
  const std::vector<REZ::AElement*> order{before[0], before[2], before[1], before[3]};
  for (std::int32_t i = 0; i < 4; ++i) EXPECT_EQ(segment->getChild(i).get(), order[i]) << i;
  // Each shifted action takes the properties of the one after it.
  expectStates(stateOf(segment),
               {{-0.5F, 0.0F, 0.0F, 0},
                {2.0F, 3.0F, -0.3F, 1},
                {-1.0F, 2.0F, -0.2F, 1},
                {-0.5F, 4.0F, -0.4F, 1}},
               "irregular");
}

TEST_F(SegmentMirror, ARegularStartTakesTheLastActionsStepSecond) {
  const TElementPtr segment = fourActions();
  std::vector<REZ::AElement*> before;
  for (std::int32_t i = 0; i < 4; ++i) before.push_back(segment->getChild(i).get());
  segment->mirrorVertical(0.5F, 0.0F, 1, 0);
  // Here the objects stay where they are and the values move instead. Y after the start runs
  // backwards as 4, 3, 2, and the feeds follow as -0.4, -0.3, -0.2.
  for (std::int32_t i = 0; i < 4; ++i) EXPECT_EQ(segment->getChild(i).get(), before[i]) << i;
  // X: 0.5, -(0.5 + 0.5 + 0) = -1, 2, then closing -(0.5 - 1 + 2) = -1.5.
  expectStates(stateOf(segment),
               {{0.5F, 0.0F, 0.0F, 0},
                {-1.0F, 4.0F, -0.4F, 2},
                {2.0F, 3.0F, -0.3F, 3},
                {-1.5F, 2.0F, -0.2F, 3}},
               "regular");
}

// With two actions there is nothing in between to exchange. The start is 0.75 or its negative, the
// second step is the opposite so that the segment closes, and tag 1 stays on the second action.
TEST_F(SegmentMirror, TwoActionsKeepTheirProperties) {
  const TElementPtr segment = tree.add({{0.5F, 1.0F, 0.1F}, {-0.5F, 2.0F, 0.3F}});
  segment->getChild(1)->setProperty(reztest::longParameter(PARI::SEW_ACTION_SKIP, 1));
  for (const bool regular : {true, false}) {
    segment->mirrorVertical(0.75F, 0.0F, regular ? 1 : 0, 0);
    const float start = regular ? 0.75F : -0.75F;
    expectStates(stateOf(segment), {{start, 0.0F, 0.0F, -1}, {-start, 2.0F, -0.3F, 1}},
                 regular ? "regular" : "irregular");
    // The mirror turned this feed to -0.3. It is set back so that the second pass starts from the
    // same value; otherwise it would turn to +0.3 and miss the shared expectation.
    segment->getChild(1)->setFFX(0.3F);
  }
}

TEST_F(SegmentMirror, AnOpenSegmentOnlyWarns) {
  // The steps 5 and 1 add up to 6, so the segment does not return to its beginning. It is mirrored
  // all the same, and with a start of 0 the closing step is 0 as well.
  const TElementPtr segment = tree.add({{5.0F, 1.0F}, {1.0F, 1.0F}});
  segment->mirrorVertical(0.0F, 0.0F, 1, 0);
  EXPECT_EQ(segment->getChildCount(), 2);
  EXPECT_FLOAT_EQ(segment->getChild(1)->getX(), 0.0F) << "closed at the start";
}

TEST_F(SegmentMirror, OneActionOrNoParentChangesNothing) {
  const TElementPtr single = tree.add({{0.5F, 1.0F, 0.1F}});
  // The start 2.0 differs from the stored 0.5, so an unchanged 0.5 shows that the call did
  // nothing.
  single->mirrorVertical(2.0F, 0.0F, 1, 0);
  EXPECT_FLOAT_EQ(single->getChild(0)->getX(), 0.5F);
  // Created directly and not through the tree, so this segment has two actions but no parent.
  const TElementPtr alone = reztest::newRealSegment({{0.5F, 1.0F}, {-0.5F, 1.0F}});
  alone->mirrorVertical(2.0F, 0.0F, 1, 0);
  EXPECT_FLOAT_EQ(alone->getChild(0)->getX(), 0.5F);
}

}  // namespace
}  // namespace segment_scaling_test
