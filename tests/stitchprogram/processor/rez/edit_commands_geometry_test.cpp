// The selection geometry commands, on trees written as (X, FFY) steps:
// "rotate selection" turning steps and back, "mirror selection" reversing an
// element and its undo giving the original back, "track selection" and
// "track feed selection" moving and scaling runs of steps (through the step
// before a run and the step after it) and back; each with its refusals and
// the processed flags of exactly the elements it wrote.
#include "stitchprogram/processor/rez/edit_commands_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "edit_command_test_support.h"
#include "stitchprogram/processor/rez/element_tree_editor.h"

namespace edit_commands_geometry_test {
namespace {

using REZ::CElementVector;
using REZ::TArgumentPtr;
using REZ::TEditCommandPtr;
using REZ::TElementPtr;
using reztest::argument;
using reztest::elementAt;
using reztest::selectionOf;
using reztest::stepsOf;
using reztest::SXY;
using reztest::TSteps;
using Strings = std::vector<std::string>;

// The steps are equal to single precision.
void expectNear(const TSteps& actual, const TSteps& expected, const std::string& what) {
  // A failed ASSERT returns from this helper only and the calling test goes on; here it keeps the
  // loop from indexing past the end of a shorter row.
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5) << what << ", step " << i;
    EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5) << what << ", step " << i;
  }
}

// One harness and one tree, new for each test. Segments and actions are looked up by address at
// each call, so after an edit that reorders segments the same call can return another element. A
// test that needs another tree assigns `tree` before it calls make, because make hands over the
// tree as it stands then.
class GeometryCommands : public ::testing::Test {
 protected:
  TEditCommandPtr make(const char* name, const CElementVector& selection,
                       std::initializer_list<TArgumentPtr> arguments = {}) {
    return harness.make(name, tree, selection, arguments);
  }
  TElementPtr segment(std::int32_t pattern, std::int32_t index) const {
    return elementAt(tree, pattern, index);
  }
  TElementPtr action(std::int32_t index) const { return elementAt(tree, 0, 0, index); }
  // Every element of the tree processed; what processing reports about the
  // tree is not the commands' concern.
  void process() {
    ASSERT_TRUE(tree->checkTree(true, true, true));
    harness.takeReports();
  }
  // A new segment of the steps, appended to the second pattern.
  TElementPtr appendSegment(const TSteps& steps) {
    // segmentOfSteps takes an initializer list, which a vector does not convert to, so the segment
    // starts empty and is filled step by step. It goes into the second pattern and leaves the
    // first as the fixture describes it.
    const TElementPtr appended = reztest::segmentOfSteps({});
    for (const SXY& step : steps) appended->addChild(reztest::newAction(step.x, step.y));
    elementAt(tree, 1)->addChild(appended);
    return appended;
  }
  // The first pattern's segments, step by step.
  std::vector<TSteps> firstPattern() const {
    return {stepsOf(segment(0, 0)), stepsOf(segment(0, 1))};
  }

  // Declared before the tree on purpose of order: members are built from top to bottom and
  // destroyed in reverse, so the registrations exist before the tree's first element and outlast
  // its last.
  reztest::CEditCommandHarness harness;
  // Two patterns: the first of two segments, the second of one.
  TElementPtr tree = reztest::buildTree({{{{1, 1}, {3, 3}, {4, 2}, {5, 5}}, {{2, 5}, {1, 3}}},
                                         {{{6, 6}, {7, 7}}}});
  const TSteps first = {{1, 1}, {3, 3}, {4, 2}, {5, 5}};
  const TSteps second = {{2, 5}, {1, 3}};
};

// ---- rotate selection ----

struct SRotateCase {
  double angle;
  TSteps before;
  TSteps after;
};

// A step is turned as a vector, (x cos a - y sin a, x sin a + y cos a), with the angle in degrees.
// So (0, 2) becomes (-2, 0) for 90 and (2, 0) for -90, while 180 changes both signs. The
// comparison allows for rounding in the sine and cosine.
TEST_F(GeometryCommands, RotateTurnsEveryStepFromXTowardsFeedYAndUndoTurnsBack) {
  const SRotateCase cases[] = {
      {90.0, {{1, 0}, {0, 2}}, {{0, 1}, {-2, 0}}},
      {-90.0, {{1, 0}, {0, 2}}, {{0, -1}, {2, 0}}},
      {180.0, {{3, 4}, {-1, 0}}, {{-3, -4}, {1, 0}}},
      {0.0, {{3, 4}, {-1, 0.5F}}, {{3, 4}, {-1, 0.5F}}},
  };
  for (const SRotateCase& c : cases) {
    const std::string what = "by " + std::to_string(c.angle);
    const TElementPtr turned = appendSegment(c.before);
    const TEditCommandPtr command =
        make("rotate selection", selectionOf({turned}), {argument("Angle", c.angle)});
    ASSERT_TRUE(command->apply()) << what;
    expectNear(stepsOf(turned), c.after, what);
    ASSERT_TRUE(command->undo()) << what;
    expectNear(stepsOf(turned), c.before, what + ", undone");
  }
  EXPECT_TRUE(harness.takeReports().empty());
}

TEST_F(GeometryCommands, RotatingByNothingRewritesTheStepsAndClearsTheirProcessedFlags) {
  process();
  // No Angle is given, so the command's own default applies, and the exact comparison below shows
  // that it turns nothing. The gap between actions 1 and 3 lets the flags show that neither the
  // neighbours nor the parent segment are touched.
  ASSERT_TRUE(make("rotate selection", selectionOf({action(1), action(3)}))->apply());
  EXPECT_EQ(stepsOf(segment(0, 0)), first);
  EXPECT_EQ(reztest::unprocessed(tree), (Strings{"0 0 1", "0 0 3"}));
}

// ---- mirror selection ----

struct SMirrorCase {
  const char* what;
  bool vertical;
  TSteps before;
  TSteps after;
};

// For steps s0 to sn the first becomes (x0, 0), the second (-(x0 + xn), yn), then the earlier
// middle steps follow from back to front, and the last becomes (-x0, y1). Five steps give (1, 0),
// then -(1 + 9) = -10 with 10, then (5, 6), (3, 4) and (-1, 4). Two steps have just the first and
// the last. Vertical also changes the sign of X in the copied middle steps, (5, 6) to (-5, 6).
TEST_F(GeometryCommands, MirrorReversesASegmentAndUndoGivesTheOriginalBack) {
  const SMirrorCase cases[] = {
      {"five steps", false,
       {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}},
       {{1, 0}, {-10, 10}, {5, 6}, {3, 4}, {-1, 4}}},
      {"five steps, vertical", true,
       {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}},
       {{1, 0}, {-10, 10}, {-5, 6}, {-3, 4}, {-1, 4}}},
      {"two steps", true, {{1, 2}, {3, 4}}, {{1, 0}, {-1, 4}}},
      {"three steps", false, {{1, 2}, {3, 4}, {5, 6}}, {{1, 0}, {-6, 6}, {-1, 4}}},
  };
  for (const SMirrorCase& c : cases) {
    const TElementPtr mirrored = appendSegment(c.before);
    const TEditCommandPtr command = make("mirror selection", selectionOf({mirrored}),
                                         {argument("Vertical", c.vertical)});
    ASSERT_TRUE(command->apply()) << c.what;
    EXPECT_EQ(stepsOf(mirrored), c.after) << c.what;
    // The mirrored five steps no longer hold (7, 8) or the first FFY of 2, so undo cannot
    // calculate the original from them and depends on what apply recorded.
    ASSERT_TRUE(command->undo()) << c.what;
    EXPECT_EQ(stepsOf(mirrored), c.before) << c.what << ", undone";
    ASSERT_TRUE(command->apply()) << c.what << ", again";
    EXPECT_EQ(stepsOf(mirrored), c.after) << c.what << ", again";
  }
  EXPECT_TRUE(harness.takeReports().empty());
}

// A pattern is mirrored as one row running through its segments. Its six steps start with (1, 1)
// and end with (1, 3), so the new row starts (1, 0), (-(1 + 1), 3) and ends (-1, 3). The segments
// also swap places, so the one with two actions now comes first and takes the first two steps.
TEST_F(GeometryCommands, MirroringAPatternReversesItsSegmentsAndTheirSteps) {
  process();
  const TElementPtr pattern = elementAt(tree, 0);
  const REZ::AElement* const firstSegment = segment(0, 0).get();
  const TEditCommandPtr command = make("mirror selection", selectionOf({pattern}));
  ASSERT_TRUE(command->apply());
  EXPECT_EQ(segment(0, 1).get(), firstSegment) << "the segments' order is reversed";
  EXPECT_EQ(firstPattern(), (std::vector<TSteps>{{{1, 0}, {-2, 3}},
                                                  {{5, 5}, {4, 2}, {3, 3}, {-1, 3}}}));
  EXPECT_EQ(reztest::unprocessed(tree),
            (Strings{"0", "0 0", "0 0 0", "0 0 1", "0 1", "0 1 0", "0 1 1", "0 1 2", "0 1 3"}));
  // Sets the flags again, so that the second list shows what undo alone cleared.
  process();
  ASSERT_TRUE(command->undo());
  EXPECT_EQ(segment(0, 0).get(), firstSegment);
  EXPECT_EQ(firstPattern(), (std::vector<TSteps>{first, second}));
  EXPECT_EQ(reztest::unprocessed(tree),
            (Strings{"0", "0 0", "0 0 0", "0 0 1", "0 0 2", "0 0 3", "0 1", "0 1 0", "0 1 1"}));
}

// Unlike in a mirrored pattern, each segment here gets a first and last step of its own: the
// second one starts with (2, 0) and ends with (-2, 3), from its own first X of 2.
TEST_F(GeometryCommands, MirroringSeveralElementsMirrorsEachOnItsOwn) {
  const TEditCommandPtr command =
      make("mirror selection", selectionOf({segment(0, 0), segment(0, 1), segment(0, 0)}));
  ASSERT_TRUE(command->apply());
  EXPECT_EQ(firstPattern(), (std::vector<TSteps>{{{1, 0}, {-6, 5}, {3, 3}, {-1, 3}},
                                                  {{2, 0}, {-2, 3}}}))
      << "a segment selected twice is mirrored once";
  ASSERT_TRUE(command->undo());
  EXPECT_EQ(firstPattern(), (std::vector<TSteps>{first, second}));
}

TEST_F(GeometryCommands, AMirrorUndoneWithNothingRecordedOrOnAChangedTreeChangesNothing) {
  const TEditCommandPtr command = make("mirror selection", selectionOf({segment(0, 0)}));
  EXPECT_FALSE(command->undo()) << "nothing recorded";
  EXPECT_EQ(stepsOf(segment(0, 0)), first);
  ASSERT_TRUE(command->apply());
  const TSteps mirrored = stepsOf(segment(0, 0));
  // In the mirrored segment this action holds (-1, 3). Four steps were recorded and three are
  // left, so undo has to refuse before it writes any, or the segment would be left half restored.
  segment(0, 0)->removeChild(action(3));
  const TSteps shortened(mirrored.begin(), mirrored.end() - 1);
  EXPECT_FALSE(command->undo()) << "an action less than recorded";
  EXPECT_EQ(stepsOf(segment(0, 0)), shortened);
  EXPECT_TRUE(harness.takeReports().empty());
}

// ---- track selection and track feed selection ----

// The rectangles of a track: old (-1, -1) .. (1, 1) unless given.
struct SRectangles {
  // The new rectangle equals the old one unless a test moves an edge. The left and top edges give
  // the move, 1 - (-1) = 2 for kRight and 0 - (-1) = 1 for kUp; the widths give the scale, 4 / 2 =
  // 2 for kWider.
  double oldLeft = -1.0;
  double oldTop = -1.0;
  double oldRight = 1.0;
  double oldBottom = 1.0;
  double newLeft = -1.0;
  double newTop = -1.0;
  double newRight = 1.0;
  double newBottom = 1.0;
};

// The fixture's make takes an initializer list, so this vector cannot be passed to it. The track
// tests copy it into a map and hand that over with a further setArguments call before apply.
std::vector<TArgumentPtr> trackArguments(const SRectangles& r, bool singleElementMove) {
  return {argument("OldLeft", r.oldLeft),   argument("OldTop", r.oldTop),
          argument("OldRight", r.oldRight), argument("OldBottom", r.oldBottom),
          argument("NewLeft", r.newLeft),   argument("NewTop", r.newTop),
          argument("NewRight", r.newRight), argument("NewBottom", r.newBottom),
          argument("SingleElementMove", singleElementMove)};
}

// Two to the right.
constexpr SRectangles kRight{-1.0, -1.0, 1.0, 1.0, 1.0, -1.0, 3.0, 1.0};
// One up: the top edge moves.
constexpr SRectangles kUp{-1.0, -1.0, 1.0, 1.0, -1.0, 0.0, 1.0, 2.0};
// Twice as wide, the left edge kept.
constexpr SRectangles kWider{-1.0, -1.0, 1.0, 1.0, -1.0, -1.0, 3.0, 1.0};

struct STrackCase {
  const char* what;
  std::vector<std::int32_t> actions;
  SRectangles rectangles;
  // Decides what happens to the step after the selection. With action 2 alone moved right by 2,
  // true takes the next step from 5 to 3 and false leaves it at 5. With actions 1 and 2 moved,
  // false takes it from 5 to 7.
  bool singleElementMove;
  TSteps after;
  // The actions written, as addresses.
  Strings unprocessed;
};

// A run moves through its neighbours. For kRight on actions 1 and 2 the step before goes from 1 to
// 3, the run keeps 3 and 4, and the step after goes from 5 to 3, so the sum of X stays 13. kWider
// doubles the run to 6 and 8, and the step after takes up the extra 7, going from 5 to -2. A
// single action takes the move in its own step.
TEST_F(GeometryCommands, TrackMovesAndScalesARunThroughTheStepsAroundItAndUndoMapsBack) {
  // A segment's first action keeps its FFY: kUp on actions 0 and 1 changes just the step after
  // them, from 2 to 1. The addresses count writes, not changes, so the default rectangles keep all
  // values and still clear four flags.
  const STrackCase cases[] = {
      {"the default rectangles", {1, 2}, {}, true, first, {"0 0 0", "0 0 1", "0 0 2", "0 0 3"}},
      {"a run moved right", {1, 2}, kRight, true, {{3, 1}, {3, 3}, {4, 2}, {3, 5}},
       {"0 0 0", "0 0 1", "0 0 2", "0 0 3"}},
      {"a run moved right, the rest along", {1, 2}, kRight, false,
       {{3, 1}, {3, 3}, {4, 2}, {7, 5}}, {"0 0 0", "0 0 1", "0 0 2", "0 0 3"}},
      {"a run starting its segment", {0, 1}, kRight, true, {{3, 1}, {3, 3}, {2, 2}, {5, 5}},
       {"0 0 0", "0 0 1", "0 0 2"}},
      {"a run starting its segment never moves in FFY", {0, 1}, kUp, true,
       {{1, 1}, {3, 3}, {4, 1}, {5, 5}}, {"0 0 0", "0 0 1", "0 0 2"}},
      {"a run moved up", {2, 3}, kUp, true, {{1, 1}, {3, 4}, {4, 2}, {5, 5}},
       {"0 0 1", "0 0 2", "0 0 3"}},
      {"a run scaled", {1, 2}, kWider, true, {{1, 1}, {6, 3}, {8, 2}, {-2, 5}},
       {"0 0 0", "0 0 1", "0 0 2", "0 0 3"}},
      {"one action moved", {2}, kRight, true, {{1, 1}, {3, 3}, {6, 2}, {3, 5}},
       {"0 0 2", "0 0 3"}},
      {"one action moved, the rest along", {2}, kRight, false, {{1, 1}, {3, 3}, {6, 2}, {5, 5}},
       {"0 0 2"}},
      {"one action moved up", {2}, kUp, true, {{1, 1}, {3, 3}, {4, 3}, {5, 4}},
       {"0 0 2", "0 0 3"}},
      {"the first action never moves in FFY", {0}, kUp, true, first, {"0 0 0", "0 0 1"}},
  };
  for (const STrackCase& c : cases) {
    tree = reztest::buildTree({{{{1, 1}, {3, 3}, {4, 2}, {5, 5}}, {{2, 5}, {1, 3}}}});
    process();
    CElementVector selection;
    for (const std::int32_t index : c.actions) selection.add(action(index));
    const TEditCommandPtr command = make("track selection", selection);
    REZ::CArgumentMap arguments;
    for (const TArgumentPtr& each : trackArguments(c.rectangles, c.singleElementMove)) {
      arguments.add(each);
    }
    command->setArguments(arguments);
    ASSERT_TRUE(command->apply()) << c.what;
    EXPECT_EQ(stepsOf(segment(0, 0)), c.after) << c.what;
    // A run that reaches the end of its segment has no step after it; the next segment's first
    // step is not used instead.
    EXPECT_EQ(stepsOf(segment(0, 1)), second) << c.what;
    EXPECT_EQ(reztest::unprocessed(tree), c.unprocessed) << c.what;
    ASSERT_TRUE(command->undo()) << c.what;
    expectNear(stepsOf(segment(0, 0)), first, std::string(c.what) + ", undone");
  }
  EXPECT_TRUE(harness.takeReports().empty());
}

// The first action of the second segment belongs to no run: the step before
// the second run.
TEST_F(GeometryCommands, ASelectionOverTwoSegmentsFormsTwoRuns) {
  // Each run takes the move of 2 in its own segment: 1 to 3 at the start of the first, 2 to 4
  // before the second. The first segment's last step stays 5, since no step follows the run there
  // to give the move back.
  const TEditCommandPtr command =
      make("track selection", selectionOf({segment(0, 0), segment(0, 1)}));
  REZ::CArgumentMap arguments;
  for (const TArgumentPtr& each : trackArguments(kRight, true)) arguments.add(each);
  command->setArguments(arguments);
  ASSERT_TRUE(command->apply());
  EXPECT_EQ(firstPattern(),
            (std::vector<TSteps>{{{3, 1}, {3, 3}, {4, 2}, {5, 5}}, {{4, 5}, {1, 3}}}));
  ASSERT_TRUE(command->undo());
  EXPECT_EQ(firstPattern(), (std::vector<TSteps>{first, second}));
}

TEST_F(GeometryCommands, TrackFeedMovesFeedXAndFeedYAndAlwaysGivesTheMoveBack) {
  for (std::int32_t i = 0; i < 4; ++i) action(i)->setFFX(static_cast<float>(i));
  const TEditCommandPtr command = make("track feed selection", selectionOf({action(0)}));
  REZ::CArgumentMap arguments;
  for (const TArgumentPtr& each : trackArguments(kUp, false)) arguments.add(each);
  // This counts instead of the NewLeft of -1 that came with kUp: the left edge goes from -1 to 1,
  // which adds a move of 2 in FFX to the move of 1 in FFY.
  arguments.add(argument("NewLeft", 1.0));
  command->setArguments(arguments);
  ASSERT_TRUE(command->apply());
  // The selected step takes the move, FFY 1 to 2 and FFX 0 to 2, and the next one gives it back,
  // FFY 3 to 2 and FFX 1 to -1. This happens although SingleElementMove is false.
  EXPECT_EQ(stepsOf(segment(0, 0)), (TSteps{{1, 2}, {3, 2}, {4, 2}, {5, 5}}))
      << "the first step moves in FFY too, and X stays";
  EXPECT_EQ(action(0)->getFFX(), 2.0F);
  EXPECT_EQ(action(1)->getFFX(), -1.0F);
  ASSERT_TRUE(command->undo());
  EXPECT_EQ(stepsOf(segment(0, 0)), first);
  EXPECT_EQ(action(0)->getFFX(), 0.0F);
  EXPECT_EQ(action(1)->getFFX(), 1.0F);
}

TEST_F(GeometryCommands, AnOldRectangleOfNoWidthDoesNotDivideByZero) {
  SRectangles flat;
  // The old width is 0 and the new one 2. The factor of 2e9 expected below means that 1e-9 stands
  // in for the zero width: 3 * 2e9 = 6e9, which a float still holds.
  flat.oldRight = flat.oldLeft;
  const TEditCommandPtr command = make("track selection", selectionOf({action(1), action(2)}));
  REZ::CArgumentMap arguments;
  for (const TArgumentPtr& each : trackArguments(flat, true)) arguments.add(each);
  command->setArguments(arguments);
  ASSERT_TRUE(command->apply());
  for (const SXY& step : stepsOf(segment(0, 0))) {
    EXPECT_TRUE(std::isfinite(step.x) && std::isfinite(step.y));
  }
  EXPECT_FLOAT_EQ(action(1)->getX(), 3.0F * 2e9F) << "scaled by 2 / 1e-9";
}

// The action is both first and last in its segment, so its own X takes the move, 1 to 3, and no
// step is there to give it back.
TEST_F(GeometryCommands, TheCombinationHoldingOneActionMovesThatAction) {
  tree = reztest::buildTree({{{{1, 1}}}});
  const TEditCommandPtr command = make("track selection", selectionOf({tree}));
  REZ::CArgumentMap arguments;
  for (const TArgumentPtr& each : trackArguments(kRight, true)) arguments.add(each);
  command->setArguments(arguments);
  ASSERT_TRUE(command->apply());
  EXPECT_EQ(stepsOf(segment(0, 0)), (TSteps{{3, 1}}));
  ASSERT_TRUE(command->undo());
  EXPECT_EQ(stepsOf(segment(0, 0)), (TSteps{{1, 1}}));
}

// ---- refusals ----

struct SGeometryRefusal {
  const char* command;
  const char* report;
};

// A selection holds elements of one level only, so the selections that do
// not suit are the empty one and one without a combination.
TEST_F(GeometryCommands, EmptySelectionsAreRefusedAndTheirUndoIsRefusedSilently) {
  const SGeometryRefusal refusals[] = {
      {"track selection", "error 4 CECtrackSelection::apply() --> ! canApply()"},
      {"track feed selection", "error 4 CECtrackSelection::apply() --> ! canApply()"},
      {"rotate selection", "error 4 CECrotateSelection::apply()"},
      {"mirror selection", "error 4 CECmirrorSelection::apply()"},
  };
  for (const SGeometryRefusal& r : refusals) {
    for (const bool withCombination : {true, false}) {
      // The harness is called directly because the fixture's make would pass `tree` in both
      // rounds. The second round has a selected segment but a null combination.
      const TEditCommandPtr command =
          harness.make(r.command, withCombination ? tree : TElementPtr(),
                       withCombination ? CElementVector() : selectionOf({segment(0, 0)}),
                       {argument("Angle", 90.0)});
      EXPECT_FALSE(command->apply()) << r.command;
      EXPECT_EQ(harness.takeReports(), Strings{r.report}) << r.command;
      EXPECT_FALSE(command->undo()) << r.command;
      EXPECT_TRUE(harness.takeReports().empty()) << r.command;
    }
  }
  EXPECT_EQ(firstPattern(), (std::vector<TSteps>{first, second}));
}

// The segment that could be mirrored is selected first, so a command that checked elements only
// while writing would already have changed it. The refusal has to come before the first write.
TEST_F(GeometryCommands, AnElementWithFewerThanTwoActionsCannotBeMirrored) {
  tree = reztest::buildTree({{{{1, 1}}, {{2, 2}, {3, 3}}}});
  const TEditCommandPtr command =
      make("mirror selection", selectionOf({segment(0, 1), segment(0, 0)}));
  EXPECT_FALSE(command->apply());
  EXPECT_EQ(harness.takeReports(), Strings{"error 6 CECmirrorSelection::apply()"});
  EXPECT_EQ(firstPattern(), (std::vector<TSteps>{{{1, 1}}, {{2, 2}, {3, 3}}}));
}

// The mirror works on the selection made by the command before it, so their order matters. Undo
// then takes back the mirror alone, and redo finds the same segment. Vertical turns the copied
// middle step (3, 3) into (-3, 3).
TEST_F(GeometryCommands, TheEditorUndoesAMirrorToTheOriginal) {
  REZ::CElementTreeEditor editor;
  editor.setEditCommandFactory(REZ::CEditCommandFactory::instance());
  editor.setErrorManager(REZ::CErrorManager::getInstance());
  editor.setCombination(tree);
  editor.setUndoEnabled(true);
  ASSERT_TRUE(editor.applyCommand(
      "select indexed element",
      reztest::argumentsOf({argument("PatternIndex", 0), argument("SegmentIndex", 0)}), false));
  ASSERT_TRUE(editor.applyCommand(
      "mirror selection", reztest::argumentsOf({argument("Vertical", true)}), false));
  EXPECT_EQ(stepsOf(segment(0, 0)), (TSteps{{1, 0}, {-6, 5}, {-3, 3}, {-1, 3}}));
  ASSERT_TRUE(editor.undo(false));
  EXPECT_EQ(stepsOf(segment(0, 0)), first);
  ASSERT_TRUE(editor.redo(false));
  EXPECT_EQ(stepsOf(segment(0, 0)), (TSteps{{1, 0}, {-6, 5}, {-3, 3}, {-1, 3}}));
}

}  // namespace
}  // namespace edit_commands_geometry_test
