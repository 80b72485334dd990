// The pattern's validation: its installers and removers, the completion of
// missing properties (after reading and before insertion), the sibling
// zoom, adjustable patterns and the dispatch of link notifications.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "pattern_test_support.h"
#include "support/trace_capture.h"

namespace pattern_links_test {
namespace {

using REZ::CPattern;
using REZ::TElementPtr;
using REZ::TOperandPtr;
using reztest::boolParameter;
using reztest::floatParameter;
using reztest::longParameter;
using reztest::valueOf;

// Collects the ids of a link map in ascending order, so that comparisons do not depend on how the
// map orders its entries. The links themselves are not looked at.
std::vector<std::int32_t> idsOf(const REZ::AElement::TLinks& links) {
  std::vector<std::int32_t> ids;
  for (const auto& link : links) ids.push_back(link.first);
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Takes its argument by value, so the expected lists can be written in a readable order and stay
// unchanged.
std::vector<std::int32_t> sorted(std::vector<std::int32_t> ids) {
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Tells whether the element is registered as an observer, compared by address. The link must not
// be null. The cast is to a reference, so a link of another class throws std::bad_cast instead of
// passing as not observed.
bool observes(const TOperandPtr& link, const REZ::AElement& element) {
  const auto& observers = dynamic_cast<REZ::CControlLink&>(*link).getObservers();
  return std::find(observers.begin(), observers.end(), &element) != observers.end();
}

// A pattern with one segment, in a tree that is not in combination mode. Tests that need the mode
// build their own tree with true. The segment is added in the constructor body, when the tree
// member already exists.
class PatternLinks : public testing::Test {
 protected:
  PatternLinks() { tree.add({{-1.0F, 1.0F}, {2.0F, 1.0F}}); }
  void give(const PARI::TParameterPtr& parameter) { tree.pattern->setProperty(parameter); }
  reztest::CPatternTree tree{false};
};

// Each installer with its properties, what it files, and its remover.
struct SInstaller {
  // Despite its name, boolProperties lists ids that the test sets as long parameters of value 1.
  // The inputs and outputs are the complete sets of links expected after install, including some
  // for which no property was given.
  const char* name;
  std::vector<std::int32_t> boolProperties;
  bool (CPattern::*install)();
  bool (CPattern::*remove)();
  std::vector<std::int32_t> inputs;
  std::vector<std::int32_t> outputs;
};

TEST_F(PatternLinks, EachInstallerFilesItsLinksAndItsRemoverTakesThemAllAway) {
  // The skip row pairs its installer with removeGeometryLinks, so that remover has to take away
  // the skip link as well as the geometry links. The repeat row lists no properties because its
  // repeat count is given to every row in the loop.
  const SInstaller installers[] = {
      {"counter", {PARI::SEW_MM_COUNTER_IS_ACTIVE}, &CPattern::installCounterLinks,
       &CPattern::removeCounterLinks,
       {PARI::SEW_MM_COUNTER_IS_ACTIVE, PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES}, {}},
      {"skip", {PARI::SEW_SKIP_STITCHES_COUNT}, &CPattern::installSkipStitchesLink,
       &CPattern::removeGeometryLinks, {PARI::SEW_SKIP_STITCHES_COUNT}, {}},
      {"info", {PARI::SEW_PATTERN_NUMBER, PARI::SEW_PATTERN_FAMILY, PARI::SEW_FINALIZE_PATTERN},
       &CPattern::installInfoLinks, &CPattern::removeInfoLinks, {},
       {PARI::SEW_PATTERN_NUMBER, PARI::SEW_PATTERN_FAMILY, PARI::SEW_FINALIZE_PATTERN}},
      {"accessory",
       {PARI::SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE, PARI::VYX_PRESSER_FOOT_RECOMMENDATION,
        PARI::VYX_NEEDLE_ACCESSORIES},
       &CPattern::installAccessoryLinks, &CPattern::removeAccessoryLinks,
       {PARI::VYX_PRESSER_FOOT_RECOMMENDATION},
       {PARI::SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE, PARI::VYX_NEEDLE_ACCESSORIES}},
      {"manual", {PARI::SEW_MANUAL_IS_ACTIVE}, &CPattern::installManualLink,
       &CPattern::removeManualLink, {PARI::SEW_MANUAL_IS_ACTIVE}, {}},
      {"length", {PARI::SEW_LMS_IS_ACTIVE, PARI::SEW_PATTERN_CUTTING_SPACE_SYMETRY_IS_RIGHT},
       &CPattern::installLengthLinks, &CPattern::removeLengthLinks,
       {PARI::SEW_LMS_IS_ACTIVE, PARI::SEW_PATTERN_CUTTING_SPACE_SYMETRY_IS_RIGHT},
       {PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED}},
      {"repeat", {}, &CPattern::installRepeatLinks, &CPattern::removeRepeatLinks,
       {PARI::SEW_PATTERN_REPEAT_COUNT}, {PARI::SEW_PATTERN_REPEAT_REMAINDER}},
      {"securing", {PARI::KLV_INSERT_SECURING_STITCHES}, &CPattern::installSecuringLinks,
       &CPattern::removeSecuringLinks,
       {PARI::SEW_INSERT_SECURING_STITCHES, PARI::KLV_INSERT_SECURING_STITCHES}, {}},
      {"tapering",
       {PARI::SEW_TAPERING_IS_ACTIVE, PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION,
        PARI::SEW_PATTERN_TAPERING_ANGLE, PARI::SEW_PATTERN_TAPERING_LENGTH},
       &CPattern::installTaperingLinks, &CPattern::removeTaperingLinks,
       {PARI::SEW_TAPERING_IS_ACTIVE, PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION,
        PARI::SEW_PATTERN_TAPERING_ANGLE, PARI::SEW_PATTERN_TAPERING_LENGTH},
       {}},
      {"geometry",
       {PARI::SEW_PATTERN_ZOOM_X, PARI::SEW_PATTERN_SIBLING_INDEX, PARI::SEW_PATTERN_ASCII_VALUE,
        PARI::SEW_PATTERN_MIRROR_VERTICAL},
       &CPattern::installGeometryLinks, &CPattern::removeGeometryLinks,
       {PARI::SEW_PATTERN_SIBLING_INDEX, PARI::SEW_ZOOM_X, PARI::SEW_PATTERN_MIRROR_VERTICAL,
        PARI::SEW_PATTERN_OVERALL_LENGTH, PARI::SEW_PATTERN_OVERALL_WIDTH},
       {PARI::SEW_PATTERN_ZOOM_X, PARI::SEW_SHOW_LENGTH_TYPE, PARI::SEW_PATTERN_ASCII_VALUE}},
  };
  for (const SInstaller& row : installers) {
    // Each row gets a new tree, so properties and links of one installer cannot satisfy or disturb
    // the check of the next.
    reztest::CPatternTree own(false);
    own.add({{-1.0F, 1.0F}, {2.0F, 1.0F}});
    // This link belongs to the combination, not to the pattern. An installer may make the pattern
    // observe it, which is why the end of the loop checks that the observer is gone.
    own.input(longParameter(PARI::SEW_LENGTH_CONTROL_MODE, 1, 0, 7));
    // The sibling index is the one property here that is given limits, 0 to 1. The others get just
    // the value 1.
    for (const std::int32_t id : row.boolProperties) {
      own.pattern->setProperty(id == PARI::SEW_PATTERN_SIBLING_INDEX
                                   ? longParameter(id, 1, 0, 1)
                                   : longParameter(id, 1));
    }
    // Every pattern has a repeat count, but just the repeat row expects a link for it. The exact
    // comparison below thus also shows that the other installers leave it alone.
    own.pattern->setProperty(longParameter(PARI::SEW_PATTERN_REPEAT_COUNT, 2, 0, 99));
    CPattern& pattern = own.p();
    EXPECT_TRUE((pattern.*row.install)()) << row.name;
    EXPECT_EQ(idsOf(pattern.getControlInputLinks()), sorted(row.inputs)) << row.name;
    EXPECT_EQ(idsOf(pattern.getStateOutputLinks()), sorted(row.outputs)) << row.name;
    EXPECT_TRUE((pattern.*row.remove)()) << row.name;
    EXPECT_TRUE(pattern.getControlInputLinks().empty()) << row.name;
    EXPECT_TRUE(pattern.getStateOutputLinks().empty()) << row.name;
    // Emptying the pattern's own maps is not enough. The combination's link lives on after
    // removal, so the remover must also take the pattern off its observer list.
    EXPECT_FALSE(observes(own.combination->getControlInputLink(PARI::SEW_LENGTH_CONTROL_MODE),
                          pattern))
        << row.name;
  }
}

TEST_F(PatternLinks, NothingOfThePatternsOwnIsLeftAfterTheLinksAreReset) {
  reztest::CPatternTree own(true);
  own.add({{-1.0F, 1.0F}, {2.0F, 1.0F}});
  const TOperandPtr mode = own.input(longParameter(PARI::SEW_LENGTH_CONTROL_MODE, 1, 0, 7));
  // These properties make a single validation run install links of many groups at once, in
  // combination mode, where the table test above calls the installers one by one.
  for (const std::int32_t id :
       {PARI::SEW_STITCH_COUNTER_IS_ACTIVE, PARI::SEW_SKIP_STITCHES_COUNT,
        PARI::SEW_PATTERN_FAMILY, PARI::VYX_NEEDLE_ACCESSORIES, PARI::SEW_MANUAL_IS_ACTIVE,
        PARI::SEW_LMS_IS_ACTIVE, PARI::SEW_TAPERING_IS_ACTIVE, PARI::SEW_PATTERN_ZOOM_Y,
        PARI::SEW_PATTERN_MIRROR_HORIZONTAL, PARI::SEW_DISTORTION_X}) {
    own.pattern->setProperty(longParameter(id, 1));
  }
  own.pattern->setProperty(longParameter(PARI::SEW_PATTERN_SIBLING_INDEX, 1, 0, 1));
  own.pattern->setProperty(longParameter(PARI::SEW_PATTERN_REPEAT_COUNT, 2, 0, 99));
  ASSERT_TRUE(own.pattern->isValid(true));
  ASSERT_TRUE(own.pattern->isConsistent());
  // The two positive checks give the negative ones after resetLinks their meaning: without them, a
  // pattern that never observed anything would pass too.
  EXPECT_TRUE(observes(mode, *own.pattern));
  EXPECT_TRUE(observes(own.combination->getStateOutputLink(PARI::SEW_RANGE_SEWABLE), *own.pattern));
  EXPECT_TRUE(own.pattern->resetLinks());
  EXPECT_EQ(idsOf(own.pattern->getControlInputLinks()), std::vector<std::int32_t>{});
  EXPECT_EQ(idsOf(own.pattern->getStateOutputLinks()), std::vector<std::int32_t>{});
  EXPECT_FALSE(observes(mode, *own.pattern));
  EXPECT_FALSE(
      observes(own.combination->getStateOutputLink(PARI::SEW_RANGE_SEWABLE), *own.pattern));
  // resetLinks also drops the helper objects built along with the links, here the X scaler and the
  // repeat condition.
  EXPECT_TRUE(own.pattern->getScalerX().isNull());
  EXPECT_TRUE(own.pattern->getMyRepeatCondition().isNull());
}

// After it is read, and again before it goes into a combination (its
// settings may have changed its type since), a pattern completes the offsets
// of its type; what it has keeps its value.
TEST_F(PatternLinks, AReadOrInsertedPatternCompletesTheOffsetsOfItsTypeAndKeepsItsOwn) {
  // Marks the case in which the pattern gets no type property at all. Such a pattern is completed
  // with the plain offsets, just like type 12.
  constexpr std::int32_t kNoType = -1;
  // had lists the offsets set to 7 beforehand, and present lists the offsets expected afterwards.
  struct SCase {
    std::int32_t type;
    std::vector<std::int32_t> had;
    std::vector<std::int32_t> present;
  };
  const std::vector<std::int32_t> plain{PARI::SEW_CHANGE_PATTERN_OFFSET_X,
                                        PARI::SEW_CHANGE_PATTERN_OFFSET_Y};
  const std::vector<std::int32_t> balance{PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X,
                                          PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y};
  std::vector<std::int32_t> all = plain;
  all.insert(all.end(), balance.begin(), balance.end());
  // In the second case Y is there with 7 and X is added with 0. In the last, a pattern of type 44
  // already has both plain offsets: they stay, the two balance offsets are added, and four are
  // expected.
  const SCase cases[] = {
      {kNoType, {}, plain},
      {12, {PARI::SEW_CHANGE_PATTERN_OFFSET_Y}, plain},
      {44, {}, balance},
      {44, plain, all},
  };
  // Both entry points must complete a pattern in the same way, so all cases run through each of
  // them on a new pattern.
  for (void (CPattern::*complete)() : {&CPattern::completeRead, &CPattern::prepareForInsertion}) {
    for (const SCase& c : cases) {
      CPattern pattern(0.0F, 0.0F);
      if (c.type != kNoType) pattern.setProperty(longParameter(PARI::SEW_PATTERN_TYPE, c.type));
      for (const std::int32_t id : c.had) pattern.setProperty(longParameter(id, 7));
      (pattern.*complete)();
      // The whole key set is compared, so an offset of the wrong kind or any other added property
      // fails the test. The type property is expected as well where the case sets one.
      PARI::CParamIdKeySet keys;
      pattern.getPropertyKeys(keys);
      std::vector<std::int32_t> ids;
      keys.toIdList(ids);
      std::vector<std::int32_t> expected = c.present;
      if (c.type != kNoType) expected.push_back(PARI::SEW_PATTERN_TYPE);
      EXPECT_EQ(sorted(ids), sorted(expected)) << c.type;
      for (const std::int32_t id : c.present) {
        const bool had = std::find(c.had.begin(), c.had.end(), id) != c.had.end();
        const PARI::TParameterPtr offset = pattern.getProperty(id);
        // valueOf reads operands, so the parameter is wrapped in a temporary control link. A
        // result of 7 proves that an existing offset was not overwritten, and 0 is the value of an
        // added one.
        EXPECT_EQ(valueOf(TOperandPtr(new REZ::CControlLink(offset))), had ? 7.0 : 0.0)
            << c.type << " " << id;
        // The limits are checked for added offsets alone. Those made by the test carry what
        // longParameter gave them.
        if (had) continue;
        double min = 0.0;
        double max = 0.0;
        ASSERT_TRUE(pattern.getParameterLimits(min, max, offset)) << id;
        EXPECT_EQ(min, -1000000.0);
        EXPECT_EQ(max, 1000000.0);
      }
    }
  }
}

TEST_F(PatternLinks, CounterLinksComeOnlyWithACounterFlag) {
  // First validated without a flag, to show that the sequences link is absent by default. The flag
  // is then added and the second validation files the link, so a changed property takes effect at
  // the next isValid(true).
  ASSERT_TRUE(tree.pattern->isValid(true));
  EXPECT_TRUE(tree.pattern
                  ->getControlInputLink(PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES)
                  .isNull());
  give(boolParameter(PARI::SEW_STITCH_COUNTER_IS_ACTIVE, true));
  ASSERT_TRUE(tree.pattern->isValid(true));
  EXPECT_FALSE(tree.pattern->getControlInputLink(PARI::SEW_STITCH_COUNTER_IS_ACTIVE).isNull());
  const TOperandPtr sequences =
      tree.pattern->getControlInputLink(PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES);
  ASSERT_FALSE(sequences.isNull());
  EXPECT_EQ(valueOf(sequences), 0.0) << "no segment counts";
  EXPECT_TRUE(observes(sequences, *tree.pattern));
}

TEST_F(PatternLinks, ASiblingOfOneSegmentZoomsByItsIndex) {
  give(longParameter(PARI::SEW_PATTERN_SIBLING_INDEX, 1, 0, 1));
  ASSERT_TRUE(tree.pattern->isValid(true));
  // Index 1 gives a zoom of 0.67, while index 0 gives 1.0, as the next test shows. The value is
  // cast because EXPECT_FLOAT_EQ compares in single precision.
  EXPECT_FLOAT_EQ(static_cast<float>(valueOf(tree.pattern->getControlInputLink(PARI::SEW_ZOOM_X))),
                  0.67F);
  // With a second segment the zoom no longer applies, and the next validation has to remove the
  // link that the previous one filed.
  tree.add({{0.0F, 1.0F}, {1.0F, 1.0F}});
  ASSERT_TRUE(tree.pattern->isValid(true));
  EXPECT_TRUE(tree.pattern->getControlInputLink(PARI::SEW_ZOOM_X).isNull()) << "two segments";
}

TEST_F(PatternLinks, ASiblingIndexWithoutValueIsReplacedAndTraced) {
  tree.pattern->setTitle("buttonhole");
  tree.combination->setTitle("program");
  // This parameter is made from its id alone, so it exists as a property but has no value in the
  // DEFAULT layer.
  give(PARI::TParameterPtr(new PARI::CParameter(PARI::SEW_PATTERN_SIBLING_INDEX)));
  // The capture has to be in place before isValid, which writes the trace. The two titles differ
  // so that the expected text shows whose name is printed: it is the combination's, not the
  // pattern's.
  vyxtest::CTraceCapture trace;
  ASSERT_TRUE(tree.pattern->isValid(true));
  EXPECT_EQ(trace.count("program:  Property  SEW_PATTERN_SIBLING_INDEX  has no default value!!!"),
            1U);
  // The replacement has the value 0, and validation goes on with it in the same run: the zoom for
  // index 0 is 1.0.
  EXPECT_EQ(valueOf(tree.pattern->getControlInputLink(PARI::SEW_PATTERN_SIBLING_INDEX)), 0.0);
  EXPECT_FLOAT_EQ(static_cast<float>(valueOf(tree.pattern->getControlInputLink(PARI::SEW_ZOOM_X))),
                  1.0F);
}

TEST_F(PatternLinks, AnAdjustablePatternInCombinationModeGetsTheUserInputs) {
  reztest::CPatternTree own(true);
  own.add({{-1.0F, 1.0F}, {2.0F, 1.0F}});
  // Type 31 in a tree in combination mode makes the pattern adjustable. It then gets scale and
  // offset inputs although the test never sets these as properties.
  own.pattern->setProperty(longParameter(PARI::SEW_PATTERN_TYPE, 31));
  ASSERT_TRUE(own.pattern->isValid(true));
  EXPECT_TRUE(own.p().isAdjustable());
  for (const std::int32_t id : {PARI::SEW_SCALE_X, PARI::SEW_SCALE_Y, PARI::SEW_OFFSET_X}) {
    EXPECT_FALSE(own.pattern->getControlInputLink(id).isNull()) << id;
  }
  EXPECT_FALSE(own.pattern->getStateOutputLink(PARI::SEW_PATTERN_SCALE_Y).isNull());

  // The counterpart uses the fixture's tree, which is not in combination mode: the pattern is
  // still valid but not adjustable.
  tree.pattern->setProperty(longParameter(PARI::SEW_PATTERN_TYPE, 37));
  ASSERT_TRUE(tree.pattern->isValid(true));
  EXPECT_FALSE(tree.p().isAdjustable()) << "only in combination mode";
}

// Three of the four tapering properties are given and the angle is left out. Validation repairs
// this over two runs: the first adds the property and reports it, the second files its link.
TEST_F(PatternLinks, MissingTaperingPropertiesAreAddedWithAWarningAndLinkedNextTime) {
  give(boolParameter(PARI::SEW_TAPERING_IS_ACTIVE, true));
  give(floatParameter(PARI::SEW_PATTERN_TAPERING_LENGTH, 80.0F, 0.0F, 100.0F));
  give(floatParameter(PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION, 0.0F, -1.0F, 1.0F));
  ASSERT_TRUE(tree.pattern->isValid(true));
  // The size is asserted first, because reading element 0 of an empty list would be undefined.
  ASSERT_EQ(tree.reports().size(), 1U);
  EXPECT_EQ(tree.reports()[0], "warning 2 (combination) || (pattern)");
  const PARI::TParameterPtr angle = tree.pattern->getProperty(PARI::SEW_PATTERN_TAPERING_ANGLE);
  ASSERT_FALSE(angle.isNull());
  EXPECT_EQ(angle->getValue(PARI::DEFAULT, false)->getDouble(), 45.0);
  EXPECT_EQ(angle->getMin()->getDouble(), 1.0);
  EXPECT_EQ(angle->getMax()->getDouble(), 89.0);
  // The run that adds the angle does not link it yet, so code that needs the link has to validate
  // again.
  EXPECT_TRUE(tree.pattern->getControlInputLink(PARI::SEW_PATTERN_TAPERING_ANGLE).isNull());
  ASSERT_TRUE(tree.pattern->isValid(true));
  EXPECT_FALSE(tree.pattern->getControlInputLink(PARI::SEW_PATTERN_TAPERING_ANGLE).isNull());
  // The second run finds the angle in place, so the number of reports stays at one.
  EXPECT_EQ(tree.reports().size(), 1U) << "warned once";
}

TEST_F(PatternLinks, ANotificationOfAnotherIdChangesNothing) {
  give(longParameter(PARI::SEW_PATTERN_REPEAT_COUNT, 3, 0, 99));
  ASSERT_TRUE(tree.pattern->isValid(true));
  // Forgets what validation itself may have reported, so that any call recorded from here on comes
  // from the notification.
  tree.notifier.calls.clear();
  // The pattern has no SEW_PATTERN_FAMILY property in this test, so the id belongs to none of its
  // own settings. The remainder must stay at the full repeat count of 3 and the notifier must stay
  // silent.
  tree.pattern->onControlLinkChanged(PARI::SEW_PATTERN_FAMILY);
  EXPECT_TRUE(tree.notifier.calls.empty());
  EXPECT_EQ(tree.pattern->getRepeatRemainder(), 3);
}

}  // namespace
}  // namespace pattern_links_test
