// The container base: child rules, counts, the tree-wide checks and resets,
// repeat conditions, the observer handed down and the reverse-sewing bans.
#include "stitchprogram/model/rez/advanced_element.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "element_test_support.h"
#include "parameters/pari/param_ids.h"
#include "stitchprogram/processor/rez/operations.h"
#include "stitchprogram/processor/rez/repeat_condition.h"
#include "stitchprogram/processor/rez/rez_test_support.h"
#include "serialization/seri/streamer.h"
#include "support/assertion_catcher.h"
#include "support/stream_forms.h"
#include "support/trace_capture.h"

namespace advanced_element_test {
namespace {

using REZ::AElement;
using REZ::TElementPtr;
using reztest::STree;

// An assertion names the source that raised it, so comparing with this string shows that the
// container itself refused the child and not some other class.
constexpr const char* kContainerSource = "rez/defaultconfig/aadvancedelement";

// ---- children ----

TEST(ContainerChildren, OnlyTheNextLevelIsTakenAndNoneIsIgnored) {
  // A pattern stands at level 2 and takes segments only. The three refusals cover an action, which
  // is too deep, another pattern, which is on the same level, and a combination, which is above
  // it.
  const TElementPtr pattern = reztest::newPattern();
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { pattern->addChild(reztest::newAction()); }),
            kContainerSource);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { pattern->insertChild(reztest::newPattern(), 0); }),
            kContainerSource);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { pattern->addChild(reztest::newCombination()); }),
            kContainerSource);
  // A null child is passed over without an assertion. The count of 0 afterwards also shows that
  // none of the three refused elements stayed in the list.
  pattern->addChild(TElementPtr());
  pattern->insertChild(TElementPtr(), 0);
  EXPECT_EQ(pattern->getChildCount(), 0);

  const TElementPtr segment = reztest::newSegment();
  const TElementPtr action = reztest::newAction();
  segment->addChild(action);
  EXPECT_EQ(action->getParent(), segment.get());
  // One reference is the local handle and the other is the container's child list.
  EXPECT_EQ(action->getRefCount(), 2);
}

TEST(ContainerChildren, InsertingAtTheCountAppendsAndBeyondLeavesTheChildAlone) {
  const TElementPtr segment = reztest::newSegment();
  const TElementPtr first = reztest::newAction();
  const TElementPtr last = reztest::newAction();
  const TElementPtr stray = reztest::newAction();
  segment->insertChild(last, 0);
  // Inserting at 0 pushes the existing child back, so the order is now first, last.
  segment->insertChild(first, 0);
  // With two children the highest valid index is 2, which appends. Index 3 would leave a gap, so
  // the stray is neither stored nor given a parent, and the same element can still be inserted
  // properly afterwards.
  segment->insertChild(stray, 3);
  EXPECT_EQ(segment->getChildCount(), 2);
  EXPECT_EQ(stray->getParent(), nullptr);
  segment->insertChild(stray, 2);
  EXPECT_EQ(segment->getChild(0).get(), first.get());
  EXPECT_EQ(segment->getChild(2).get(), stray.get());
  // Reading one past the end gives a null element, and asking for the index of a pointer that is
  // not a child gives -1, so callers can probe without checking the count first.
  EXPECT_TRUE(segment->getChild(3).isNull());
  EXPECT_EQ(segment->getChildIndex(last.get()), 1);
  EXPECT_EQ(segment->getChildIndex(nullptr), -1);
  EXPECT_EQ(segment->getChildren()->size(), 3u);
}

TEST(ContainerChildren, RemovingAndClearingLeaveTheChildrenWithoutParent) {
  const TElementPtr segment = reztest::newSegment();
  const TElementPtr a = reztest::newAction();
  const TElementPtr b = reztest::newAction();
  segment->addChild(a);
  segment->addChild(b);
  // An element that was never added is answered with false and the list stays as it was.
  EXPECT_FALSE(segment->removeChild(reztest::newAction()));
  EXPECT_TRUE(segment->removeChild(a));
  EXPECT_EQ(a->getParent(), nullptr);
  // The count falls back to 1 because the container has let go of its reference and only the local
  // handle is left.
  EXPECT_EQ(a->getRefCount(), 1);
  segment->clearChildren();
  EXPECT_EQ(segment->getChildCount(), 0);
  EXPECT_EQ(b->getParent(), nullptr);
  EXPECT_EQ(b->getRefCount(), 1);
}

TEST(ContainerChildren, AChildThatOutlivesItsContainerIsLeftWithoutParent) {
  const TElementPtr action = reztest::newAction();
  {
    // The segment's only handle ends with this block. Its destruction has to clear the parent of
    // the surviving action, which would otherwise point to a destroyed segment.
    const TElementPtr segment = reztest::newSegment();
    segment->addChild(action);
  }
  EXPECT_EQ(action->getParent(), nullptr);
  EXPECT_EQ(action->getRefCount(), 1);
}

TEST(ContainerChildren, ConnectingTheTreeSetsEveryParentFromTheTopDown) {
  const STree tree;
  // Only the parent pointers are cut here; the child lists stay complete. That is why
  // connectTree() can restore both levels from the root by walking the lists.
  tree.segment->setParent(nullptr);
  tree.action->setParent(nullptr);
  tree.combination->connectTree();
  EXPECT_EQ(tree.segment->getParent(), tree.pattern.get());
  EXPECT_EQ(tree.action->getParent(), tree.segment.get());
}

TEST(ContainerChildren, ReversingTurnsTheOrderAndWhenAskedTheLevelsBelow) {
  const STree tree;
  const TElementPtr second = reztest::newAction();
  tree.segment->addChild(second);
  const TElementPtr otherSegment = reztest::newSegment();
  tree.pattern->addChild(otherSegment);
  // The pattern's list goes from segment, otherSegment to otherSegment, segment, while the actions
  // inside the segment keep their order.
  tree.pattern->reverseChildren(false);
  EXPECT_EQ(tree.pattern->getChild(0).get(), otherSegment.get());
  EXPECT_EQ(tree.segment->getChild(0).get(), tree.action.get()) << "below: untouched";
  // The second call turns the pattern's list back to its first order and this time also goes down,
  // so the segment's list becomes second, action.
  tree.pattern->reverseChildren(true);
  EXPECT_EQ(tree.pattern->getChild(0).get(), tree.segment.get());
  EXPECT_EQ(tree.segment->getChild(0).get(), second.get());
}

TEST(ContainerChildren, AStoredChildOfAnotherLevelThanTheNextIsLeftOutWithALine) {
  reztest::CTestElementFactory factory;
  const TElementPtr written = reztest::newPattern();
  written->addChild(reztest::newSegment());
  std::string text = vyxtest::writeInForm(vyxtest::EStreamForm::eXmlenv, *written);
  const std::string segment = "v=\"Segment\"";
  // The class name is swapped in the stored text, so the reader meets a pattern directly inside a
  // pattern. Both names have seven letters, so the length of the text does not change either.
  text.replace(text.find(segment), segment.size(), "v=\"Pattern\"");

  const TElementPtr read = reztest::newPattern();
  vyxtest::CTraceCapture trace;
  // The misplaced child costs only itself: the read still ends with the ok state, and the trace
  // line is the one sign that something was dropped.
  ASSERT_EQ(vyxtest::readInForm(vyxtest::EStreamForm::eXmlenv, text, *read), SERI::eStateOk)
      << text;
  EXPECT_EQ(read->getChildCount(), 0);
  EXPECT_EQ(trace.count("a stored \"Pattern\" cannot stand among elements of level 3"), 1u);
}

// ---- counts and finds ----

TEST(ContainerCounts, DescendantsCountEveryLevelAndElementsOnlyTheDirectChildren) {
  const TElementPtr combination = reztest::newCombination();
  for (int p = 0; p < 2; ++p) {
    const TElementPtr pattern = reztest::newPattern();
    combination->addChild(pattern);
    for (int s = 0; s < 3; ++s) {
      const TElementPtr segment = reztest::newSegment();
      pattern->addChild(segment);
      // Two patterns with three segments each make 6 segments, and five actions in each of those
      // make 30.
      for (int a = 0; a < 5; ++a) segment->addChild(reztest::newAction());
    }
  }
  EXPECT_EQ(combination->getDescendantCount(), 2 + 6 + 30);
  // The flag adds the direct children to the element itself: 1 + 2 patterns is 3 for the
  // combination, and 1 + 3 segments is 4 for a pattern. Without it the answer is the element
  // alone.
  EXPECT_EQ(combination->getElementCount(true), 3);
  EXPECT_EQ(combination->getElementCount(false), 1);
  EXPECT_EQ(combination->getChild(0)->getElementCount(true), 4);
}

TEST(ContainerCounts, FindingAnElementSeesOnlyItselfAndTheDirectChildren) {
  const STree tree;
  EXPECT_EQ(tree.pattern->findElement(tree.pattern.get()).get(), tree.pattern.get());
  EXPECT_EQ(tree.pattern->findElement(tree.segment.get()).get(), tree.segment.get());
  // The action is a grandchild of the pattern, one level deeper than the search goes, so the
  // result is null although the action is in the tree.
  EXPECT_TRUE(tree.pattern->findElement(tree.action.get()).isNull());
}

TEST(ContainerCounts, ANewContainerHasItsInitialSummaryValues) {
  const TElementPtr pattern = reztest::newPattern();
  // The largest 32-bit integer stands for no speed limit, since a minimum taken against it yields
  // to any smaller speed. The step width starts below zero, so even a width of 0 exceeds it.
  EXPECT_EQ(pattern->getMaxSpeed(), 2147483647);
  EXPECT_EQ(pattern->getMaxStepX(), -1.0);
  EXPECT_EQ(pattern->getMinX(), 0.0);
  EXPECT_FALSE(pattern->containsSkip());
  EXPECT_STREQ(pattern->getTitle(), "(pattern)");
  EXPECT_TRUE(pattern->getScalerX().isNull());
  EXPECT_TRUE(pattern->getTranslatorX().isNull());
  EXPECT_FLOAT_EQ(dynamic_cast<REZ::AAdvancedElement&>(*pattern).getAuxiliaryExtent(), 0.0F);
  pattern->setMaxStepX(2.5F);
  EXPECT_EQ(pattern->getMaxStepX(), 2.5);
  pattern->setTitle("letters");
  std::string title;
  pattern->copyTitle(title);
  EXPECT_EQ(title, "letters");
}

// ---- the tree-wide checks and resets ----

TEST(ContainerTreeChecks, CheckTheChildrenBeforeOrAfterThemselvesAsAsked) {
  const STree tree;
  tree.segment->addChild(reztest::newAction());
  auto& pattern = reztest::container(tree.pattern);
  auto& segment = reztest::container(tree.segment);
  // The second argument takes in the children and the third puts them before the element itself.
  // With the second one false, only the pattern is validated.
  EXPECT_TRUE(tree.pattern->checkTree(false, false, true));
  EXPECT_EQ(segment.validations, 0) << "without the children";
  // The pattern was validated by the call above and is not validated again, because the first
  // argument is false. The segment and the action are reached here for the first time.
  EXPECT_TRUE(tree.combination->checkTree(false, true, true));
  EXPECT_TRUE(tree.action->isValidated());
  EXPECT_EQ(segment.consistencyChecks, 1);
  EXPECT_EQ(pattern.validations, 1) << "remembered from the first check";

  segment.structureAnswer = false;
  // With the first argument true, earlier results no longer count and validation runs again.
  // Children come first, so the failing segment ends the walk before the pattern validates itself.
  EXPECT_FALSE(tree.pattern->checkTree(true, true, true));
  EXPECT_EQ(pattern.validations, 1) << "children first: the segment's failure ends it";
  // In the opposite order the pattern validates itself before it meets the failing segment, so its
  // counter rises although the result is again false.
  EXPECT_FALSE(tree.pattern->checkTree(true, true, false));
  EXPECT_EQ(pattern.validations, 2) << "the own check first";
}

TEST(ContainerTreeChecks, InvalidatingClearsEveryElementAndItsLinksAllTheWayDown) {
  const STree tree;
  tree.segment->addChild(reztest::newAction());
  // Validation turns this setting into a control input link. Without it the segment might have no
  // link whose removal could be seen.
  tree.segment->setProperty(reztest::longParameter(PARI::SEW_MAX_SPEED, 4));
  ASSERT_TRUE(tree.combination->checkTree(false, true, false));
  ASSERT_FALSE(tree.segment->getControlInputLinks().empty());
  tree.pattern->setParameterObserver(nullptr);
  EXPECT_TRUE(tree.combination->invalidate(true, true));
  for (const TElementPtr& element : {tree.combination, tree.pattern, tree.segment, tree.action}) {
    EXPECT_FALSE(element->isValidated()) << element->getLevel();
  }
  EXPECT_TRUE(tree.segment->getControlInputLinks().empty());

  // The tree is validated again first, so that an unvalidated segment below could only come from
  // the next call.
  ASSERT_TRUE(tree.combination->checkTree(false, true, false));
  EXPECT_TRUE(tree.combination->invalidate(false, false));
  EXPECT_FALSE(tree.combination->isValidated());
  EXPECT_TRUE(tree.segment->isValidated()) << "without the children";
}

TEST(ContainerTreeChecks, ResettingStatesRunsOnEveryElementEvenAfterAFailure) {
  const STree tree;
  const TElementPtr second = reztest::newSegment();
  tree.pattern->addChild(second);
  // The segment sits in the middle of the walk: its sibling and the combination both still have to
  // be reset. The results must therefore be collected and not returned at the first failure.
  reztest::container(tree.segment).stateAnswer = false;
  EXPECT_FALSE(tree.combination->resetStates(true, true, false));
  EXPECT_EQ(reztest::container(second).stateResets, 1);
  EXPECT_EQ(reztest::container(tree.combination).stateResets, 1);
  EXPECT_TRUE(tree.action->resetStates(true, true, false));
  // The segment would still answer false, so a true result also shows that it was not asked.
  EXPECT_TRUE(tree.combination->resetStates(false, false, true));
  EXPECT_EQ(reztest::container(second).stateResets, 1) << "without the children";
}

TEST(ContainerTreeChecks, TheObserverIsHandedToEveryElement) {
  const STree tree;
  // No object lives at this address. Handing the observer down must only store the pointer, and
  // the loop compares nothing but its value.
  auto* observer = reinterpret_cast<REZ::IParameterNotifier*>(0x1000);
  tree.combination->setParameterObserver(observer);
  for (const TElementPtr& element : {tree.combination, tree.pattern, tree.segment, tree.action}) {
    EXPECT_EQ(element->getParameterObserver(), observer) << element->getLevel();
  }
}

// ---- repeat conditions ----

// A condition fulfilled after a number of passes, and at a look-ahead
// distance from a length on.
class CPassCondition final : public REZ::IRepeatCondition {
 public:
  explicit CPassCondition(int passes) : IRepeatCondition("passes"), passes_(passes) {}
  // Fulfilled means there is nothing left to repeat. With two passes the answer turns true after
  // the second update() and false again after reset().
  bool isFulfilled() const override { return done_ >= passes_; }
  // The look-ahead does not depend on the passes done. It notes the distance it was asked for and
  // is fulfilled from 10.0 on.
  bool isFulfilledAfter(const double* extraLength) const override {
    lastDistance = *extraLength;
    return *extraLength >= 10.0;
  }
  void reset() override { done_ = 0; }
  void trace() const override {}
  bool update() override {
    ++done_;
    return true;
  }
  // Mutable because the const look-ahead writes it. The start value of -1 cannot be mistaken for a
  // distance of 0.
  mutable double lastDistance = -1.0;

 private:
  int passes_;
  int done_ = 0;
};

TEST(ContainerRepeats, WithoutAConditionNothingRepeatsAndEveryStepSucceeds) {
  const TElementPtr pattern = reztest::newPattern();
  EXPECT_FALSE(pattern->isRepeatable());
  EXPECT_FALSE(pattern->isRepeatPending());
  EXPECT_FALSE(pattern->checkRepeatCondition());
  EXPECT_TRUE(pattern->resetRepeatCondition());
  EXPECT_TRUE(pattern->updateRepeatState());
  EXPECT_TRUE(pattern->getMyRepeatCondition().isNull());
}

TEST(ContainerRepeats, APendingConditionIsAdvancedResetAndDroppedByInvalidation) {
  const TElementPtr pattern = reztest::newPattern();
  // The handle given to the pattern owns the condition; this raw pointer is only for looking at it
  // and must not be deleted here or used once the pattern has dropped the condition.
  auto* condition = new CPassCondition(2);
  reztest::container(pattern).setMyRepeatCondition(REZ::TRepeatConditionPtr(condition));
  EXPECT_TRUE(pattern->isRepeatable());
  EXPECT_TRUE(pattern->isRepeatPending());
  // Two updates reach the two passes asked for. The condition is then no longer pending, yet the
  // pattern still has it, so a reset makes it pending again.
  EXPECT_TRUE(pattern->updateRepeatState());
  EXPECT_TRUE(pattern->updateRepeatState());
  EXPECT_FALSE(pattern->isRepeatPending());
  EXPECT_TRUE(pattern->resetRepeatCondition());
  EXPECT_TRUE(pattern->isRepeatPending());
  EXPECT_EQ(pattern->getMyRepeatCondition().get(), condition);

  pattern->invalidate(false, false);
  EXPECT_FALSE(pattern->isRepeatable());
}

TEST(ContainerRepeats, TheLookAheadAsksAtTheScaledNominalLength) {
  const TElementPtr pattern = reztest::newPattern();
  auto& fixture = reztest::container(pattern);
  auto* condition = new CPassCondition(1);
  fixture.setMyRepeatCondition(REZ::TRepeatConditionPtr(condition));
  fixture.setEndPoint(REZ::CFloatPoint(0.0F, 4.0F));
  // Without a scaler the distance is 0, which is below 10, so there is still something to repeat
  // and the answer is true.
  EXPECT_TRUE(pattern->checkRepeatCondition());
  EXPECT_EQ(condition->lastDistance, 0.0) << "no scaler: no distance";
  // The end point's y of 4 times the scale of 3 gives 12. That is at or beyond 10, so the
  // look-ahead is fulfilled and no further repeat is announced.
  fixture.setScalerY(REZ::TOperandPtr(new REZ::CConstantOperation(3.0)));
  EXPECT_FALSE(pattern->checkRepeatCondition()) << "12 is beyond the condition";
  EXPECT_EQ(condition->lastDistance, 12.0);
}

// ---- the reverse-sewing bans ----

TEST(ContainerReverseBans, AllowReverseUnlessTheBanFoundUpTheTreeHoldsTrue) {
  const STree tree;
  auto& segment = dynamic_cast<REZ::AAdvancedElement&>(*tree.segment);
  EXPECT_TRUE(segment.isReverseAllowed(PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED));
  const PARI::TParameterPtr ban =
      reztest::boolParameter(PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED, false);
  // The link sits on the combination, two levels above the segment that is asked, so the answer
  // depends on the search going up through the parents.
  tree.combination->addStateOutputLink(PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED,
                                       REZ::TOperandPtr(new REZ::CControlLink(ban)));
  EXPECT_TRUE(segment.isReverseAllowed(PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED));
  // The link holds this same parameter, so changing its value is enough to change the answer, and
  // no new link has to be installed.
  ban->setTempBool(true);
  EXPECT_FALSE(segment.isReverseAllowed(PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED));
  // The two bans are looked up by their own ids, so a temporary ban that holds does not touch the
  // permanent one.
  EXPECT_TRUE(segment.isReverseAllowed(PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED));
  EXPECT_TRUE(segment.isReverseAllowed(PARI::SEW_MAX_SPEED)) << "any other id";
}

}  // namespace
}  // namespace advanced_element_test
