// The segment's processing and release: the order of the steps, the default
// parameters and control links it makes in single and combination mode, and
// the links it lets go of again.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "segment_test_support.h"
#include "stitchprogram/processor/rez/operations.h"
#include "stitchprogram/processor/rez/reference_operations.h"
#include "stitchprogram/processor/rez/rez_test_support.h"

namespace segment_processing_test {
namespace {

using REZ::CSegment;
using REZ::TElementPtr;
using REZ::TOperandPtr;
using reztest::boolParameter;
using reztest::floatParameter;
using reztest::longParameter;
using reztest::segmentOf;
using reztest::valueOf;

// Tells whether the element is registered as an observer of the link, compared by address. The
// link must not be null, and an operand that is not a CControlLink makes the reference cast throw,
// so the test fails instead of answering false.
bool observes(const TOperandPtr& link, const REZ::AElement& element) {
  const auto& observers = dynamic_cast<REZ::CControlLink&>(*link).getObservers();
  return std::find(observers.begin(), observers.end(), &element) != observers.end();
}

// Googletest makes a new fixture object for each test, so every test starts with its own tree and
// an empty list of reports. reports() returns a reference into that tree and so shows what has
// been added since the last look.
class SegmentProcessing : public testing::Test {
 protected:
  std::vector<std::string>& reports() { return tree.registrations.errors.reports; }
  reztest::CProcessingTree tree;
};

// ---- the order of the steps ----

TEST_F(SegmentProcessing, OneActionFailsAtTheFirstStepAndBuildsNothing) {
  const TElementPtr segment = tree.add({{1.0F, 1.0F}});
  EXPECT_FALSE(segment->isValid(true));
  // Compares the whole list: a default made before the check would have added a warning in front
  // of the error.
  EXPECT_EQ(reports(), std::vector<std::string>{"error 9 Segment"}) << "no default was made";
  EXPECT_TRUE(segment->getControlInputLinks().empty());
  EXPECT_TRUE(segment->getStateOutputLinks().empty());
}

TEST_F(SegmentProcessing, InconsistentFeedGeometryStopsBeforeTheRepeatStep) {
  tree.pattern->setProperty(boolParameter(PARI::SEW_LMS_IS_ACTIVE, true));
  // The y values 1 and -1 cancel out to 0, where the 1 and 1 of the other segments add up to the Y
  // extent of 2 that the feed is divided by.
  const TElementPtr segment = tree.add({{1.0F, 1.0F}, {-1.0F, -1.0F}});
  segment->setProperty(floatParameter(PARI::SEW_DYNAMIC_FEED_RANGE, 1.0F, 0.5F, 2.5F));
  segment->setProperty(boolParameter(PARI::SEW_SEGMENT_CHANGE, false));
  EXPECT_FALSE(segment->isValid(true));
  ASSERT_FALSE(reports().empty());
  // Only the last report is looked at, because the steps that ran before may have left warnings.
  // The list is asserted not to be empty first, since back() on an empty vector is undefined.
  EXPECT_EQ(reports().back().rfind("error 52 ", 0), 0U) << reports().back();
  // A failed isValid does not undo its work. The links of the finished steps remain, and those of
  // the steps after the failure are missing, so the segment is left partly built.
  EXPECT_FALSE(segment->getControlInputLink(PARI::SEW_SCALE_Y).isNull())
      << "the steps before stay";
  EXPECT_TRUE(segment->getControlInputLink(PARI::SEW_SEGMENT_CHANGE).isNull())
      << "the repeat step never ran";
}

TEST_F(SegmentProcessing, AFeedRangeReferenceThatFindsNoPropertyFailsWithAnErrorLine) {
  // Has to be the first segment added, because the reference below reaches it from the combination
  // by the indexes 0 and 0.
  const TElementPtr owner = tree.add({{1.0F, 1.0F}, {-1.0F, 1.0F}});
  owner->setProperty(floatParameter(PARI::SEW_DYNAMIC_FEED_RANGE, 1.0F, 0.5F, 2.5F));
  const TElementPtr referring = tree.add({{1.0F, 1.0F}, {-1.0F, 1.0F}});
  // The reference is set while the owner still has the property, and only then is the property
  // removed. The failure therefore shows up when the segment is processed and not when the
  // reference is stored.
  ASSERT_TRUE(referring->setRefProperty(
      PARI::SEW_DYNAMIC_FEED_RANGE,
      TOperandPtr(new REZ::CPropertyOperation(reztest::pointerTo(tree.combination.get(), 0, 0),
                                              PARI::SEW_DYNAMIC_FEED_RANGE))));
  // As a stored program may have it: the owner no longer has the property.
  ASSERT_TRUE(owner->removeProperty(PARI::SEW_DYNAMIC_FEED_RANGE));
  EXPECT_FALSE(referring->isValid(true));
  ASSERT_FALSE(reports().empty());
  EXPECT_EQ(reports().back().rfind("error 52 ", 0), 0U) << reports().back();
  EXPECT_TRUE(referring->hasRefProperty(PARI::SEW_DYNAMIC_FEED_RANGE)) << "nothing stored is lost";
}

TEST_F(SegmentProcessing, TooFewActionsAreReportedBeforeAnythingElse) {
  // A dynamic feed range without LMS would warn in a later step.
  const TElementPtr segment = tree.add({{0.0F, 0.0F}});
  segment->setProperty(floatParameter(PARI::SEW_DYNAMIC_FEED_RANGE, 1.0F, 0.5F, 2.5F));
  EXPECT_FALSE(segment->isValid(true));
  EXPECT_EQ(reports(), std::vector<std::string>{"error 9 Segment"});
}

TEST_F(SegmentProcessing, ASuppressedLocalScaleGivesConstantScalersWhateverTheSettingsSay) {
  const TElementPtr segment = tree.add({{1.0F, 1.0F}, {-1.0F, 1.0F}});
  // The flag has Y in its name but holds for X as well: the X scaler stays at 1 and the X
  // translator at 0, in spite of the scale of 2 and the offset of 0.5 set below.
  segment->setProperty(boolParameter(PARI::SEW_SEGMENT_SUPPRESS_LOCAL_SCALE_Y, true));
  segment->setProperty(floatParameter(PARI::SEW_SEGMENT_SCALE_X, 2.0F, 0.0F, 100.0F));
  segment->setProperty(floatParameter(PARI::SEW_SEGMENT_OFFSET_X, 0.5F, -1.0F, 1.0F));
  ASSERT_TRUE(segment->isValid(true));
  EXPECT_EQ(valueOf(segment->getScalerX()), 1.0);
  EXPECT_EQ(valueOf(segment->getScalerY()), 1.0);
  EXPECT_EQ(valueOf(segment->getTranslatorX()), 0.0);
}

// Having nothing to release counts as success, so a caller need not know whether the segment was
// processed before.
TEST_F(SegmentProcessing, ReleasingANeverProcessedSegmentSucceeds) {
  const TElementPtr segment = tree.add({{1.0F, 1.0F}, {-1.0F, 1.0F}});
  EXPECT_TRUE(segment->resetLinks());
}

TEST_F(SegmentProcessing, ReleaseStopsObservingTheLinksFoundUpTheTree) {
  tree.pattern->setProperty(boolParameter(PARI::SEW_LMS_IS_ACTIVE, true));
  // The mode, the sewable range and the cutting space belong to the tree and outlive the segment.
  // Releasing must therefore take the segment out of their observer lists, as the links themselves
  // do not go away.
  const TOperandPtr mode = tree.mode(5);
  const TOperandPtr sewable = tree.combination->getStateOutputLink(PARI::SEW_RANGE_SEWABLE);
  const TOperandPtr cuttingSpace =
      tree.input(floatParameter(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, 3.0F, 0.0F, 50.0F));
  TElementPtr segment = tree.add({{1.0F, 1.0F}, {-1.0F, 1.0F}});
  segment->setProperty(floatParameter(PARI::SEW_DYNAMIC_FEED_RANGE, 1.0F, 0.5F, 2.5F));
  segment->setProperty(floatParameter(PARI::SEW_LMS_CURRENT_LENGTH, 0.0F, 0.0F, 100.0F));
  segment->setProperty(boolParameter(PARI::SEW_SEGMENT_CHANGE, false));
  ASSERT_TRUE(segment->checkTree(true, false, false));
  ASSERT_TRUE(segment->isConsistent());
  // These checks come first because the ones after the release would also pass for links that the
  // segment had not observed at all.
  ASSERT_TRUE(observes(mode, *segment));
  ASSERT_TRUE(observes(sewable, *segment));
  ASSERT_TRUE(observes(cuttingSpace, *segment));

  EXPECT_TRUE(segment->resetLinks());
  EXPECT_FALSE(observes(mode, *segment));
  EXPECT_FALSE(observes(sewable, *segment));
  EXPECT_FALSE(observes(cuttingSpace, *segment));
  // The pattern and the local pointer each hold the segment, so both have to let go before it is
  // destroyed.
  tree.pattern->removeChild(segment);
  segment = TElementPtr();
  // Nothing is expected of these calls except that they return. An observer entry left behind
  // would point to the destroyed segment, and notify would call into it.
  mode->notify();
  sewable->notify();
  cuttingSpace->notify();
}

// Here the segment is destroyed without a call of resetLinks, so its destruction has to take it
// out of the observer list by itself.
TEST_F(SegmentProcessing, ADestroyedProcessedSegmentLeavesNoObserverBehind) {
  const TOperandPtr sewable = tree.combination->getStateOutputLink(PARI::SEW_RANGE_SEWABLE);
  TElementPtr segment = tree.add({{1.0F, 1.0F}, {-1.0F, 1.0F}});
  ASSERT_TRUE(segment->isValid(true));
  ASSERT_TRUE(observes(sewable, *segment));
  tree.pattern->removeChild(segment);
  segment = TElementPtr();
  // The whole list is checked for being empty, because the segment's address can no longer be used
  // for a search once it is gone.
  EXPECT_TRUE(dynamic_cast<REZ::CControlLink&>(*sewable).getObservers().empty());
  sewable->notify();
}

TEST_F(SegmentProcessing, ReleaseTakesEveryLinkItsStepsMadeAway) {
  // The settings here and below are picked so that different steps make links: balance, counter
  // and distortion.
  tree.pattern->setProperty(boolParameter(PARI::SEW_MM_COUNTER_IS_ACTIVE, true));
  const TElementPtr segment = tree.add({{1.0F, 1.0F}, {-1.0F, 1.0F}});
  segment->setProperty(boolParameter(PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_X, true));
  segment->setProperty(boolParameter(PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_Y, true));
  segment->setProperty(floatParameter(PARI::SEW_MM_COUNTER_AMOUNT, 20.0F, 0.0F, 100.0F));
  segment->setProperty(floatParameter(PARI::SEW_DISTORTION_X, 0.1F, -1.0F, 1.0F));
  ASSERT_TRUE(segment->isValid(true));
  // Makes sure that these links exist before the release; otherwise the empty maps at the end
  // would prove little.
  ASSERT_FALSE(segment->getStateOutputLink(PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_X).isNull());
  ASSERT_FALSE(segment->getControlInputLink(PARI::SEW_DISTORTION_X).isNull());
  ASSERT_FALSE(segment->getStateOutputLink(PARI::SEW_MM_COUNTER_AMOUNT_TEMP).isNull());
  EXPECT_TRUE(segment->resetLinks());
  EXPECT_TRUE(segment->getStateOutputLinks().empty());
  EXPECT_TRUE(segment->getControlInputLinks().empty());
}

TEST_F(SegmentProcessing, TheWidthIsScaledOnceTheXScalerIsBuilt) {
  const TElementPtr segment = tree.add({{3.0F, 1.0F}, {-3.0F, 1.0F}});
  ASSERT_TRUE(segment->isValid(true));
  ASSERT_TRUE(segment->isConsistent());
  // Changes the scale on the state output link, not on the property. No notify follows, so
  // getWidth has to read the scale when it is called: 3 * 0.5 = 1.5.
  segment->getStateOutputLink(PARI::SEW_SEGMENT_SCALE_X)->getParameter()->setTempFloat(0.5F);
  double width = 0.0;
  ASSERT_TRUE(segment->getWidth(width));
  EXPECT_EQ(width, 1.5) << "3 wide at half the scale";
}

// ---- defaults and links ----

TEST_F(SegmentProcessing, MissingScaleParametersAreMadeWithAWarningAndLinked) {
  const TElementPtr segment = tree.add({{1.0F, 1.0F}, {-1.0F, 1.0F}});
  ASSERT_TRUE(segment->isValid(true));
  // One warning for each of the three missing parameters: the X offset, the X scale and the Y
  // scale.
  ASSERT_EQ(reports().size(), 3U);
  for (const std::string& report : reports()) EXPECT_EQ(report.rfind("warning 2 ", 0), 0U);
  struct SDefault {
    std::int32_t id;
    double value;
  };
  // The defaults are neutral: adding 0 and multiplying by 1 leave the geometry as the actions give
  // it.
  for (const SDefault row : {SDefault{PARI::SEW_SEGMENT_OFFSET_X, 0.0},
                             SDefault{PARI::SEW_SEGMENT_SCALE_X, 1.0},
                             SDefault{PARI::SEW_SEGMENT_SCALE_Y, 1.0}}) {
    ASSERT_TRUE(segment->hasProperty(row.id)) << row.id;
    EXPECT_EQ(valueOf(segment->getStateOutputLink(row.id)), row.value) << row.id;
  }
  // Compares the parameter objects by address. A temporary change on the X link does not reach the
  // property, because the link has its own copy. For Y both are the same object, so a change to
  // one is seen in the other.
  EXPECT_NE(segment->getStateOutputLink(PARI::SEW_SEGMENT_SCALE_X)->getParameter().get(),
            segment->getProperty(PARI::SEW_SEGMENT_SCALE_X).get())
      << "the X multiplier's link holds a clone";
  EXPECT_EQ(segment->getStateOutputLink(PARI::SEW_SEGMENT_SCALE_Y)->getParameter().get(),
            segment->getProperty(PARI::SEW_SEGMENT_SCALE_Y).get());
  // The segment observes these settings so that it can react when one of them changes while it is
  // sewn.
  for (const std::int32_t id : {PARI::SEW_OFFSET_X, PARI::SEW_SCALE_X, PARI::SEW_SCALE_Y}) {
    ASSERT_FALSE(segment->getControlInputLink(id).isNull()) << id;
    EXPECT_TRUE(observes(segment->getControlInputLink(id), *segment)) << id;
  }
  EXPECT_EQ(valueOf(segment->getControlInputLink(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH)), 0.0);
}

TEST_F(SegmentProcessing, CombinationModeMakesOnlyTheDistortionsAndTheAccumulatedLength) {
  tree.input(boolParameter(PARI::SEW_MODE_IS_COMBINATION, true));
  const TElementPtr segment = tree.add({{1.0F, 1.0F}, {-1.0F, 1.0F}});
  // A distortion is set in X only, so only that one can turn up among the links.
  segment->setProperty(floatParameter(PARI::SEW_DISTORTION_X, 0.1F, -1.0F, 1.0F));
  ASSERT_TRUE(segment->isValid(true));
  EXPECT_TRUE(reports().empty());
  // With combination mode on, the missing scale is neither added nor warned about, so the
  // segment's stored properties do not grow.
  EXPECT_FALSE(segment->hasProperty(PARI::SEW_SEGMENT_SCALE_X));
  std::vector<std::int32_t> ids;
  for (const auto& link : segment->getControlInputLinks()) ids.push_back(link.first);
  // The comparison is for the complete list of ids in the order in which the links are kept, so a
  // further link would fail it.
  EXPECT_EQ(ids, (std::vector<std::int32_t>{PARI::SEW_DISTORTION_X,
                                            PARI::SEW_SEGMENT_ACCUMULATED_LENGTH}));
  EXPECT_TRUE(segment->getStateOutputLinks().empty());
}

TEST_F(SegmentProcessing, ADynamicFeedRangeFixesTheLengthFactorAtOneHalf) {
  tree.pattern->setProperty(boolParameter(PARI::SEW_LMS_IS_ACTIVE, true));
  tree.mode(5);
  const TElementPtr segment = tree.add({{1.0F, 1.0F}, {-1.0F, 1.0F}});
  segment->setProperty(floatParameter(PARI::SEW_DYNAMIC_FEED_RANGE, 1.0F, 0.5F, 2.5F));
  ASSERT_TRUE(segment->isValid(true));
  const TOperandPtr scaleY = segment->getControlInputLink(PARI::SEW_SCALE_Y);
  EXPECT_EQ(valueOf(scaleY), 0.5);
  // With the minimum and the maximum both at 0.5 the factor has no room to move. That fits the
  // missing observer and the missing Y scale output below: there is no change to react to.
  EXPECT_EQ(scaleY->getParameter()->getMin()->getDouble(), 0.5);
  EXPECT_EQ(scaleY->getParameter()->getMax()->getDouble(), 0.5);
  EXPECT_FALSE(observes(scaleY, *segment));
  EXPECT_TRUE(segment->getStateOutputLink(PARI::SEW_SEGMENT_SCALE_Y).isNull());
  EXPECT_FALSE(segment->hasProperty(PARI::SEW_SEGMENT_SCALE_Y));
  EXPECT_EQ(reports().size(), 2U) << "offset and X scale only";
  // This is the feed range and not the length factor, though both are 0.5 here. Mode 5 has moved
  // the range from 1.0 to its minimum, and the Y scaler divides that by the extent: 0.5 / 2.0 =
  // 0.25.
  EXPECT_EQ(valueOf(segment->getControlInputLink(PARI::SEW_DYNAMIC_FEED_RANGE)), 0.5)
      << "measuring feeds at the smallest step";
  EXPECT_EQ(valueOf(segment->getScalerY()), 0.5 / 2.0) << "the smallest over the Y extent";
}

TEST_F(SegmentProcessing, ReferenceGeometryInXKeepsTheSegmentFromItsOwnXSettings) {
  const TElementPtr segment = tree.add({{1.0F, 1.0F}, {-1.0F, 1.0F}});
  // An offset and an extent together replace the segment's own X geometry. The segment then makes
  // no X links and adds no X defaults, so just the warning for the Y scale is left.
  segment->setRefOffX(TOperandPtr(new REZ::CConstantOperation(0.5)));
  segment->setRefExtX(TOperandPtr(new REZ::CConstantOperation(3.0)));
  ASSERT_TRUE(segment->isValid(true));
  for (const std::int32_t id : {PARI::SEW_OFFSET_X, PARI::SEW_SCALE_X}) {
    EXPECT_TRUE(segment->getControlInputLink(id).isNull()) << id;
  }
  for (const std::int32_t id : {PARI::SEW_SEGMENT_OFFSET_X, PARI::SEW_SEGMENT_SCALE_X}) {
    EXPECT_TRUE(segment->getStateOutputLink(id).isNull()) << id;
    EXPECT_FALSE(segment->hasProperty(id)) << id;
  }
  EXPECT_EQ(reports().size(), 1U) << "the Y scale only";
  double width = 0.0;
  EXPECT_TRUE(segment->getWidth(width));
  // The actions alone would give a width of 1, as their x values are 1 and -1.
  EXPECT_EQ(width, 3.0) << "the reference extent";
}

TEST_F(SegmentProcessing, AStitchCounterWinsOverAMillimetreCounter) {
  const TElementPtr segment = tree.add({{1.0F, 1.0F}, {-1.0F, 1.0F}});
  // Neither counter is switched on at the pattern, so the links come from the segment's properties
  // alone. With both amounts present only the stitch counter gets its links, and the millimetre
  // amount stays a plain property.
  segment->setProperty(longParameter(PARI::SEW_STITCH_COUNTER_AMOUNT, 4, 0, 99));
  segment->setProperty(floatParameter(PARI::SEW_MM_COUNTER_AMOUNT, 20.0F, 0.0F, 100.0F));
  ASSERT_TRUE(segment->isValid(true));
  EXPECT_FALSE(segment->getControlInputLink(PARI::SEW_STITCH_COUNTER_AMOUNT).isNull());
  EXPECT_FALSE(segment->getStateOutputLink(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP).isNull());
  EXPECT_TRUE(segment->getControlInputLink(PARI::SEW_MM_COUNTER_AMOUNT).isNull());
  EXPECT_TRUE(segment->getStateOutputLink(PARI::SEW_MM_COUNTER_AMOUNT_TEMP).isNull());
}

TEST_F(SegmentProcessing, TheMeasuredLengthStartsAtFiveTheCuttingSpaceOrTheReference) {
  struct SCase {
    const char* name;
    bool change;
    bool reference;
    double expected;
  };
  // The rows show the order of choice. The last one has both a segment change and a reference, and
  // the reference's 7 wins over the cutting space's 12.
  constexpr std::array kCases{
      SCase{"neither", false, false, 5.0},
      SCase{"segment change with cutting space", true, false, 12.0},
      SCase{"reference extent", true, true, 7.0},
  };
  // Present for every row, the first included. The 5 expected there shows that the cutting space
  // is used only together with a segment change.
  tree.input(floatParameter(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, 12.0F, 0.0F, 50.0F));
  for (const SCase& row : kCases) {
    const TElementPtr segment = tree.add({{1.0F, 1.0F}, {-1.0F, 1.0F}});
    segment->setProperty(floatParameter(PARI::SEW_LMS_CURRENT_LENGTH, 0.0F, 0.0F, 100.0F));
    if (row.change) segment->setProperty(boolParameter(PARI::SEW_SEGMENT_CHANGE, false));
    if (row.reference) segment->setRefExtY(TOperandPtr(new REZ::CConstantOperation(7.0)));
    ASSERT_TRUE(segment->isValid(true)) << row.name;
    EXPECT_FLOAT_EQ(valueOf(segment->getStateOutputLink(PARI::SEW_LMS_LENGTH_TEMP)),
                    row.expected)
        << row.name;
  }
}

TEST_F(SegmentProcessing, CounterSequencesCountDownAndTellWhenNoneIsLeft) {
  struct SCase {
    std::int32_t start;
    std::int32_t left;
    bool noneLeft;
  };
  const TElementPtr segment = tree.add({{1.0F, 1.0F}, {-1.0F, 1.0F}});
  // Without sequences the answer is false as well, so false does not mean that some are left.
  EXPECT_FALSE(segmentOf(segment).decrementCounterSequences()) << "without sequences";
  // True comes only with the step that reaches 0: from 1 to 0 gives true, from 3 to 2 gives false.
  for (const SCase row : {SCase{1, 0, true}, SCase{3, 2, false}}) {
    // The second round's input takes the place of the first one under the same id, as its 3
    // counting down to 2 shows.
    const TOperandPtr sequences = tree.input(
        longParameter(PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES, row.start, 0, 9));
    EXPECT_EQ(segmentOf(segment).decrementCounterSequences(), row.noneLeft) << row.start;
    EXPECT_EQ(valueOf(sequences), row.left) << row.start;
  }
}

TEST_F(SegmentProcessing, TaperingSegmentsGetTheirAnglesByPosition) {
  tree.pattern->setProperty(boolParameter(PARI::SEW_TAPERING_IS_ACTIVE, true));
  std::vector<TElementPtr> segments;
  // All four segments are in the pattern before the first is processed, because the angle depends
  // on the position among them.
  for (int i = 0; i < 4; ++i) segments.push_back(tree.add({{1.0F, 1.0F}, {-1.0F, 1.0F}}));
  // An angle set on the segment is kept, so index 1 has 30 and no default.
  segments[1]->setProperty(floatParameter(PARI::SEW_SEGMENT_TAPERING_ANGLE, 30.0F, -90.0F, 90.0F));
  // The defaults do not simply alternate with the index: 0 and 2 have opposite signs, while 0 and
  // 3 have the same one.
  const std::array<double, 4> expected{45.0, 30.0, -45.0, 45.0};
  for (std::size_t i = 0; i < segments.size(); ++i) {
    ASSERT_TRUE(segments[i]->isValid(true)) << i;
    EXPECT_EQ(valueOf(segments[i]->getControlInputLink(PARI::SEW_SEGMENT_TAPERING_ANGLE)),
              expected[i])
        << i;
    EXPECT_EQ(valueOf(segments[i]->getControlInputLink(
                  PARI::SEW_SEGMENT_TAPERING_CENTER_LINE_POSITION)),
              0.0);
  }
}

TEST_F(SegmentProcessing, CheckingAProcessedSegmentCopiesItsOffsetIntoTheSetting) {
  const TElementPtr segment = tree.add({{1.0F, 1.0F}, {-1.0F, 1.0F}});
  // Checking does not process the segment itself; before isValid(true) it fails and reports an
  // error.
  EXPECT_FALSE(segment->checkValidated());
  EXPECT_EQ(reports().back(), "error 34 Segment");
  ASSERT_TRUE(segment->isValid(true));
  // Changes the property without a notify, so it is checkValidated that carries the 0.25 over to
  // the setting.
  segment->getProperty(PARI::SEW_SEGMENT_OFFSET_X)->setTempFloat(0.25F);
  EXPECT_TRUE(segment->checkValidated());
  EXPECT_EQ(valueOf(segment->getControlInputLink(PARI::SEW_OFFSET_X)), 0.25);
}

}  // namespace
}  // namespace segment_processing_test
