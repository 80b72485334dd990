// The element base: counting and release, the tree, properties up the tree,
// limits, layers, the predicates of the tree, addressing and diagnostics, and
// the ranges and scale limits.
#include "stitchprogram/model/rez/element.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "element_test_support.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "stitchprogram/processor/rez/rez_test_support.h"
#include "support/assertion_catcher.h"
#include "support/trace_capture.h"

namespace element_test {
namespace {

using REZ::AElement;
using REZ::TElementPtr;
using reztest::STree;

// The source name expected from assertions raised in the element base. The death test below spells
// the same name inside its pattern, so the two have to change together.
constexpr const char* kElementSource = "rez/defaultconfig/aelement";

// ---- counting and release ----

TEST(ElementCount, AnElementHeldByItsParentAndAPointerOutlivesItsRemoval) {
  TElementPtr segment = reztest::newSegment();
  // The raw pointer watches the count without adding to it. The count goes from 1 for the held
  // pointer to 2 with the parent, back to 1 after the removal, and to 0 at the end of the block.
  // From there on the pointer dangles, so the last check asks the pool instead.
  AElement* action = new REZ::CAction(1.0F, 2.0F, 0);
  {
    const TElementPtr held(action);
    segment->addChild(held);
    EXPECT_EQ(action->getRefCount(), 2);
    EXPECT_TRUE(segment->removeChild(held));
    EXPECT_EQ(action->getRefCount(), 1) << "the pointer still holds it";
    EXPECT_EQ(action->getParent(), nullptr);
    // The pool's number is absolute, not a difference: these checks hold as long as no other
    // action is alive in the process.
    EXPECT_EQ(REZ::CAction::getPool().getUsedCount(), 1u);
  }
  EXPECT_EQ(REZ::CAction::getPool().getUsedCount(), 0u) << "the last release deleted it";
}

TEST(ElementCount, ReleasingNoneOrAnUncountedElementIsAnAssertion) {
  EXPECT_EQ(vyxtest::assertionSourceOf([] { AElement::release(nullptr); }), kElementSource);
  // An element on the stack that nobody has counted. Releasing it has to assert and leave the
  // count at 0; going on to delete it would free memory that never came from the heap.
  REZ::CAction uncounted(0.0F, 0.0F, 0);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { AElement::release(&uncounted); }), kElementSource);
  EXPECT_EQ(uncounted.getRefCount(), 0);
}

using ElementCountDeathTest = ::testing::Test;

TEST_F(ElementCountDeathTest, DestroyingAnElementThatIsStillHeldStopsTheSystem) {
  // The threadsafe style runs the test binary again for the child process, so the death does not
  // depend on which threads the parent has running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The addRef makes the count 1, and the direct delete then bypasses release. The expected text
  // is a regular expression, which is why its opening bracket is escaped.
  EXPECT_DEATH(
      {
        auto* action = new REZ::CAction(0.0F, 0.0F, 0);
        action->addRef();
        delete action;
      },
      "Assertion failed! \\(rez/defaultconfig/aelement:");
}

// ---- the tree ----

TEST(ElementTree, TheRootIsTheTopmostAncestorAndAnElementWithoutParentIsItsOwn) {
  // The tree is one chain: combination, pattern, segment, action. The root of the action is
  // therefore three steps up, and the combination, having no parent, answers with itself.
  const STree tree;
  EXPECT_EQ(tree.action->getRoot(), tree.combination.get());
  EXPECT_EQ(tree.combination->getRoot(), tree.combination.get());
  EXPECT_EQ(tree.action->getParent(), tree.segment.get());
  EXPECT_TRUE(tree.action->isSameElement(tree.action));
  EXPECT_FALSE(tree.action->isSameElement(tree.segment));
  // A null pointer is a permitted argument and compares as a different element.
  EXPECT_FALSE(tree.action->isSameElement(TElementPtr()));
}

// ---- properties ----

TEST(ElementProperties, AreFoundUpTheTreeButGottenOnlyFromTheElementItself) {
  const STree tree;
  // Two values on one chain, 700 at the combination and 300 at the segment. The search from the
  // action meets the segment first and gives 300; from the pattern the segment lies below, so the
  // search goes up and gives 700.
  ASSERT_TRUE(tree.combination->setProperty(reztest::longParameter(PARI::SEW_MAX_SPEED, 700)));
  ASSERT_TRUE(tree.segment->setProperty(reztest::longParameter(PARI::SEW_MAX_SPEED, 300)));
  // getProperty does not climb: it gives a null pointer although two ancestors have the property.
  // Code that wants the inherited value has to use findProperty.
  EXPECT_TRUE(tree.action->getProperty(PARI::SEW_MAX_SPEED).isNull());
  EXPECT_EQ(tree.action->findProperty(PARI::SEW_MAX_SPEED)->getValue(PARI::TEMP, true)->getLong(),
            300)
      << "the nearest ancestor's";
  EXPECT_EQ(tree.pattern->findProperty(PARI::SEW_MAX_SPEED)->getValue(PARI::TEMP, true)->getLong(),
            700);
  EXPECT_TRUE(tree.action->hasPropertyInHierarchy(PARI::SEW_MAX_SPEED));
  EXPECT_FALSE(tree.action->hasProperty(PARI::SEW_MAX_SPEED));
  // An id found nowhere up to the root also gives a null pointer, so the result has to be tested
  // before it is used.
  EXPECT_TRUE(tree.action->findProperty(PARI::SEW_BALANCE_X).isNull());
  EXPECT_FALSE(tree.action->hasPropertyInHierarchy(PARI::SEW_BALANCE_X));
}

TEST(ElementProperties, TheSetIsMadeByTheFirstPropertyAndDeletedWithTheLast) {
  REZ::CAction action(0.0F, 0.0F, 0);
  // A null parameter is refused with false. The set does not exist yet, and the removal and the
  // count below have to cope with that as well.
  EXPECT_FALSE(action.setProperty(PARI::TParameterPtr()));
  EXPECT_EQ(action.getProperties(), nullptr) << "none makes no set";
  EXPECT_FALSE(action.removeProperty(PARI::SEW_MAX_SPEED));
  EXPECT_EQ(action.getPropertyCount(), 0);

  const PARI::TParameterPtr speed = reztest::longParameter(PARI::SEW_MAX_SPEED, 5);
  ASSERT_TRUE(action.setProperty(speed));
  ASSERT_TRUE(action.setProperty(reztest::boolParameter(PARI::SEW_ACTION_SKIP, true)));
  // setProperty stores the very object it was given, so a later change through the caller's
  // pointer also changes the element's property. setProperties, tested further down, copies
  // instead.
  EXPECT_EQ(action.getProperty(PARI::SEW_MAX_SPEED).get(), speed.get()) << "the parameter itself";
  EXPECT_EQ(action.getConstProperty(PARI::SEW_MAX_SPEED).get(), speed.get());
  EXPECT_EQ(action.getPropertyCount(), 2);
  // The key set starts with an id that the action does not have. If getPropertyKeys merely added
  // its keys, this one would survive and the comparison would fail.
  PARI::CParamIdKeySet keys;
  keys.insert(PARI::SEW_BALANCE_X);
  action.getPropertyKeys(keys);
  PARI::CParamIdKeySet expected;
  expected.insert(PARI::SEW_MAX_SPEED);
  expected.insert(PARI::SEW_ACTION_SKIP);
  EXPECT_EQ(keys, expected) << "emptied first";

  // With two properties the first removal leaves one, so the set stays. The second removal empties
  // it and getProperties becomes null, which means that a set pointer fetched earlier must not be
  // used after a removal.
  EXPECT_TRUE(action.removeProperty(PARI::SEW_MAX_SPEED));
  EXPECT_NE(action.getProperties(), nullptr);
  EXPECT_TRUE(action.removeProperty(PARI::SEW_ACTION_SKIP));
  EXPECT_EQ(action.getProperties(), nullptr) << "the last one deletes the set";
  EXPECT_EQ(action.getPropertyCount(), 0);
  EXPECT_FALSE(action.hasProperty(PARI::SEW_ACTION_SKIP));
}

TEST(ElementProperties, SetPropertiesCopiesAGivenSetAndAnEmptyOneChangesNothing) {
  REZ::CAction action(0.0F, 0.0F, 0);
  PARI::CRwParamSet empty;
  action.setProperties(empty);
  EXPECT_EQ(action.getProperties(), nullptr) << "an empty set makes none";

  PARI::CRwParamSet given;
  given.addParameterPtr(reztest::longParameter(PARI::SEW_MAX_SPEED, 5));
  // This property is there beforehand so that replacing can be told from merging: after
  // setProperties with the speed alone, the skip property must be gone.
  action.setProperty(reztest::boolParameter(PARI::SEW_ACTION_SKIP, true));
  action.setProperties(given);
  EXPECT_FALSE(action.hasProperty(PARI::SEW_ACTION_SKIP)) << "the content is replaced";
  ASSERT_TRUE(action.hasProperty(PARI::SEW_MAX_SPEED));
  EXPECT_NE(action.getProperty(PARI::SEW_MAX_SPEED).get(),
            given.getParameterById(PARI::SEW_MAX_SPEED).get())
      << "a copy";

  // Passing an empty set is not a way to clear an element. The speed property survives, so
  // clearing takes removeProperty or deleteParameterSet.
  action.setProperties(empty);
  EXPECT_TRUE(action.hasProperty(PARI::SEW_MAX_SPEED)) << "an empty set leaves the set alone";
}

// ---- limits ----

struct SRoundingCase {
  float min;
  float max;
  float roundedMin;
  float roundedMax;
};

TEST(ElementLimits, SetParameterLimitsRoundsToThousandthsWithHalvesAwayFromZero) {
  // Rounding goes to the nearest thousandth and is the same on both sides of zero: 0.0016 gives
  // 0.002 and -0.0016 gives -0.002, while 0.0014 and -0.0014 give 0.001 and -0.001. Likewise
  // -12.3456 is -12345.6 thousandths and becomes -12.346.
  constexpr auto cases = std::to_array<SRoundingCase>({
      {-0.00049F, 2.0006F, 0.0F, 2.001F},
      {0.0014F, 0.0016F, 0.001F, 0.002F},
      {-0.0016F, -0.0014F, -0.002F, -0.001F},
      {-12.3456F, 99.99949F, -12.346F, 99.999F},
  });
  REZ::CAction action(0.0F, 0.0F, 0);
  for (const SRoundingCase& c : cases) {
    // A new parameter with limits -1 to 1 for every row. The last row ends at 99.999, so the
    // limits already there do not bound the new ones, unlike in narrowPropertyLimits.
    const PARI::TParameterPtr p = reztest::floatParameter(PARI::SEW_BALANCE_X, 0.0F, -1.0F, 1.0F);
    action.setParameterLimits(c.min, c.max, p);
    EXPECT_FLOAT_EQ(p->getMin()->getFloat(), c.roundedMin) << c.min;
    EXPECT_FLOAT_EQ(p->getMax()->getFloat(), c.roundedMax) << c.max;
  }
  action.setParameterLimits(0.0F, 1.0F, PARI::TParameterPtr());  // none: nothing
}

TEST(ElementLimits, NarrowingKeepsTheRequestWithinTheLimitsSoFarWithoutRounding) {
  REZ::CAction action(0.0F, 0.0F, 0);
  action.narrowPropertyLimits(0.0F, 100.0F, PARI::SEW_BALANCE_X);  // no property: nothing
  EXPECT_EQ(action.getProperties(), nullptr);

  action.setProperty(reztest::floatParameter(PARI::SEW_BALANCE_X, 0.0F, -10.0F, 10.0F));
  // The property starts at -10 to 10 and the request is 0 to 100. The larger minimum and the
  // smaller maximum win, which gives 0 to 10.
  action.narrowPropertyLimits(0.0F, 100.0F, PARI::SEW_BALANCE_X);
  PARI::TParameterPtr p = action.getProperty(PARI::SEW_BALANCE_X);
  EXPECT_FLOAT_EQ(p->getMin()->getFloat(), 0.0F);
  EXPECT_FLOAT_EQ(p->getMax()->getFloat(), 10.0F);
  // Now the limits are 0 to 10 and the request is -50 to 2.00049, so the minimum stays 0 and the
  // maximum drops. The pointer fetched before this call shows the result, so the parameter is
  // changed in place.
  action.narrowPropertyLimits(-50.0F, 2.00049F, PARI::SEW_BALANCE_X);
  EXPECT_FLOAT_EQ(p->getMin()->getFloat(), 0.0F);
  EXPECT_FLOAT_EQ(p->getMax()->getFloat(), 2.00049F) << "not rounded";
}

TEST(ElementLimits, AParameterWithAValueAndLimitsGivesThemAndAnyOtherLeavesTheOutputs) {
  REZ::CAction action(0.0F, 0.0F, 0);
  // The outputs start at 7 and 8 so that the three refusals below can be shown to leave them
  // alone. A caller that ignores the returned false goes on with its own old numbers.
  double min = 7.0;
  double max = 8.0;
  EXPECT_FALSE(action.getParameterLimits(min, max, PARI::TParameterConstPtr()));
  // Has both limits but no value, which is not enough.
  const PARI::TParameterPtr noValue(new PARI::CParameter(PARI::SEW_BALANCE_X));
  noValue->setMin(new PARI::CVariant(-1.0F));
  noValue->setMax(new PARI::CVariant(1.0F));
  EXPECT_FALSE(action.getParameterLimits(min, max, noValue));
  // The opposite case: a value of 3 without limits.
  const PARI::TParameterPtr noLimits = reztest::longParameter(PARI::SEW_MAX_SPEED, 3);
  EXPECT_FALSE(action.getParameterLimits(min, max, noLimits));
  EXPECT_EQ(min, 7.0);
  EXPECT_EQ(max, 8.0);

  // The limits are floats handed out as doubles. Both -0.5 and 0.25 are exact in binary, so they
  // can be compared without a tolerance.
  EXPECT_TRUE(action.getParameterLimits(
      min, max, reztest::floatParameter(PARI::SEW_BALANCE_X, 0.0F, -0.5F, 0.25F)));
  EXPECT_EQ(min, -0.5);
  EXPECT_EQ(max, 0.25);
}

// ---- layers ----

// An element with two properties and one control link over a parameter of
// its own, each with a TEMP value.
class ElementLayers : public testing::Test {
 protected:
  // The link's id is not among the two properties, so a test can tell whether a call reached the
  // link or the properties. The three TEMP values 0.25, 0.5 and 3 differ, which shows which one a
  // copy came from.
  void SetUp() override {
    action_.setProperty(reztest::floatParameter(PARI::SEW_BALANCE_X, 0.0F, -1.0F, 1.0F));
    action_.setProperty(reztest::floatParameter(PARI::SEW_BALANCE_Y, 0.0F, -1.0F, 1.0F));
    action_.getProperty(PARI::SEW_BALANCE_X)->setTempFloat(0.25F);
    action_.getProperty(PARI::SEW_BALANCE_Y)->setTempFloat(0.5F);
    linked_->setTempLong(3);
    action_.addControlInputLink(PARI::SEW_MAX_SPEED, REZ::TOperandPtr(new REZ::CControlLink(linked_)));
  }

  REZ::CAction action_{0.0F, 0.0F, 0};
  // The fixture shares this parameter with the link, so a test can see what a call did through the
  // link even after the property set has been deleted.
  PARI::TParameterPtr linked_ = reztest::longParameter(PARI::SEW_MAX_SPEED, 1);
};

TEST_F(ElementLayers, ClearingALayerReachesThePropertiesAndTheLinksOfTheId) {
  PARI::CReadParamSet report;
  // The id limits the clearing. The action has no property with this id, but the link's parameter
  // still loses its TEMP value, the balance properties keep theirs, and the report holds one
  // entry.
  action_.clearPropertyLayer(PARI::TEMP, &report, PARI::SEW_MAX_SPEED);
  EXPECT_FALSE(linked_->hasLayerValue(PARI::TEMP));
  EXPECT_TRUE(action_.getProperty(PARI::SEW_BALANCE_X)->hasLayerValue(PARI::TEMP));
  EXPECT_EQ(report.size(), 1);

  // The id -1 selects all ids, so both balance properties now lose the layer too. The same report
  // is passed on and holds all three ids afterwards.
  action_.clearPropertyLayer(PARI::TEMP, &report, -1);
  EXPECT_FALSE(action_.getProperty(PARI::SEW_BALANCE_X)->hasLayerValue(PARI::TEMP));
  EXPECT_FALSE(action_.getProperty(PARI::SEW_BALANCE_Y)->hasLayerValue(PARI::TEMP));
  EXPECT_TRUE(report.contains(PARI::SEW_BALANCE_X));
  EXPECT_TRUE(report.contains(PARI::SEW_BALANCE_Y));
  EXPECT_TRUE(report.contains(PARI::SEW_MAX_SPEED));
  action_.clearPropertyLayer(PARI::TEMP, nullptr, -1);  // no report: still no fault
}

TEST_F(ElementLayers, WithoutPropertiesClearingTouchesNotEvenTheLinks) {
  // Deletes the properties but leaves the link in place. clearPropertyLayer then does nothing at
  // all: an element that has links and no properties keeps its TEMP values, and the report stays
  // empty.
  action_.deleteParameterSet();
  PARI::CReadParamSet report;
  action_.clearPropertyLayer(PARI::TEMP, &report, -1);
  EXPECT_TRUE(linked_->hasLayerValue(PARI::TEMP));
  EXPECT_EQ(report.size(), 0);
}

TEST_F(ElementLayers, SavingTempToUserReachesThePropertiesAndTheLinks) {
  // Copies the TEMP value of each property and of the linked parameter into the USER layer: 0.25,
  // 0.5 and 3.
  action_.saveTempToUser();
  EXPECT_FLOAT_EQ(action_.getProperty(PARI::SEW_BALANCE_X)->getValue(PARI::USER, false)->getFloat(),
                  0.25F);
  EXPECT_FLOAT_EQ(action_.getProperty(PARI::SEW_BALANCE_Y)->getValue(PARI::USER, false)->getFloat(),
                  0.5F);
  // Asserted rather than expected, so that the test stops here instead of reading a value through
  // a layer that is not there.
  ASSERT_TRUE(linked_->hasLayerValue(PARI::USER));
  EXPECT_EQ(linked_->getValue(PARI::USER, false)->getLong(), 3);
}

TEST_F(ElementLayers, WithoutPropertiesSavingTempToUserDoesNothing) {
  // The same condition as for clearing: without a property set the linked parameter gets no USER
  // value, although its TEMP value is still 3.
  action_.deleteParameterSet();
  action_.saveTempToUser();
  EXPECT_FALSE(linked_->hasLayerValue(PARI::USER));
}

// ---- the predicates of the tree ----

TEST(ElementPredicates, EachIsThePresenceOfItsPropertyUpTheTreeNotItsValue) {
  // Pairs a property id with the member function that looks for it, so one loop can check all six
  // predicates by the same steps.
  struct SCase {
    std::int32_t id;
    bool (AElement::*predicate)() const;
  };
  const auto cases = std::to_array<SCase>({
      {PARI::SEW_LENGTH_CONTROL_MODE, &AElement::hasLengthControlMode},
      {PARI::SEW_LMS_IS_ACTIVE, &AElement::hasLmsActive},
      {PARI::SEW_MANUAL_IS_ACTIVE, &AElement::hasManualActive},
      {PARI::SEW_MM_COUNTER_IS_ACTIVE, &AElement::hasMmCounterActive},
      {PARI::SEW_STITCH_COUNTER_IS_ACTIVE, &AElement::hasStitchCounterActive},
      {PARI::SEW_TAPERING_IS_ACTIVE, &AElement::hasTaperingActive},
  });
  for (const SCase& c : cases) {
    // A new tree for every row; otherwise a property left on the pattern by an earlier row could
    // influence a later one.
    const STree tree;
    EXPECT_FALSE(((*tree.action).*c.predicate)()) << c.id;
    // The property goes in the middle of the chain. The action, two levels below, sees it even
    // with the value 0; the combination above does not, because the search runs upwards.
    tree.pattern->setProperty(reztest::longParameter(c.id, 0));
    EXPECT_TRUE(((*tree.action).*c.predicate)()) << c.id << ": present with the value 0";
    EXPECT_FALSE(((*tree.combination).*c.predicate)()) << c.id << ": not below";
  }
}

TEST(ElementPredicates, LengthControlWithInitialWidthNeedsBoth) {
  const STree tree;
  // The two properties are put on different levels, the width on the segment and the mode on the
  // combination. Each is searched for separately, so they need not sit on the same element.
  tree.segment->setProperty(reztest::floatParameter(PARI::SEW_PATTERN_INITIAL_WIDTH, 1, 0, 9));
  EXPECT_FALSE(tree.action->hasLengthControlAndInitialWidth());
  tree.combination->setProperty(reztest::longParameter(PARI::SEW_LENGTH_CONTROL_MODE, 0));
  EXPECT_TRUE(tree.action->hasLengthControlAndInitialWidth());
}

struct SCounterModeCase {
  std::int32_t mode;
  std::int32_t activeId;  // 0: none
  bool expected;
};

TEST(ElementPredicates, ALengthCounterModeNeedsTheModesValueAndItsCountersProperty) {
  // Three pairs count: 5 with the LMS property, 2 with the stitch counter and 6 with the mm
  // counter. A mode without a property, or with that of another mode, gives false, and so does
  // mode 4 with the manual property.
  constexpr auto cases = std::to_array<SCounterModeCase>({
      {5, PARI::SEW_LMS_IS_ACTIVE, true},
      {2, PARI::SEW_STITCH_COUNTER_IS_ACTIVE, true},
      {6, PARI::SEW_MM_COUNTER_IS_ACTIVE, true},
      {2, 0, false},
      {2, PARI::SEW_LMS_IS_ACTIVE, false},
      {5, PARI::SEW_MM_COUNTER_IS_ACTIVE, false},
      {4, PARI::SEW_MANUAL_IS_ACTIVE, false},
  });
  for (const SCounterModeCase& c : cases) {
    const STree tree;
    // The counter property has the value false, yet the first three rows expect true: its presence
    // decides, not its value.
    if (c.activeId != 0) tree.pattern->setProperty(reztest::boolParameter(c.activeId, false));
    EXPECT_FALSE(tree.action->isLengthCounterMode()) << c.mode << ": no mode property";
    // The mode property is created with 0 and the row's mode is then set as its TEMP value. The
    // answer has to follow that value, not the 0.
    tree.combination->setProperty(reztest::longParameter(PARI::SEW_LENGTH_CONTROL_MODE, 0));
    tree.combination->getProperty(PARI::SEW_LENGTH_CONTROL_MODE)->setTempLong(c.mode);
    EXPECT_EQ(tree.action->isLengthCounterMode(), c.expected) << c.mode << " " << c.activeId;
  }
}

TEST(ElementPredicates, ManualLengthModeReadsTheModeThroughItsControlInput) {
  const STree tree;
  // This parameter is not stored as a property. It reaches the tree through the control link on
  // the combination, while the manual property sits on the segment, and the action has to find
  // both.
  const PARI::TParameterPtr mode = reztest::longParameter(PARI::SEW_LENGTH_CONTROL_MODE, 4);
  tree.segment->setProperty(reztest::boolParameter(PARI::SEW_MANUAL_IS_ACTIVE, false));
  EXPECT_FALSE(tree.action->isManualLengthMode()) << "no control input";
  tree.combination->addControlInputLink(PARI::SEW_LENGTH_CONTROL_MODE,
                                        REZ::TOperandPtr(new REZ::CControlLink(mode)));
  EXPECT_TRUE(tree.action->isManualLengthMode());
  // The link refers to this same parameter, so the answer changes with its value and no new link
  // is needed.
  mode->setTempLong(5);
  EXPECT_FALSE(tree.action->isManualLengthMode());
  // Sets the mode back to 4 first, so that the last false can come from nothing but the removed
  // property.
  mode->setTempLong(4);
  tree.segment->removeProperty(PARI::SEW_MANUAL_IS_ACTIVE);
  EXPECT_FALSE(tree.action->isManualLengthMode()) << "no manual property";
}

TEST(ElementPredicates, CombinationModeIsTheValueOfItsControlInputUpTheTree) {
  const STree tree;
  EXPECT_FALSE(tree.action->isCombinationMode());
  const PARI::TParameterPtr mode = reztest::boolParameter(PARI::SEW_MODE_IS_COMBINATION, false);
  // Here the value counts and not the presence, unlike the predicates above: with the link in
  // place the answer stays false until the parameter's TEMP value becomes true.
  tree.pattern->addControlInputLink(PARI::SEW_MODE_IS_COMBINATION,
                                    REZ::TOperandPtr(new REZ::CControlLink(mode)));
  EXPECT_FALSE(tree.action->isCombinationMode());
  mode->setTempBool(true);
  EXPECT_TRUE(tree.action->isCombinationMode());
  EXPECT_FALSE(tree.combination->isCombinationMode()) << "not below the root";
}

TEST(ElementPredicates, AStoredValueOfAnotherTypeCountsAsNoValue) {
  const STree tree;
  // The mode is held as the string "5". As a number, 5 together with the LMS property would make
  // the answer true, so the false shows that the string is not converted and that the mismatch
  // does no harm.
  const PARI::TParameterPtr mode(new PARI::CParameter(PARI::SEW_LENGTH_CONTROL_MODE,
                                                      new PARI::CVariant(std::string("5"))));
  tree.combination->setProperty(mode);
  tree.combination->setProperty(reztest::boolParameter(PARI::SEW_LMS_IS_ACTIVE, true));
  EXPECT_FALSE(tree.action->isLengthCounterMode());
}

// ---- scale limits ----

struct SScaleCase {
  std::array<double, 4> extrema;
  bool withStepLinks;
  double minScale;
  double maxScale;
};

TEST(ElementScaleLimits, KeepEveryStepWithinTheStepLimitsFoundUpTheTree) {
  // The middle row has zero extrema and no step links, which leaves the scale open from 0 to 1000.
  constexpr auto cases = std::to_array<SScaleCase>({
      {{-2.0, 2.0, -0.5, 0.5}, true, 0.1, 8.0},
      {{0.0, 0.0, 0.0, 0.0}, false, 0.0, 1000.0},
      {{-0.0005, 4.0, 0.0, 0.25}, true, 0.05, 16.0},
  });
  for (const SScaleCase& c : cases) {
    const STree tree;
    // A second segment behind the tree's own, so its index is 1 and cannot be confused with a
    // default of 0.
    const TElementPtr second = reztest::newSegment();
    tree.pattern->addChild(second);
    if (c.withStepLinks) {
      // The minimum step links go on the combination and the maximum ones on the pattern, so the
      // lookup from the segment has to climb to two different levels.
      for (const std::int32_t id : {PARI::SEW_MIN_STEP_X, PARI::SEW_MIN_STEP_Y}) {
        tree.combination->addControlInputLink(
            id, REZ::TOperandPtr(new REZ::CControlLink(reztest::floatParameter(id, 0, 0.1F, 0.2F))));
      }
      for (const std::int32_t id : {PARI::SEW_MAX_STEP_X, PARI::SEW_MAX_STEP_Y}) {
        tree.pattern->addControlInputLink(
            id, REZ::TOperandPtr(new REZ::CControlLink(reztest::floatParameter(id, 0, -4.0F, 4.0F))));
      }
    }
    auto& segment = reztest::container(second);
    segment.extrema = c.extrema;
    // Neither output can be expected as -1, so a call that wrote nothing would be noticed. The
    // results are compared with a tolerance because the step limits are floats.
    double minScale = -1.0;
    double maxScale = -1.0;
    second->getScaleLimitsX(minScale, maxScale);
    EXPECT_NEAR(minScale, c.minScale, 1e-6) << c.extrema[0];
    EXPECT_NEAR(maxScale, c.maxScale, 1e-5) << c.extrema[0];
    EXPECT_EQ(segment.extremaAsked, (std::array<std::int32_t, 2>{-1, 1})) << "its index";
    second->getScaleLimitsY(minScale, maxScale);
    EXPECT_NEAR(maxScale, c.maxScale, 1e-5) << c.extrema[0];

    auto& pattern = reztest::container(tree.pattern);
    pattern.extrema = c.extrema;
    // Asked of the pattern, the container gets -1 in place of the segment index, as there is no
    // segment on the way up from it.
    tree.pattern->getScaleLimitsX(minScale, maxScale);
    EXPECT_EQ(pattern.extremaAsked, (std::array<std::int32_t, 2>{-1, -1})) << "no index above";
  }
}

// ---- addressing and diagnostics ----

TEST(ElementAddressing, ThePathTextListsTheTitlesFromTheRootDown) {
  const STree tree;
  tree.combination->setTitle("c");
  tree.pattern->setTitle("p");
  tree.segment->setTitle("s");
  tree.action->setTitle("a");
  // getPathText discards what the string held before, whereas appendPathText below puts the path
  // in front of it, joined by the same separator: "tail" becomes "c || p || tail".
  std::string text = "left over";
  tree.action->getPathText(text);
  EXPECT_EQ(text, "c || p || s || a");
  tree.combination->getPathText(text);
  EXPECT_EQ(text, "c");
  text = "tail";
  tree.pattern->appendPathText(text);
  EXPECT_EQ(text, "c || p || tail");
}

TEST(ElementAddressing, IndexesCountEachLevelAndAreMinusOneAboveIt) {
  const STree tree;
  // Each insertion at 0 moves the tree's own element back by one. The pattern and the segment end
  // up at index 1, and the action, with two insertions, at 2.
  tree.combination->insertChild(reztest::newPattern(), 0);
  tree.pattern->insertChild(reztest::newSegment(), 0);
  tree.segment->insertChild(reztest::newAction(), 0);
  tree.segment->insertChild(reztest::newAction(), 0);
  struct SCase {
    const AElement* element;
    std::array<std::int32_t, 3> indexes;
  };
  const auto cases = std::to_array<SCase>({
      {tree.action.get(), {1, 1, 2}},
      {tree.segment.get(), {1, 1, -1}},
      {tree.pattern.get(), {1, -1, -1}},
      {tree.combination.get(), {-1, -1, -1}},
  });
  for (const SCase& c : cases) {
    // The sevens show which outputs were written. Levels deeper than the element asked get -1, so
    // for the pattern they become 1, -1, -1.
    std::array<std::int32_t, 3> found{7, 7, 7};
    EXPECT_TRUE(c.element->getElementIndexes(found[0], found[1], found[2]));
    EXPECT_EQ(found, c.indexes) << c.element->getLevel();
  }
  // A fifth level above: no container takes one, a stray parent link can.
  const TElementPtr top = reztest::newCombination();
  // Sets just the parent pointer, so the top does not hold the combination as a child. It is taken
  // back below because the top is destroyed before the tree and would leave the combination with a
  // dangling parent.
  tree.combination->setParent(top.get());
  std::array<std::int32_t, 3> found{7, 7, 7};
  EXPECT_FALSE(tree.action->getElementIndexes(found[0], found[1], found[2]))
      << "five levels";
  tree.combination->setParent(nullptr);
  EXPECT_EQ(found, (std::array<std::int32_t, 3>{7, 7, 7}));
}

TEST(ElementAddressing, ADestroyedParentIsTracedAndLeavesTheIndexes) {
  const STree tree;
  tree.segment->setTitle("seg");
  // The count that a destroyed element reads.
  const int extra = AElement::kDestroyed - tree.pattern->getRefCount();
  // Raises the pattern's count to the mark of a destroyed element without destroying it. The walk
  // up from the action then stops at the segment, whose title the trace line names as the child of
  // the bad parent.
  for (int i = 0; i < extra; ++i) tree.pattern->addRef();
  std::array<std::int32_t, 3> found{7, 7, 7};
  vyxtest::CTraceCapture trace;
  EXPECT_FALSE(tree.action->getElementIndexes(found[0], found[1], found[2]));
  // The extra counts are given back before the assertion further down, which may leave the test
  // early; the pattern could otherwise never be released to zero by its holders.
  for (int i = 0; i < extra; ++i) tree.pattern->release();
  EXPECT_EQ(found, (std::array<std::int32_t, 3>{7, 7, 7}));
  ASSERT_EQ(trace.lines.size(), 1u);
  EXPECT_EQ(trace.lines[0], "REZ/Error/Default>  invalid RefCount - parent of: \"seg\"");
}

TEST(ElementDumps, ThePropertyDumpTracesTheRepeatStateInFourLines) {
  const STree tree;
  // The dumps trace at info level, so the level is raised before they are called.
  const reztest::CRezTraceLevel info(TCSI::eTraceInfo);
  vyxtest::CTraceCapture trace;
  tree.segment->dumpProperties();
  const std::string rule(60, '=');
  // Each string is one trace entry, with its line breaks inside it. Moving a break from one entry
  // to the next would fail the comparison even if the joined text stayed the same.
  EXPECT_EQ(trace.lines,
            (std::vector<std::string>{
                "REZ/Info/Default> \r\n\r\n" + rule + "\r\n  Properties for SEGMENT\r\n",
                "REZ/Info/Default>   repeatable: no\r\n",
                "REZ/Info/Default>   repeat pending: no\r\n\r\n\r\n"}));
}

TEST(ElementDumps, TheScopeSetDumpNamesTheKeysOfEachSet) {
  const STree tree;
  // One link gives the pattern one control input key of its own. The dump shows it by its name,
  // and the headings of the empty sets are still traced.
  tree.pattern->addControlInputLink(
      PARI::SEW_MAX_SPEED,
      REZ::TOperandPtr(new REZ::CControlLink(reztest::longParameter(PARI::SEW_MAX_SPEED, 1))));
  const reztest::CRezTraceLevel info(TCSI::eTraceInfo);
  vyxtest::CTraceCapture trace;
  tree.pattern->dumpScopeSets();
  const std::string rule(60, '=');
  EXPECT_EQ(trace.lines,
            (std::vector<std::string>{
                "REZ/Info/Default> \r\n\r\n" + rule + "\r\n",
                "REZ/Info/Default>   Scope sets for PATTERN\r\n\r\n    OWN ControlInputKeys:  "
                "SEW_MAX_SPEED ",
                "REZ/Info/Default> \r\n\r\n    ControlInput Enter Exit Set:        ",
                "REZ/Info/Default> \r\n                ChangeSet:       ",
                "REZ/Info/Default> \r\n\r\n    StateOutput Enter Exit Set:         ",
                "REZ/Info/Default> \r\n               ChangeSet:        "}));
  // The entries of the first dump have to go, or the check for silence at warning level would see
  // them.
  trace.lines.clear();
  const reztest::CRezTraceLevel warnings(TCSI::eTraceWarning);
  tree.pattern->dumpScopeSets();
  tree.pattern->dumpProperties();
  EXPECT_TRUE(trace.lines.empty()) << "nothing below level 4";
}

// ---- ranges ----

struct SRangeCase {
  bool (AElement::*lookup)(double&, double&) const;
  std::int32_t id;
  bool stateOutput;
  const char* warning;
  const char* error;
};

TEST(ElementRanges, ComeFromTheLinkUpTheTreeWithAWarningWithoutOneAndAnErrorWhenInverted) {
  const auto cases = std::to_array<SRangeCase>({
      {&AElement::getMachineRangeX, PARI::SEW_MACHINE_RANGE_X, false, "warning 3", "error 17"},
      {&AElement::getMachineRangeY, PARI::SEW_MACHINE_RANGE_Y, false, "warning 3", "error 18"},
      {&AElement::getRestrictedRangeX, PARI::SEW_RESTRICTED_RANGE_X, false, "warning 4",
       "error 19"},
      {&AElement::getRangeSewable, PARI::SEW_RANGE_SEWABLE, true, "warning 5", "error 20"},
  });
  for (const SRangeCase& c : cases) {
    const STree tree;
    tree.combination->setTitle("c");
    tree.pattern->setTitle("p");
    tree.segment->setTitle("s");
    const reztest::CErrorRecorder errors;
    double min = 1.0;
    double max = 2.0;
    // Without a link the lookup still succeeds: it overwrites the 1 and 2 with -10000 and 10000
    // and reports a warning with the path of the element asked, not of the root.
    EXPECT_TRUE((tree.segment.get()->*c.lookup)(min, max)) << c.id;
    EXPECT_EQ(min, -10000.0);
    EXPECT_EQ(max, 10000.0);
    EXPECT_EQ(errors.reports, (std::vector<std::string>{std::string(c.warning) + " c || p || s"}));

    const PARI::TParameterPtr range = reztest::floatParameter(c.id, 0.0F, -2.5F, 7.0F);
    const REZ::TOperandPtr link(new REZ::CControlLink(range));
    // The sewable range is published as a state output, the other three as control inputs. A link
    // of the wrong kind would leave the lookup at its default range.
    if (c.stateOutput) {
      tree.combination->addStateOutputLink(c.id, link);
    } else {
      tree.combination->addControlInputLink(c.id, link);
    }
    EXPECT_TRUE((tree.segment.get()->*c.lookup)(min, max));
    EXPECT_EQ(min, -2.5);
    EXPECT_EQ(max, 7.0);
    EXPECT_EQ(errors.reports.size(), 1u) << "no report for a valid range";

    // Changes the linked parameter itself, so the next lookup sees a minimum of 5 above a maximum
    // of 2. It returns false but still hands out 5 and 2, so a caller has to check the result
    // before using them.
    range->setMin(new PARI::CVariant(5.0F));
    range->setMax(new PARI::CVariant(2.0F));
    EXPECT_FALSE((tree.segment.get()->*c.lookup)(min, max));
    EXPECT_EQ(min, 5.0);
    EXPECT_EQ(max, 2.0);
    // The recorder collects over the whole row: the warning is entry 0 and the error entry 1. The
    // size is asserted first because the next line indexes the second entry.
    ASSERT_EQ(errors.reports.size(), 2u);
    EXPECT_EQ(errors.reports[1], std::string(c.error) + " c || p || s");
  }
}

TEST(ElementRanges, ScaleRestrictionsAreTheOwnPropertysLimitsOrZeroToHundred) {
  const STree tree;
  tree.pattern->setProperty(
      reztest::floatParameter(PARI::SEW_SCALE_X_RESTRICTION, 1.0F, 0.5F, 2.0F));
  double min = -1.0;
  double max = -1.0;
  // The outputs are the property's limits, 0.5 and 2, not its value of 1.
  tree.pattern->getScaleXRestriction(min, max);
  EXPECT_EQ(min, 0.5);
  EXPECT_EQ(max, 2.0);
  // The segment lies below the pattern and still gets 0 to 100, so a restriction is not inherited
  // like the properties that findProperty looks up.
  tree.segment->getScaleXRestriction(min, max);
  EXPECT_EQ(min, 0.0) << "the own property only";
  EXPECT_EQ(max, 100.0);
  tree.pattern->getScaleYRestriction(min, max);
  EXPECT_EQ(min, 0.0);
  EXPECT_EQ(max, 100.0);
  // The call returns without writing when it finds nothing, so the caller has to give the variable
  // a usable value beforehand.
  double measure = 3.5;
  tree.pattern->getScaleMeasureY(measure);
  EXPECT_EQ(measure, 3.5) << "nothing published";
}

}  // namespace
}  // namespace element_test
