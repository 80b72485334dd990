// The connecting stitches editor: a dragged pattern gets connectors in front
// of and behind it that follow further moves and go again when it is moved
// back; several patterns moved together; the connector's length and angle;
// the report of huge moves; activation and the removal of a pattern; the
// walk through a combination's patterns and the switch of the tree editor's
// combination.
#include "stitchprogram/processor/rez/connecting_stitches_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "sewing_editor_test_support.h"
#include "stitchprogram/model/rez/internal/segment_values.h"
#include "stitchprogram/processor/rez/pattern_type.h"
#include "support/trace_capture.h"

namespace connecting_stitches_editor_test {
namespace {

using REZ::TElementPtr;
using suppliertest::titlesOf;

// Offsets count thousandths of a millimetre: 3000 gives a connector of 3.0. The limit lies far
// beyond the largest drag here, 12000, so no test value is cut off by it.
constexpr std::int32_t kWide = 1000000;

// A pattern that can be dragged: offsets and balances of 0.
TElementPtr movable(const std::string& title) {
  // All four properties start at 0 with room in both directions, as the pattern behind a moved one
  // has to take the negative offset.
  const TElementPtr pattern = editortest::newPattern(title, {{{1, 1}, {-1, 1}}});
  for (const std::int32_t id :
       {PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_Y,
        PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y}) {
    pattern->setProperty(reztest::longParameter(id, 0, -kWide, kWide));
  }
  return pattern;
}

// A pattern of the type with one segment.
TElementPtr typed(const std::string& title, std::int32_t type) {
  const TElementPtr pattern = editortest::newPattern(title, {{{0, 1}}});
  pattern->setProperty(reztest::longParameter(PARI::SEW_PATTERN_TYPE, type, 0, 100));
  return pattern;
}

// A connecting-stitch pattern with a length and an angle to set.
TElementPtr connector() {
  // The two values sit on different levels: the angle on the pattern, the length on its first
  // segment. The readers below look for them in the same places.
  const TElementPtr pattern = typed("connector", REZ::Csew_pattern_type::CONNECTING_STITCH);
  pattern->setProperty(
      reztest::floatParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 0.0F, 0.0F, 360.0F));
  pattern->getChild(0)->setProperty(
      reztest::floatParameter(PARI::SEW_MM_COUNTER_AMOUNT, 0.0F, 0.0F, 1000.0F));
  return pattern;
}

// Empty when the element has no temporary value, which keeps "not set" apart from 0. Drags write
// to this layer; byDefault reads the one beneath it.
std::optional<double> temp(const TElementPtr& element, std::int32_t id) {
  return REZ::segmentvalues::temporaryOf(element->getConstProperty(id));
}
std::optional<double> byDefault(const TElementPtr& element, std::int32_t id) {
  return REZ::segmentvalues::layerValueOf(element->getConstProperty(id), PARI::DEFAULT);
}
double lengthOf(const TElementPtr& connector) {
  // -1 stands for a missing value; the length starts at 0, so it cannot be mistaken for a real
  // one.
  return temp(connector->getChild(0), PARI::SEW_MM_COUNTER_AMOUNT).value_or(-1.0);
}
double angleOf(const TElementPtr& connector) {
  return temp(connector, PARI::SEW_PATTERN_ORIENTATION_ANGLE).value_or(-1.0);
}
std::pair<double, double> offsetOf(const TElementPtr& pattern) {
  return {temp(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_X).value_or(-1.0),
          temp(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_Y).value_or(-1.0)};
}

class ConnectingStitchesTest : public editortest::EditorFixture {
 protected:
  // The editor takes its connectors from the stitch manager's pattern. Two of them in one
  // combination end up with different angles, so each one inserted is a copy.
  ConnectingStitchesTest() { stitchManager.connectingStitch = connector(); }

  // The supplier's combination of the patterns, the processor at pattern p.
  void startAt(const std::vector<TElementPtr>& patterns, std::int32_t p) {
    start(patterns, true);
    processor.position.pattern = p;
  }
  // The processor's pattern drags to the offset of the id; the result of
  // `changeParameter` lands in the fields below.
  void drag(std::int32_t id, std::int32_t value) {
    // A new editor for each drag: whatever a second drag knows of the first has to come from the
    // combination itself, not from fields of the editor.
    REZ::CSwcEditorConnectingStitches editor(&supplier, &stitchManager);
    PARI::TParameterPtr parameter = reztest::longParameter(id, value, -kWide, kWide);
    // Reset so that -1 afterwards means this drag reported no connector on that side, and not that
    // an old index was left over.
    before = -1;
    after = -1;
    countChanged = false;
    // False is the normal result even when the drag took effect. The outcome is found in the
    // outputs and in the parameter, which is passed by reference and replaced.
    EXPECT_FALSE(editor.changeParameter(parameter, &countChanged, &before, &after));
    // The offset parameter has been exchanged for one that carries the pattern's index after the
    // edit.
    ASSERT_EQ(parameter->getId(), PARI::SEW_ELEMENT_PATTERN_INDEX);
    index = parameter->getValue(PARI::DEFAULT, false)->getLong();
    // A connector put in front shifts the dragged pattern, for example B from 1 to 2. Without
    // following it, the next drag would move the connector.
    processor.position.pattern = index;
  }
  TElementPtr at(std::int32_t i) { return combination()->getChild(i); }

  std::int32_t before = -1;
  std::int32_t after = -1;
  std::int32_t index = -1;
  bool countChanged = false;
};

// ---- moving a pattern ----

TEST_F(ConnectingStitchesTest, AMovedPatternGetsAConnectorInFrontAndOneBehind) {
  // Indices after the drag: A 0, connector 1, B 2, connector 3, C 4. The angle runs from 0 for a
  // move along +Y, and +X alone gives 270. The connector behind leads back the opposite way, 270 -
  // 180 = 90.
  startAt({movable("A"), movable("B"), movable("C")}, 1);
  drag(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 3000);
  EXPECT_EQ(titlesOf(combination()),
            (std::vector<std::string>{"A", "connector", "B", "connector", "C"}));
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 3);
  EXPECT_EQ(index, 2);
  EXPECT_TRUE(countChanged);
  EXPECT_EQ(offsetOf(at(2)), std::make_pair(3000.0, 0.0));
  // C keeps its place: it takes the opposite offset.
  EXPECT_EQ(offsetOf(at(4)), std::make_pair(-3000.0, 0.0));
  EXPECT_NEAR(lengthOf(at(1)), 3.0, 1e-6);
  EXPECT_NEAR(angleOf(at(1)), 270.0, 1e-4);
  EXPECT_NEAR(lengthOf(at(3)), 3.0, 1e-6);
  EXPECT_NEAR(angleOf(at(3)), 90.0, 1e-4);
}

TEST_F(ConnectingStitchesTest, MovingAgainOnlyUpdatesTheConnectors) {
  startAt({movable("A"), movable("B"), movable("C")}, 1);
  drag(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 3000);
  // Only Y is sent, and the X of the first drag must survive. The connector then spans 3 by 4, so
  // its length is 5; the angle is 360 - 36.87 = 323.13 in front and 180 less, 143.13, behind.
  drag(PARI::SEW_CHANGE_PATTERN_OFFSET_Y, 4000);
  EXPECT_EQ(titlesOf(combination()),
            (std::vector<std::string>{"A", "connector", "B", "connector", "C"}));
  EXPECT_FALSE(countChanged);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 3);
  EXPECT_EQ(offsetOf(at(2)), std::make_pair(3000.0, 4000.0));
  EXPECT_EQ(offsetOf(at(4)), std::make_pair(-3000.0, -4000.0));
  EXPECT_NEAR(lengthOf(at(1)), 5.0, 1e-6);
  EXPECT_NEAR(angleOf(at(1)), 323.130102, 1e-4);
  EXPECT_NEAR(lengthOf(at(3)), 5.0, 1e-6);
  EXPECT_NEAR(angleOf(at(3)), 143.130102, 1e-4);
}

TEST_F(ConnectingStitchesTest, MovingBackRemovesTheConnectorsAndZeroesTheOffsets) {
  startAt({movable("A"), movable("B"), movable("C")}, 1);
  drag(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 3000);
  // The value is the new offset and not a step: 0 puts the pattern back where it was. With X and Y
  // both at 0 no connector is needed, and B returns from index 2 to 1.
  drag(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 0);
  EXPECT_EQ(titlesOf(combination()), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_TRUE(countChanged);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(offsetOf(at(1)), std::make_pair(0.0, 0.0));
  EXPECT_EQ(offsetOf(at(2)), std::make_pair(0.0, 0.0));
}

TEST_F(ConnectingStitchesTest, PatternsMovedTogetherGetOnlyTheConnectorInFront) {
  startAt({movable("A"), movable("B"), movable("C")}, 1);
  // With the multi-pattern move on, the patterns behind travel along. C therefore takes no
  // opposite offset, and nothing has to lead back to its old place.
  processor.machineInputs[PARI::SEW_MULTI_PATTERN_MOVE] =
      reztest::boolParameter(PARI::SEW_MULTI_PATTERN_MOVE, true);
  drag(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 3000);
  EXPECT_EQ(titlesOf(combination()), (std::vector<std::string>{"A", "connector", "B", "C"}));
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, -1);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(offsetOf(at(3)), std::make_pair(0.0, 0.0));
}

TEST_F(ConnectingStitchesTest, TheFirstPatternsConnectorInFrontGoesToTheEnd) {
  startAt({movable("A"), movable("B")}, 0);
  // The combination is sewn in a loop, so what comes before the first pattern is the end of the
  // last repeat. The connector in front goes to index 3, and A stays at index 0.
  drag(PARI::SEW_CHANGE_PATTERN_OFFSET_Y, 2000);
  EXPECT_EQ(titlesOf(combination()),
            (std::vector<std::string>{"A", "connector", "B", "connector"}));
  EXPECT_EQ(index, 0);
  EXPECT_EQ(before, 3);
  EXPECT_EQ(after, 1);
  EXPECT_NEAR(lengthOf(at(3)), 2.0, 1e-6);
  EXPECT_NEAR(angleOf(at(3)), 0.0, 1e-6);
}

TEST_F(ConnectingStitchesTest, AChangedParameterWithoutValueChangesNothing) {
  startAt({movable("A"), movable("B")}, 1);
  // Called directly because drag() insists on the index parameter coming back, while here the
  // parameter must keep its id.
  REZ::CSwcEditorConnectingStitches editor(&supplier, &stitchManager);
  PARI::TParameterPtr parameter(new PARI::CParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_X));
  bool changed = false;
  EXPECT_FALSE(editor.changeParameter(parameter, &changed, &before, &after));
  EXPECT_EQ(parameter->getId(), PARI::SEW_CHANGE_PATTERN_OFFSET_X);
  EXPECT_EQ(titlesOf(combination()), (std::vector<std::string>{"A", "B"}));
}

// ---- the connector ----

TEST_F(ConnectingStitchesTest, TheBalanceCountsForTheTemporaryValuesOnly) {
  start({});
  REZ::CSwcEditorConnectingStitches editor(&supplier, &stitchManager);
  const TElementPtr plain = connector();
  // The move is given in thousandths, the length in whole units: 3000 and 4000 make 5.0. Without a
  // balance, the temporary and the default values agree.
  editor.setConnectingStitch(3000, 4000, plain, 0, 0, 0);
  EXPECT_NEAR(lengthOf(plain), 5.0, 1e-6);
  EXPECT_NEAR(angleOf(plain), 323.130102, 1e-4);
  EXPECT_NEAR(*byDefault(plain->getChild(0), PARI::SEW_MM_COUNTER_AMOUNT), 5.0, 1e-6);
  EXPECT_TRUE(*temp(plain, PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION));

  const TElementPtr balanced = connector();
  // The balance of -3000 cancels the X part, leaving 0 by 4000: length 4.0 and angle 0. The
  // default layer still gets the values without it, 5.0 and 323.13.
  editor.setConnectingStitch(3000, 4000, balanced, 0, -3000, 0);
  EXPECT_NEAR(lengthOf(balanced), 4.0, 1e-6);
  EXPECT_NEAR(angleOf(balanced), 0.0, 1e-6);
  EXPECT_NEAR(*byDefault(balanced->getChild(0), PARI::SEW_MM_COUNTER_AMOUNT), 5.0, 1e-6);
  EXPECT_NEAR(*byDefault(balanced, PARI::SEW_PATTERN_ORIENTATION_ANGLE), 323.130102, 1e-4);
}

// ---- the report of a move ----

TEST_F(ConnectingStitchesTest, OnlyAMoveForwardsByTheThresholdIsReportedAsHuge) {
  // A threshold below 0 means none is configured, and 10000 then applies. The limit counts as huge
  // itself, and the comparison keeps the sign, so -12000 is an ordinary move. A configured value
  // replaces the limit in both directions: 12000 passes under 15000, 6000 is huge with 5000.
  struct SCase {
    std::int32_t delta;
    std::int32_t configured;  // none while negative
    const char* line;
  };
  constexpr std::array<SCase, 5> kCases{{
      {12000, -1, "REZ/Warning/In>   ====> huge DragAndDrop-Move    delta SEW_CHANGE_PATTERN_OFFSET_X = 12000"},
      {-12000, -1, "REZ/Info/In>   ====> delta SEW_CHANGE_PATTERN_OFFSET_X = -12000"},
      {10000, -1, "REZ/Warning/In>   ====> huge DragAndDrop-Move    delta SEW_CHANGE_PATTERN_OFFSET_X = 10000"},
      {12000, 15000, "REZ/Info/In>   ====> delta SEW_CHANGE_PATTERN_OFFSET_X = 12000"},
      {6000, 5000, "REZ/Warning/In>   ====> huge DragAndDrop-Move    delta SEW_CHANGE_PATTERN_OFFSET_X = 6000"},
  }};
  for (const SCase& c : kCases) {
    // Started anew for each case, so the offset is 0 and the delta reported equals the value
    // dragged to.
    startAt({movable("A"), movable("B"), movable("C")}, 1);
    callbacks.dragAndDropRegularSize = c.configured;
    vyxtest::CTraceCapture trace;
    // Moves that are not huge are reported as info lines, which appear only at this level.
    reztest::CRezTraceLevel level(4);
    drag(PARI::SEW_CHANGE_PATTERN_OFFSET_X, c.delta);
    EXPECT_EQ(trace.count("DragAndDrop"), std::string(c.line).starts_with("REZ/Warning") ? 1U : 0U) << c.delta;
    EXPECT_EQ(std::count(trace.lines.begin(), trace.lines.end(), std::string(c.line)), 1)
        << c.delta << " with " << c.configured << ": " << ::testing::PrintToString(trace.lines);
  }
}

// ---- activation and removal ----

TEST_F(ConnectingStitchesTest, OnActivationTheFirstPatternUsesTheTrailingConnector) {
  const TElementPtr first = movable("A");
  // The offsets are written straight into the temporary layer, so no drag has adjusted the
  // connector; the update alone has to derive it from them.
  first->getProperty(PARI::SEW_CHANGE_PATTERN_OFFSET_X)->setTemp(new PARI::CVariant(3000));
  first->getProperty(PARI::SEW_CHANGE_PATTERN_OFFSET_Y)->setTemp(new PARI::CVariant(4000));
  const TElementPtr program = suppliertest::newProgram({first, movable("B"), connector()});
  REZ::CSwcEditorConnectingStitches editor(&supplier, &stitchManager);
  // The first pattern has nothing in front of it, so the connector at the end of the program
  // serves it: 3 by 4 gives length 5.
  EXPECT_TRUE(editor.updateConnectingStitches(program));
  EXPECT_NEAR(lengthOf(program->getChild(2)), 5.0, 1e-6);
  EXPECT_NEAR(angleOf(program->getChild(2)), 323.130102, 1e-4);
}

TEST_F(ConnectingStitchesTest, ARemovedPatternsFollowerTakesOverItsOffset) {
  startAt({movable("A"), movable("B"), movable("C")}, 1);
  drag(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 3000);
  REZ::CSwcEditorConnectingStitches editor(&supplier, &stitchManager);
  std::int32_t extra = -1;
  // This only prepares the removal: the indices are unchanged, and C is still found at 4. Its
  // offset of -3000 plus the 3000 of the pattern leaving gives 0, so the connector between them
  // shrinks to length 0.
  EXPECT_TRUE(editor.prepareRemovePattern(2, &extra));
  EXPECT_EQ(extra, 1);
  EXPECT_EQ(offsetOf(at(4)), std::make_pair(0.0, 0.0));
  EXPECT_NEAR(lengthOf(at(3)), 0.0, 1e-6);
}

// ---- walking the patterns ----

TEST_F(ConnectingStitchesTest, TheWalkWrapsWithinItsGroupAndSkipsSecuringPatterns) {
  const TElementPtr program = suppliertest::newProgram(
      {movable("A"), typed("secure", REZ::Csew_pattern_type::SECURING), movable("B"),
       movable("C")});
  REZ::CSwcEditorConnectingStitches editor(&supplier, &stitchManager);
  struct SCase {
    std::int32_t from, next, previous;
  };
  // Only the forward walk skips the securing pattern at index 1: next from 0 is 2, but previous
  // from 2 is 1. Both wrap at the ends, from 3 to 0 and from 0 to 3.
  constexpr std::array<SCase, 4> kCases{{{0, 2, 3}, {2, 3, 1}, {3, 0, 2}, {1, 2, 0}}};
  for (const SCase& c : kCases) {
    std::int32_t next = c.from;
    std::int32_t previous = c.from;
    EXPECT_FALSE(editor.nextPatternIndex(next, program));
    EXPECT_FALSE(editor.previousPatternIndex(previous, program));
    EXPECT_EQ(next, c.next) << c.from;
    EXPECT_EQ(previous, c.previous) << c.from;
  }
  std::int32_t outside = 4;
  // An index equal to the number of patterns is out of range and comes back unchanged.
  EXPECT_FALSE(editor.nextPatternIndex(outside, program));
  EXPECT_EQ(outside, 4);
}

TEST_F(ConnectingStitchesTest, ABoundaryClosesTheGroup) {
  const TElementPtr program = suppliertest::newProgram(
      {movable("A"), movable("B"), typed("loop", REZ::Csew_pattern_type::LOOP_MARKER),
       movable("C")});
  REZ::CSwcEditorConnectingStitches editor(&supplier, &stitchManager);
  std::int32_t next = 1;
  editor.nextPatternIndex(next, program);
  // The loop marker at index 2 ends the group of A and B, so the pattern after B is A again and
  // not C.
  EXPECT_EQ(next, 0);
  std::int32_t previous = 0;
  // Going back from the start of the group stops on the marker itself, and the true result tells
  // the caller that the index is a boundary and not a pattern to sew.
  EXPECT_TRUE(editor.previousPatternIndex(previous, program));
  EXPECT_EQ(previous, 2);
  std::int32_t boundary = 0;
  EXPECT_TRUE(editor.findBoundaryFrom(boundary, program));
  EXPECT_EQ(boundary, 2);
  boundary = 3;
  // Without a boundary ahead, the index ends at the number of patterns, 4, one past the last, so
  // it must not be used as a child index.
  EXPECT_FALSE(editor.findBoundaryFrom(boundary, program));
  EXPECT_EQ(boundary, 4);
}

// ---- the tree editor's combination ----

TEST_F(ConnectingStitchesTest, TheTreeEditorWorksOnTheSuppliersCombinationWhileTheEditorLives) {
  REZ::CSwcCombinationSupplierSingleMode single(&stitchManager);
  const TElementPtr other = suppliertest::newProgram({movable("X")});
  editor().setCombination(other);
  {
    // The constructor points the tree editor at its supplier's combination, and the destructor
    // puts back the one it found. The inner block ends that lifetime before the last check;
    // without the restore, later edits would go to the wrong combination.
    REZ::CSwcEditorConnectingStitches connecting(&single, &stitchManager);
    EXPECT_EQ(editor().getCombination().get(), single.getCombination().get());
    EXPECT_NE(editor().getCombination().get(), other.get());
  }
  EXPECT_EQ(editor().getCombination().get(), other.get());
}

}  // namespace
}  // namespace connecting_stitches_editor_test
