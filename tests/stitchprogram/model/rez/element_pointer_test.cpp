// The element pointer: resolving numbers under a root, the walk in sewing
// order, the steps between siblings and levels, comparisons and its stored
// form.
#include "stitchprogram/model/rez/element_pointer.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "element_test_support.h"
#include "serialization/seri/streamer.h"
#include "support/stream_forms.h"

namespace element_pointer_test {
namespace {

using REZ::AElement;
using REZ::CElementPointer;
using REZ::TElementPtr;
using vyxtest::EStreamForm;

// A pointer holds a root, a combination number and one number each for pattern, segment and
// action, where -1 means that the level is not addressed. Setting a position stores the numbers,
// and resolving follows them from the root down and gives null where no element exists. Steps,
// comparisons and cuts all work on these numbers, and each test checks both the element returned
// and the numbers left behind. The combination number is 0 while a position is addressed and -1
// when the pointer is invalid, so invalidating keeps the root but stops all resolving.
struct SAddress {
  std::int32_t pattern;
  std::int32_t segment;
  std::int32_t action;
  friend bool operator==(const SAddress&, const SAddress&) = default;
};

// The combination number is left out. A pointer on the root and an invalid one both give (-1, -1,
// -1) here, so tests that must tell them apart ask for that number separately.
SAddress addressOf(const CElementPointer& pointer) {
  return {pointer.getPatternNumber(), pointer.getSegmentNumber(), pointer.getActionNumber()};
}

std::string text(const SAddress& a) {
  return "(" + std::to_string(a.pattern) + ", " + std::to_string(a.segment) + ", " +
         std::to_string(a.action) + ")";
}

// Two patterns: the first holds a segment of two actions and an empty
// segment, the second an empty segment and a segment of one action.
class ElementPointerTree : public testing::Test {
 protected:
  ElementPointerTree() {
    // Each inner vector is one pattern and each number the count of actions in one segment. The
    // empty segments come last in the first pattern and first in the second, so the walk has to
    // cross both in a row with a change of pattern between them.
    for (const std::vector<int>& actions : {std::vector<int>{2, 0}, std::vector<int>{0, 1}}) {
      const TElementPtr pattern = reztest::newPattern();
      root->addChild(pattern);
      for (const int count : actions) {
        const TElementPtr segment = reztest::newSegment();
        pattern->addChild(segment);
        for (int i = 0; i < count; ++i) segment->addChild(reztest::newAction());
      }
    }
  }
  // Negative indexes are skipped and do not end the descent: at(0, -1, 1) would give segment 1 of
  // pattern 0, whereas the pointer resolves those numbers to nothing. Expected values must
  // therefore be named without gaps.
  AElement* at(std::int32_t p, std::int32_t s = -1, std::int32_t a = -1) const {
    AElement* element = root.get();
    for (const std::int32_t index : {p, s, a}) {
      if (index >= 0) element = element->getChild(index).get();
    }
    return element;
  }

  // Although declared last, the root is ready when the constructor body fills it, because members
  // are initialised before the body runs.
  const TElementPtr root = reztest::newCombination();
};

TEST_F(ElementPointerTree, WalksInSewingOrderThroughEmptySegmentsToTheEnd) {
  // A container comes before its children. The first step of a new pointer lands on the root
  // itself, and the empty segment (0, 1) is visited before the walk moves on to pattern 1.
  constexpr auto kWalk = std::to_array<SAddress>({
      {-1, -1, -1},
      {0, -1, -1},
      {0, 0, -1},
      {0, 0, 0},
      {0, 0, 1},
      {0, 1, -1},
      {1, -1, -1},
      {1, 0, -1},
      {1, 1, -1},
      {1, 1, 0},
  });
  // Wrapping makes no difference along the way, so both settings share the table and part only
  // after the last action.
  for (const bool wrap : {false, true}) {
    CElementPointer pointer(root.get(), wrap);
    for (const SAddress& expected : kWalk) {
      // A wrong address stops the test at once, because each further step starts from the one
      // before.
      AElement* const reached = pointer.goToNext();
      ASSERT_EQ(addressOf(pointer), expected) << text(addressOf(pointer));
      EXPECT_EQ(reached, at(expected.pattern, expected.segment, expected.action))
          << text(expected);
      EXPECT_EQ(pointer.getCombinationNumber(), 0);
    }
    AElement* const past = pointer.goToNext();
    if (wrap) {
      EXPECT_EQ(past, root.get()) << "back to the root";
      EXPECT_EQ(pointer.getCombinationNumber(), 0);
    } else {
      EXPECT_EQ(past, nullptr);
      EXPECT_EQ(pointer.getCombinationNumber(), -1) << "invalid past the end";
      EXPECT_EQ(pointer.getRootElement(), root.get()) << "the root stays";
    }
    // The three numbers are the same in both cases; only the combination number tells the wrapped
    // pointer from the finished one.
    EXPECT_EQ(addressOf(pointer), (SAddress{-1, -1, -1}));
  }
  CElementPointer rootless;
  // Numbers can be set without a root, but there is no tree to walk, so the step fails and leaves
  // the pointer invalid.
  rootless.setPosition(0, 0, 0);
  EXPECT_EQ(rootless.goToNext(), nullptr);
  EXPECT_EQ(rootless.getCombinationNumber(), -1);
}

TEST_F(ElementPointerTree, KeepsNumbersBeyondTheChildrenButResolvesThemToNothing) {
  CElementPointer pointer(root.get(), false);
  EXPECT_EQ(pointer.getCombinationNumber(), -1);
  EXPECT_EQ(pointer.getElement(), nullptr) << "a new pointer addresses nothing";
  // There is no pattern 5, yet the number is stored and the pointer counts as addressed. A null
  // result is therefore no sign that the pointer is unchanged.
  EXPECT_EQ(pointer.setPosition(5, -1, -1), nullptr);
  EXPECT_EQ(pointer.getPatternNumber(), 5);
  EXPECT_EQ(pointer.getCombinationNumber(), 0);
  EXPECT_EQ(pointer.getPatternElement(), nullptr);

  // An action number without a segment number leaves a gap in the path, and the pointer does not
  // guess the missing level.
  EXPECT_EQ(pointer.setPosition(0, -1, 1), nullptr) << "a number below a -1";
  EXPECT_EQ(pointer.setPosition(0, 0, 1), at(0, 0, 1));
  EXPECT_EQ(pointer.getPatternElement(), at(0));
  EXPECT_EQ(pointer.getSegmentElement(), at(0, 0));
  EXPECT_EQ(pointer.getActionElement(), at(0, 0, 1));
  EXPECT_EQ(pointer.getElementAt(-1, 0, -1), nullptr);
  pointer.invalidate();
  // The same numbers resolved a few lines earlier, so the null comes from the invalid state of the
  // pointer and not from the address.
  EXPECT_EQ(pointer.getElementAt(0, 0, 1), nullptr) << "invalid: nothing resolves";
}

TEST_F(ElementPointerTree, StepsBetweenSiblingsAndLevelsOnlyWhereTheyExist) {
  CElementPointer pointer(root.get(), false);
  EXPECT_EQ(pointer.goToParent(), nullptr) << "nothing addressed";
  pointer.setPosition(0, 0, 1);
  // A failed step to a sibling puts the number back, so the pointer remains usable on the last
  // action.
  EXPECT_EQ(pointer.goToNextSibling(), nullptr);
  EXPECT_EQ(addressOf(pointer), (SAddress{0, 0, 1})) << "no action after the last";
  EXPECT_TRUE(pointer.isLastSibling());
  EXPECT_EQ(pointer.goToPreviousSibling(), at(0, 0, 0));
  EXPECT_FALSE(pointer.isLastSibling());
  EXPECT_EQ(pointer.goToParent(), at(0, 0));
  EXPECT_EQ(pointer.goToNextSibling(), at(0, 1));
  // The step to the next segment stays inside the pattern and does not go on to pattern 1. The
  // pointer remains on (0, 1), which is why the step back reaches (0, 0).
  EXPECT_EQ(pointer.goToNextSegment(), nullptr);
  EXPECT_EQ(pointer.goToPreviousSegment(), at(0, 0));
  EXPECT_EQ(pointer.goToLastChild(), at(0, 0, 1));
  EXPECT_EQ(pointer.goToParent(), at(0, 0));
  EXPECT_EQ(pointer.goToParent(), at(0));
  EXPECT_EQ(pointer.goToNextPattern(), at(1));
  EXPECT_EQ(pointer.goToPreviousPattern(), at(0));
  EXPECT_EQ(pointer.goToParent(), root.get());
  EXPECT_EQ(pointer.goToParent(), nullptr) << "the root has none";
  // Asking for a parent at the root gives null but does not invalidate the pointer.
  EXPECT_EQ(pointer.getCombinationNumber(), 0);

  pointer.setPosition(1, 0, -1);
  EXPECT_EQ(pointer.goToLastChild(), nullptr) << "an empty segment has no last child";
  EXPECT_EQ(addressOf(pointer), (SAddress{1, 0, -1})) << "and the pointer stays on it";
  // The two child steps differ on an empty segment: the last child leaves the pointer alone, while
  // the first child moves it to (1, 0, 0), where no element exists.
  EXPECT_EQ(pointer.goToFirstChild(), nullptr);
  EXPECT_EQ(addressOf(pointer), (SAddress{1, 0, 0})) << "the first child's number is kept";

  // This works from the unresolved position left by the line before.
  EXPECT_EQ(pointer.goToLast(), at(1, 1, 0));
  EXPECT_TRUE(pointer.isLastSibling());
  EXPECT_FALSE(pointer.isAtEnd()) << "the last action has no children";
  pointer.setPosition(1, -1, -1);
  // The answer is true for the last pattern and false for the last action, so it must not be used
  // as a test for the last element of the walk.
  EXPECT_TRUE(pointer.isAtEnd()) << "the last pattern with children";
  pointer.invalidate();
  EXPECT_TRUE(pointer.isAtEnd()) << "a root but nothing addressed";
}

TEST_F(ElementPointerTree, ComparesOnlyResolvedPositionsUnderOneRoot) {
  CElementPointer early(root.get(), false);
  CElementPointer late(root.get(), false);
  // The pattern number decides first: (0, 1, -1) comes before (1, 0, -1) although its segment
  // number is higher.
  early.setPosition(0, 1, -1);
  late.setPosition(1, 0, -1);
  EXPECT_TRUE(early.isBefore(late));
  EXPECT_TRUE(late.isAfter(early));
  EXPECT_FALSE(late.isBefore(early));
  EXPECT_FALSE(early.isEqual(late));
  CElementPointer same(early);
  EXPECT_TRUE(same.isEqual(early));
  EXPECT_FALSE(same.isBefore(early));

  CElementPointer parent(root.get(), false);
  // The unset segment counts as -1 and so sorts below segment 1 of the same pattern.
  parent.setPosition(0, -1, -1);
  EXPECT_TRUE(parent.isBefore(early)) << "a container comes before its children";

  const TElementPtr otherRoot = reztest::newCombination();
  otherRoot->addChild(reztest::newPattern());
  otherRoot->addChild(reztest::newPattern());
  CElementPointer foreign(otherRoot.get(), false);
  // This position exists in its own tree, so the four negative answers come from the different
  // root. Before and after are thus not opposites: both can be false.
  foreign.setPosition(1, -1, -1);
  EXPECT_FALSE(early.isBefore(foreign)) << "another tree";
  EXPECT_FALSE(foreign.isAfter(early));
  EXPECT_FALSE(foreign.isBefore(early));
  EXPECT_FALSE(early.isAfter(foreign));

  CElementPointer missing(root.get(), false);
  // By its numbers pattern 7 would come later, but a position without an element is not ordered at
  // all.
  missing.setPosition(7, -1, -1);
  EXPECT_FALSE(early.isBefore(missing)) << "a position that resolves to nothing";
  EXPECT_FALSE(missing.isAfter(early));
}

TEST_F(ElementPointerTree, CutsBackToTheCommonParent) {
  CElementPointer first(root.get(), false);
  CElementPointer second(root.get(), false);
  first.setPosition(0, 0, 1);
  second.setPosition(0, 0, 0);
  // Both addresses agree on pattern 0 and segment 0 and differ in the action, so the shared
  // segment is the answer.
  EXPECT_EQ(first.getCommonParent(second), at(0, 0));
  EXPECT_EQ(addressOf(first), (SAddress{0, 0, 1})) << "asking changes nothing";
  second.setPosition(1, 1, 0);
  // The addresses now differ in the pattern already, so nothing but the root is shared. Unlike the
  // query above, this changes the pointer.
  EXPECT_EQ(first.reduceToCommonParent(second), root.get());
  EXPECT_EQ(addressOf(first), (SAddress{-1, -1, -1}));

  const TElementPtr otherRoot = reztest::newCombination();
  CElementPointer foreign(otherRoot.get(), false);
  // Both pointers get the same numbers, so equal numbers must not pass for a common parent when
  // the roots differ.
  foreign.setPosition(0, 0, 1);
  first.setPosition(0, 0, 1);
  EXPECT_EQ(first.reduceToCommonParent(foreign), nullptr);
  EXPECT_EQ(first.getCombinationNumber(), -1) << "another root invalidates";
}

TEST_F(ElementPointerTree, FindsAnElementsOwnAddressAndItsPath) {
  CElementPointer pointer;
  // The pointer starts without a root and takes it from this call along with the address found for
  // the element.
  EXPECT_EQ(pointer.setElement(root.get(), at(1, 1, 0)), at(1, 1, 0));
  EXPECT_EQ(pointer.getRootElement(), root.get());
  EXPECT_EQ(addressOf(pointer), (SAddress{1, 1, 0}));
  EXPECT_EQ(pointer.setElement(root.get(), root.get()), root.get());
  EXPECT_EQ(pointer.getCombinationNumber(), 0);

  const TElementPtr loose = reztest::newSegment();
  // A known position is set first so that the two failing calls can be shown to leave it alone.
  pointer.setPosition(0, 0, -1);
  EXPECT_EQ(pointer.setElement(root.get(), loose.get()), nullptr) << "under no combination";
  EXPECT_EQ(pointer.setElement(nullptr, at(0)), nullptr);
  EXPECT_EQ(addressOf(pointer), (SAddress{0, 0, -1})) << "nothing changes";

  pointer.setPosition(0, 0, 1);
  // The vector starts with an entry to show that the call replaces its content; otherwise the root
  // would also stand at the front of the result.
  std::vector<AElement*> path{root.get()};
  pointer.collectPath(path, nullptr);
  // The path runs from the addressed element upwards, and without a stop it includes the root.
  EXPECT_EQ(path, (std::vector<AElement*>{at(0, 0, 1), at(0, 0), at(0), root.get()}));
  CElementPointer stop(root.get(), false);
  stop.setPosition(0, -1, -1);
  // The stop itself is left out: the path ends with segment (0, 0), just below pattern 0.
  pointer.collectPath(path, stop);
  EXPECT_EQ(path, (std::vector<AElement*>{at(0, 0, 1), at(0, 0)}));
}

TEST(ElementPointerStored, WritesAllFourNumbersAndReadsThemBackWithoutTheRoot) {
  const TElementPtr root = reztest::newCombination();
  for (const EStreamForm form :
       {EStreamForm::eByteStream, EStreamForm::eAttributeXml, EStreamForm::eXmlenv}) {
    CElementPointer written(root.get(), true);
    // The root has no children, so pattern 3 does not exist. Storing works on the numbers alone
    // and must carry both positive and negative ones through each form.
    written.setPosition(3, -1, -1);
    const std::string stored = vyxtest::writeInForm(form, written);
    // The field names are checked in the attribute form only; for the other two, reading back is
    // the whole test.
    if (form == EStreamForm::eAttributeXml) {
      for (const char* name : {"CombinationNumber", "PatternNumber", "SegmentNumber",
                               "ActionNumber"}) {
        EXPECT_NE(stored.find(name), std::string::npos) << name << " in " << stored;
      }
    }
    CElementPointer read;
    ASSERT_EQ(vyxtest::readInForm(form, stored, read), SERI::eStateOk) << stored;
    EXPECT_EQ(read.getCombinationNumber(), 0);
    EXPECT_EQ(addressOf(read), (SAddress{3, -1, -1}));
    EXPECT_EQ(read.getRootElement(), nullptr) << "a reader sets the root";
    // Numbers without a root resolve to nothing, so whoever reads a pointer has to supply the root
    // before using it.
    EXPECT_EQ(read.getElement(), nullptr);
    EXPECT_STREQ(read.getClassName(), "ElementPointer");
  }
}

}  // namespace
}  // namespace element_pointer_test
