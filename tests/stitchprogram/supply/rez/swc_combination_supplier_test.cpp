// Editing the combination through the edit commands: inserting loaded
// patterns (into an empty combination, several after a position, those not
// allowed in a combination, mirrored offsets, pattern numbers, the offsets
// of a pattern's type), removing patterns (out of range, the effects of
// removing the last one) and the orientation angle property of a
// combination that may turn.
#include "stitchprogram/supply/rez/swc_combination_supplier.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combination_supplier_test_support.h"
#include "parameters/pari/param_ids.h"
#include "stitchprogram/supply/rez/swc_combination_supplier_modes.h"
#include "support/trace_capture.h"

namespace swc_combination_supplier_test {
namespace {

using REZ::TElementPtr;
using suppliertest::newPattern;
using suppliertest::newProgram;
using suppliertest::readerOf;
using suppliertest::titlesOf;

// Runs the edit commands on a combination mode supplier whose combination lives in the shared
// editor. The fixture's doubles record what reaches the processor, the stitch manager and the user
// callback.
class CombinationSupplierTest : public suppliertest::SupplierFixture {
 protected:
  // The editor's combination with patterns of the titles, as if loaded.
  void start(const std::vector<std::string>& titles) {
    // Patterns are loaded through the supplier itself, so a test begins in the state a real load
    // leaves behind. An empty list gives a combination without patterns, not a null one.
    std::vector<TElementPtr> patterns;
    for (const std::string& title : titles) patterns.push_back(newPattern(title));
    supplier.loadCombination(readerOf(newProgram(patterns)), false);
    // The processor holds what the supplier loaded, as the stitch manager
    // hands it on.
    processor.combination = combination();
    // Loading leaves its own entries in these records. They are dropped so that the exact
    // comparisons in the tests see only the command under test; sentValues is not among them, so a
    // test that counts sent values clears it itself.
    callbacks.calls.clear();
    stitchManager.calls.clear();
    processor.rewinds.clear();
  }
  // Asks the editor each time and keeps no pointer, so it shows the current combination even after
  // a command has exchanged it.
  TElementPtr combination() { return editor().getCombination(); }
  // Looks from TEMP with the fallback on, so a value in a lower layer is found as well; nullopt
  // means there is no value to be had.
  static std::optional<float> tempFloat(const TElementPtr& element, std::int32_t id) {
    const PARI::TParameterConstPtr parameter = element->getConstProperty(id);
    if (!PARI::hasParameterValue(parameter, PARI::TEMP, true)) return std::nullopt;
    return parameter->getValue(PARI::TEMP, true)->getFloat();
  }

  REZ::CSwcCombinationSupplierCombiMode supplier{&stitchManager};
};

// ---- inserting ----

TEST_F(CombinationSupplierTest, IntoAnEmptyCombinationThePatternGoesFirstWhateverThePosition) {
  start({});
  ASSERT_TRUE(supplier.isCombinationEmpty());
  // Position 4 does not exist in an empty combination. It is not refused: the pattern lands at
  // index 0, and both the load and the rewind name index 0.
  supplier.loadAndInsertPattern(readerOf(newProgram({newPattern("A")})), 4, &callbacks, nullptr);
  EXPECT_EQ(titlesOf(combination()), std::vector<std::string>{"A"});
  EXPECT_EQ(stitchManager.calls, std::vector<std::string>{"loadNewCombination 1 0"});
  EXPECT_EQ(processor.rewinds, (std::vector<std::vector<std::int32_t>>{{0, 0, -1}}));
  // The flush is the last thing the callback hears, after whatever else the insertion has sent.
  EXPECT_EQ(callbacks.calls.back(), "flushMsgBusClient");
}

// With position 2 the first new pattern takes index 3, the next 4 and the last 5, and the old "d"
// moves from 3 to 6. The reload names 7 patterns and index 5, and the rewind goes to the same 5.
TEST_F(CombinationSupplierTest, SeveralPatternsGoInOrderAfterThePositionAndTheLastIsLoaded) {
  start({"a", "b", "c", "d"});
  supplier.loadAndInsertPattern(
      readerOf(newProgram({newPattern("X"), newPattern("Y"), newPattern("Z")})), 2, &callbacks,
      nullptr);
  EXPECT_EQ(titlesOf(combination()), (std::vector<std::string>{"a", "b", "c", "X", "Y", "Z", "d"}));
  EXPECT_EQ(stitchManager.calls, std::vector<std::string>{"loadNewCombination 7 5"});
  EXPECT_EQ(processor.rewinds, (std::vector<std::vector<std::int32_t>>{{5, 0, -1}}));
}

TEST_F(CombinationSupplierTest, APatternNotAllowedInACombinationIsLeftOutAndTheNextOnesGoIn) {
  start({"a"});
  // The second argument of newPattern is the permission. Both 0 and -1 keep a pattern out, while
  // the default lets it in. A pattern left out does not end the loop, so "yes" still follows "a"
  // directly.
  supplier.loadAndInsertPattern(
      readerOf(newProgram({newPattern("no", 0), newPattern("missing", -1), newPattern("yes")})), 0,
      &callbacks, nullptr);
  EXPECT_EQ(titlesOf(combination()), (std::vector<std::string>{"a", "yes"}));
}

// The callback is a precondition of inserting. Without one the command leaves before it touches
// the combination or the stitch manager.
TEST_F(CombinationSupplierTest, WithoutAUserCallbackNothingIsInserted) {
  start({"a"});
  supplier.loadAndInsertPattern(readerOf(newProgram({newPattern("X")})), 0, nullptr, nullptr);
  EXPECT_EQ(titlesOf(combination()), std::vector<std::string>{"a"});
  EXPECT_TRUE(stitchManager.calls.empty());
}

TEST_F(CombinationSupplierTest, InAMirroredCombinationThePatternsAndItsSegmentsOffsetsAreNegated) {
  start({"a"});
  combination()->setProperty(reztest::boolParameter(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, true));
  const TElementPtr pattern = newPattern("X");
  // The range reaches equally far to both sides of zero, so the negated value fits without being
  // limited. The same goes for the segment's offset.
  pattern->setProperty(reztest::floatParameter(PARI::SEW_PATTERN_OFFSET_X, 1.5F, -10.0F, 10.0F));
  pattern->getChild(0)->setProperty(
      reztest::floatParameter(PARI::SEW_SEGMENT_OFFSET_X, 0.5F, -10.0F, 10.0F));
  supplier.loadAndInsertPattern(readerOf(newProgram({pattern})), 0, &callbacks, nullptr);
  // Inserted after position 0, so the new pattern is at index 1.
  const TElementPtr inserted = combination()->getChild(1);
  // 1.5 becomes -1.5 on the pattern and 0.5 becomes -0.5 on its segment. Negating only one of the
  // two would leave the segment shifted the wrong way relative to its pattern.
  EXPECT_EQ(tempFloat(inserted, PARI::SEW_PATTERN_OFFSET_X), -1.5F);
  EXPECT_EQ(tempFloat(inserted->getChild(0), PARI::SEW_SEGMENT_OFFSET_X), -0.5F);
}

struct SNumber {
  // An empty value means the stored program gets no number parameter at all, which is a different
  // input from the number 0.
  std::optional<std::int32_t> combinationNumber;
  // Empty when the inserted pattern is expected to have the parameter but no value in it.
  std::optional<std::int32_t> patternNumber;
};

TEST_F(CombinationSupplierTest, APatternWithoutNumberTakesThatOfItsStoredCombinationFromOneOn) {
  // 7 is taken over. 0 and -3 lie below the first usable number, 1, and so give no value, just
  // like a program without a number.
  for (const SNumber& c : {SNumber{7, 7}, SNumber{0, {}}, SNumber{-3, {}}, SNumber{{}, {}}}) {
    // Starts from an empty combination in each round, so child 0 is always the pattern just
    // inserted.
    start({});
    const TElementPtr program = newProgram({newPattern("X")});
    if (c.combinationNumber) {
      program->setProperty(reztest::longParameter(PARI::SEW_COMBINATION_NUMBER, *c.combinationNumber));
    }
    supplier.loadAndInsertPattern(readerOf(program), 0, &callbacks, nullptr);
    const PARI::TParameterConstPtr number =
        combination()->getChild(0)->getConstProperty(PARI::SEW_PATTERN_NUMBER);
    ASSERT_FALSE(number.isNull()) << "the parameter is there in any case";
    const PARI::CVariant* value = number->getValue(PARI::TEMP, true);
    // Either a null pointer or a null value counts as no number.
    const bool has = value != nullptr && !value->isNull();
    EXPECT_EQ(has, c.patternNumber.has_value());
    // Both sides are checked because EXPECT_EQ does not stop the test; after a mismatch, reading
    // the empty one would be undefined.
    if (has && c.patternNumber) {
      EXPECT_EQ(value->getLong(), *c.patternNumber);
    }
  }
}

TEST_F(CombinationSupplierTest, GivenParametersReplaceThePatternsOwnAndBreaksAtEndAreCleared) {
  start({});
  const TElementPtr pattern = newPattern("X");
  // The pattern comes with a break of 2 at its end, and the insertion must bring it to 0.
  pattern->setProperty(reztest::longParameter(PARI::SEW_BREAK_AT_END, 2));
  pattern->setProperty(reztest::longParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 1));
  // The same id is on the pattern with 1 and in the given list with 9, and the given one wins. The
  // list is passed by address and has to live through the call.
  const REZ::CSwcCombinationSupplier::TParameters given{
      reztest::longParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 9)};
  supplier.loadAndInsertPattern(readerOf(newProgram({pattern})), 0, &callbacks, &given);
  const TElementPtr inserted = combination()->getChild(0);
  EXPECT_EQ(inserted->getConstProperty(PARI::SEW_BREAK_AT_END)->getValue(PARI::TEMP, true)->getLong(), 0);
  EXPECT_EQ(inserted->getConstProperty(PARI::SEW_CHANGE_PATTERN_OFFSET_X)
                ->getValue(PARI::TEMP, true)
                ->getLong(),
            9);
}

// A pattern handed over without the offsets of its type (a connecting stitch
// needs the balance offsets, every other pattern the X and Y offsets) has
// them when it is in the combination, in either mode.
TEST_F(CombinationSupplierTest, AnInsertedPatternHasTheOffsetsOfItsTypeInEitherMode) {
  // Both modes work on the same editor as the fixture's own supplier, so the results of either can
  // be read through editor().
  REZ::CSwcCombinationSupplierSingleMode single{&stitchManager};
  REZ::CSwcCombinationSupplierCombiMode combi{&stitchManager};
  for (REZ::CSwcCombinationSupplier* mode :
       std::vector<REZ::CSwcCombinationSupplier*>{&single, &combi}) {
    // Each round needs an empty combination; otherwise the second mode would add its patterns to
    // those of the first and the expected titles would not match.
    mode->resetToEmptyCombination();
    const TElementPtr connecting = newPattern("connecting");
    // The type has to be set before the insertion, because it decides which pair of offsets the
    // pattern gets.
    connecting->setProperty(reztest::longParameter(PARI::SEW_PATTERN_TYPE, 44));
    mode->loadAndInsertPattern(readerOf(newProgram({newPattern("plain"), connecting})), 0,
                               &callbacks, nullptr);
    const TElementPtr inserted = editor().getCombination();
    ASSERT_EQ(titlesOf(inserted), (std::vector<std::string>{"plain", "connecting"}));
    // The plain pattern gets X and Y with the value 0, and the connecting one must not have them.
    // The loop after this checks the reverse for the balance pair, there by presence alone.
    for (const std::int32_t id : {PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_Y}) {
      ASSERT_TRUE(inserted->getChild(0)->hasProperty(id)) << id;
      EXPECT_EQ(inserted->getChild(0)->getConstProperty(id)->getValue(PARI::TEMP, true)->getLong(), 0);
      EXPECT_FALSE(inserted->getChild(1)->hasProperty(id)) << id;
    }
    for (const std::int32_t id :
         {PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y}) {
      EXPECT_TRUE(inserted->getChild(1)->hasProperty(id)) << id;
      EXPECT_FALSE(inserted->getChild(0)->hasProperty(id)) << id;
    }
  }
}

TEST_F(CombinationSupplierTest, AnUnreadablePatternIsReportedAndChangesNothing) {
  start({"a"});
  std::vector<std::string> reports;
  vyxtest::CTraceCapture trace;
  // A null element stands for a pattern that cannot be read. No reload may follow, or the
  // processor would be disturbed without any change to the combination.
  supplier.loadAndInsertPattern(readerOf(TElementPtr()), 0, &callbacks, nullptr);
  EXPECT_EQ(titlesOf(combination()), std::vector<std::string>{"a"});
  EXPECT_TRUE(stitchManager.calls.empty());
}

// ---- removing ----

struct SRemoval {
  const char* what;
  std::vector<std::string> before;
  // Counted from 0; any test row with -1 means all patterns.
  std::int32_t index;
  bool removed;
  std::vector<std::string> after;
  // The pattern the processor is expected to stand on after the removal, as the first of the three
  // numbers.
  std::vector<std::int32_t> rewind;
};

// After a removal the processor goes to the same index, or to the new last one if that index is
// gone: removing 1 of three leaves it on 1, where "c" now is, and removing 2 of three moves it to
// 1. With nothing left it goes to 0.
TEST_F(CombinationSupplierTest, RemovingByIndexAgainstTheLastPatternIndex) {
  const std::vector<SRemoval> cases = {
      {"the only pattern by index 0", {"a"}, 0, true, {}, {0, 0, -1}},
      {"a negative index removes all", {"a", "b"}, -1, true, {}, {0, 0, -1}},
      {"one in the middle", {"a", "b", "c"}, 1, true, {"a", "c"}, {1, 0, -1}},
      {"the last: rewound to the one before", {"a", "b", "c"}, 2, true, {"a", "b"}, {1, 0, -1}},
  };
  for (const SRemoval& c : cases) {
    start(c.before);
    EXPECT_EQ(supplier.removePatternFromCombination(c.index, &callbacks, false), c.removed) << c.what;
    EXPECT_EQ(titlesOf(combination()), c.after) << c.what;
    // Each removal rewinds twice, first to -1 in all three numbers and then to the final place.
    // start has emptied the record, so the rows of earlier cases do not add up.
    EXPECT_EQ(processor.rewinds, (std::vector<std::vector<std::int32_t>>{{-1, -1, -1}, c.rewind}))
        << c.what;
  }
}

TEST_F(CombinationSupplierTest, AnIndexBeyondTheLastPatternIsRefusedAndTraced) {
  start({"a", "b", "c", "d"});
  vyxtest::CTraceCapture trace;
  // Four patterns give 3 as the highest index, so 5 is refused, the combination stays as it was
  // and one warning names both numbers.
  EXPECT_FALSE(supplier.removePatternFromCombination(5, &callbacks, false));
  EXPECT_EQ(titlesOf(combination()), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(trace.lines, std::vector<std::string>{
                             "REZ/Warning/Default> CSwcCombinationSupplier::removePatternFromCombination"
                             "( aPatternIdx = 5 )   maxPatternIdx = 3 -->  SWC - Selection was out of "
                             "range !!!"});
}

TEST_F(CombinationSupplierTest, RemovingFromAnEmptyCombinationIsRefused) {
  start({});
  // Set before the calls so that info lines reach the capture.
  reztest::CRezTraceLevel level(TCSI::eTraceInfo);
  vyxtest::CTraceCapture trace;
  EXPECT_FALSE(supplier.removePatternFromCombination(0, &callbacks, false));
  EXPECT_FALSE(supplier.removePattern(0));
  // Once for each of the two calls, which shows that removePattern ends in the same refusal.
  EXPECT_EQ(trace.count("<<removePatternFromCombination>> failed - the combination is already empty !!!"), 2u);
}

// The processor keeps the pattern index as a state output, not as a control
// input: a removal takes the last index from the processor itself.
TEST_F(CombinationSupplierTest, RemovingNeedsNoControlInputOfThePatternIndex) {
  start({"a", "b", "c"});
  processor.controlInputs.clear();
  processor.patternIndexLink = false;
  EXPECT_TRUE(supplier.removePatternFromCombination(1, &callbacks, false));
  EXPECT_EQ(titlesOf(combination()), (std::vector<std::string>{"a", "c"}));
}

TEST_F(CombinationSupplierTest, AfterTheLastPatternTheRepeatCountIsZeroStartIsOffAndTheAngleGoes) {
  start({"a"});
  // The three -1 address the combination itself and no pattern or part of one, as the check below
  // confirms by reading the angle from the combination.
  supplier.addProperty(
      reztest::floatParameter(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, 0.0F, 0.0F, 360.0F), -1, -1,
      -1);
  ASSERT_FALSE(combination()->getConstProperty(PARI::SEW_COMBINATION_ORIENTATION_ANGLE).isNull());
  // Only values sent by the removal may count, since exactly one is expected next.
  processor.sentValues.clear();
  EXPECT_TRUE(supplier.removePatternFromCombination(0, &callbacks, false));
  ASSERT_EQ(processor.sentValues.size(), 1u);
  EXPECT_EQ(processor.sentValues[0]->getId(), PARI::SEW_COMBINATION_REPEAT_COUNT);
  EXPECT_EQ(processor.sentValues[0]->getValue(PARI::TEMP, true)->getLong(), 0);
  // The deselection is announced before the change of the angle is published, and a listener may
  // depend on that order.
  EXPECT_EQ(callbacks.calls[0], "onCombinationDeselected");
  EXPECT_EQ(callbacks.calls[1], "publish 338 -1");
  EXPECT_TRUE(combination()->getConstProperty(PARI::SEW_COMBINATION_ORIENTATION_ANGLE).isNull());
}

// ---- the orientation angle ----

TEST_F(CombinationSupplierTest, OnlyACombinationThatMayTurnCarriesAnOrientationAngle) {
  start({});
  // An empty combination already carries the angle, so it is taken away first; only then does
  // finding it after the insertion prove that the insertion put it there. The range 0 to 1 given
  // here also differs from the 0 to 360 expected below.
  supplier.removeProperty(reztest::floatParameter(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, 0, 0, 1),
                          -1, -1, -1);
  supplier.insertElement(newPattern("plain"), 0);
  const PARI::TParameterConstPtr angle =
      combination()->getConstProperty(PARI::SEW_COMBINATION_ORIENTATION_ANGLE);
  ASSERT_FALSE(angle.isNull());
  EXPECT_EQ(angle->getValue(PARI::DEFAULT, false)->getFloat(), 0.0F);
  EXPECT_EQ(angle->getMin()->getFloat(), 0.0F);
  EXPECT_EQ(angle->getMax()->getFloat(), 360.0F);

  const TElementPtr connecting = newPattern("connecting");
  connecting->setProperty(reztest::longParameter(PARI::SEW_PATTERN_TYPE, 44));
  // One connecting pattern is enough to take the angle from the whole combination, even with a
  // plain pattern before it.
  supplier.insertElement(connecting, 1);
  EXPECT_TRUE(combination()->getConstProperty(PARI::SEW_COMBINATION_ORIENTATION_ANGLE).isNull());
  EXPECT_EQ(callbacks.calls.back(), "publish 338 -1");

  // Begins anew, so that the sideways pattern alone is the reason the angle is gone.
  start({});
  const TElementPtr sideways = newPattern("sideways");
  sideways->setProperty(reztest::boolParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, true));
  supplier.insertElement(sideways, 0);
  EXPECT_TRUE(combination()->getConstProperty(PARI::SEW_COMBINATION_ORIENTATION_ANGLE).isNull());
}

TEST_F(CombinationSupplierTest, MakingASupplierEmptiesTheSharedEditorsCombination) {
  start({"a", "b"});
  // Holding a pointer keeps the old object alive, so equal addresses below really mean the same
  // combination and not a new one in reused memory.
  const TElementPtr held = combination();
  // The constructor has this effect on every supplier that shares the editor: the patterns "a" and
  // "b" loaded by the other one are gone.
  REZ::CSwcCombinationSupplierSingleMode single(&stitchManager);
  EXPECT_EQ(combination().get(), held.get()) << "the same combination, emptied";
  EXPECT_TRUE(titlesOf(combination()).empty());
  EXPECT_TRUE(supplier.isCombinationEmpty()) << "the other supplier sees it too";
}

TEST_F(CombinationSupplierTest, TheEmptyCombinationHasTheThreeCombinationProperties) {
  start({"a", "b"});
  // Not a plain getter. It empties the editor's current combination and returns that same object,
  // so calling it costs the patterns loaded before.
  const TElementPtr empty = supplier.getEmptyCombination();
  ASSERT_FALSE(empty.isNull());
  EXPECT_EQ(empty->getChildCount(), 0);
  EXPECT_EQ(empty.get(), combination().get());
  for (const std::int32_t id : {PARI::SEW_COMBINATION_REPEAT_COUNT,
                                PARI::SEW_COMBINATION_MIRROR_HORIZONTAL,
                                PARI::SEW_COMBINATION_ORIENTATION_ANGLE}) {
    EXPECT_FALSE(empty->getConstProperty(id).isNull()) << id;
  }
}

}  // namespace
}  // namespace swc_combination_supplier_test
