// The stitch editor: snapping, touch, strokes, the width lock, the actions,
// playback, loading a pattern and the feed split.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "core/msbi/sew_stitches.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter_set.h"
#include "stitch_editor_fixture.h"

namespace stitch_editor_test {
namespace {

using stitcheditortest::CUIStitchEditor;
using stitcheditortest::SXY;
using stitcheditortest::StitchEditorTest;
using stitcheditortest::TPoint;

using Editor = CUIStitchEditor;

// ---------------------------------------------------------------- snapping and touch

TEST_F(StitchEditorTest, SnapsToTheNearestGridLineHalvesAwayFromZero) {
  struct SCase {
    std::int32_t in;
    std::int32_t out;
  };
  // Grid lines are 125 µm apart, so the choice turns at 62.5 and 187.5. The negative pair guards
  // the sign: adding 62 before an integer division would turn -63 into 0 instead of -125.
  constexpr std::array<SCase, 6> kCases{{{62, 0}, {63, 125}, {-63, -125}, {-62, 0}, {187, 125}, {188, 250}}};
  ui_->run([&] {
    for (const SCase& c : kCases) {
      // The editor snaps its arguments in place, so each case works on copies.
      std::int32_t x = c.in;
      std::int32_t y = c.in;
      editor_->snapToGrid(x, y);
      EXPECT_EQ(x, c.out) << c.in;
      EXPECT_EQ(y, c.out) << c.in;
    }
  });
}

TEST_F(StitchEditorTest, ATouchCloseToTheCurrentPointTakesItsCoordinate) {
  // The current point (1000, 1000) lies at pixel (110, 60).
  struct SCase {
    std::int32_t px;
    std::int32_t py;
    SXY added;
  };
  // A pixel maps back as ((px - 100) * 100, (py - 50) * 100), so (114, 90) is (1400, 4000). Its x
  // is within 4 pixels of the current point and becomes 1000, not the 1375 that the grid alone
  // would give. The two axes are judged separately.
  constexpr std::array<SCase, 3> kCases{{
      {114, 90, {1000, 4000}},  // 4 px across: x taken, y from the touch
      {115, 90, {1500, 4000}},  // 5 px across: nothing taken
      {130, 64, {3000, 1000}},  // 4 px along: y taken
  }};
  uicsewtest::CPreviewWidget widget(0, 0, 300, 200, 0, "EditorView");
  for (const SCase& c : kCases) {
    ui_->run([&] {
      // Each case needs (1000, 1000) as the current point again, since the touch of the case
      // before added another.
      editor_->executeAction(Editor::eActionClear);
      chain({{1000, 1000}});
      // Value 0 is point mode, in which a touch places a single point; the freehand test below
      // leaves the model as it is.
      editor_->getTouchInput()->getModeModel()->setValue(0);
      editor_->getTouchInput()->onAction(&widget, {0, 0, c.px, c.py, true});
      editor_->getTouchInput()->onAction(&widget, {0, 0, c.px, c.py, false});
      EXPECT_EQ(points(), (std::vector<SXY>{{1000, 1000}, c.added})) << c.px << "," << c.py;
    });
  }
}

TEST_F(StitchEditorTest, DraggingInPointModeMovesTheNewPointOnTheGridAndClamped) {
  uicsewtest::CPreviewWidget widget(0, 0, 300, 200, 0, "EditorView");
  ui_->run([&] {
    // A lock of 9 mm allows x from -4500 to 4500 µm.
    editor_->getWidthLockModel()->setValue(9);
    editor_->getTouchInput()->getModeModel()->setValue(0);
    chain({{0, 0}});
    CUIStitchEditor::CTouchInput* touch = editor_->getTouchInput();
    touch->onAction(&widget, {0, 0, 100, 60, true});   // (0, 1000)
    touch->onAction(&widget, {2, 2, 102, 62, true});   // starts the drag
    // The new point follows the pixel position and is snapped: 1700 goes to 1750 and 3100 to 3125.
    touch->onAction(&widget, {5, 7, 117, 81, true});   // (1700, 3100)
    EXPECT_EQ(points(), (std::vector<SXY>{{0, 0}, {1750, 3125}}));
    // Only x is held at the lock's edge. The y value is still 3125, and the drag goes on with the
    // same point instead of adding one.
    touch->onAction(&widget, {60, 0, 177, 81, true});  // (7700, 3100): past the lock
    EXPECT_EQ(points(), (std::vector<SXY>{{0, 0}, {4500, 3125}}));
    touch->onAction(&widget, {0, 0, 177, 81, false});
    EXPECT_EQ(touch->getState(), CUIStitchEditor::CTouchInput::eTouchIdle);
  });
}

TEST_F(StitchEditorTest, AWidgetWithoutAViewTakesNoTouch) {
  uicsewtest::CPreviewWidget widget(0, 0, 300, 200, 0, "NoSuchView");
  ui_->run([&] {
    // Without a view there is no transform to turn the pixel into a position, and the chain stays
    // empty.
    editor_->getTouchInput()->onAction(&widget, {0, 0, 100, 60, true});
    EXPECT_EQ(editor_->getFirst(), nullptr);
  });
}

// ---------------------------------------------------------------- strokes

class StitchEditorStroke : public StitchEditorTest {
 protected:
  // A touch-down point, then the raw points of the stroke, simplified.
  std::vector<SXY> stroke(const std::vector<SXY>& raw) {
    // The first point is added normally and marked as the range start; the raw points then extend
    // the range, so the collected selection is the whole stroke. The result is read in the same
    // job, right after the simplification.
    std::vector<SXY> out;
    ui_->run([&] {
      editor_->addPoint(raw.front().x, raw.front().y);
      editor_->setRangeStart(true);
      for (std::size_t i = 1; i < raw.size(); ++i) editor_->addRawPoint(raw[i].x, raw[i].y);
      editor_->simplifyStroke(editor_->collectSelection());
      out = points();
    });
    return out;
  }
};

// First and last point coincide and give no direction to measure from, hence the line to (0,
// 2000). The closing stitch from (2000, 2000) is about 2828 µm long, under the 4 mm limit, so no
// point is inserted into it.
TEST_F(StitchEditorStroke, AStrokeBackToItsStartIsSimplifiedAgainstTheLastDistinctPoint) {
  // Against the line to (0, 2000) the corner (2000, 2000) is farthest, then
  // (1000, 0) against the diagonal; (0, 2000) itself lies on the line.
  EXPECT_EQ(stroke({{0, 0}, {1000, 0}, {2000, 2000}, {0, 2000}, {0, 0}}),
            (std::vector<SXY>{{0, 0}, {1000, 0}, {2000, 2000}, {0, 0}}));
}

// There is no inner point to drop. The grid takes 130 to 125 and 70, being past 62.5, up to 125.
TEST_F(StitchEditorStroke, TwoPointsAreBothKeptAndTheRawOneSnapped) {
  EXPECT_EQ(stroke({{0, 0}, {130, 70}}), (std::vector<SXY>{{0, 0}, {125, 125}}));
}

TEST_F(StitchEditorStroke, LongStepsAreHalvedUntilNoneExceedsFourMillimetres) {
  struct SCase {
    std::vector<SXY> raw;
    std::vector<SXY> simplified;
  };
  // 10000 is halved to 5000, still too long, and again to 2500, which gives four stitches. In the
  // last case (0, 2000) lies on the straight line and is dropped first; then 9000 is halved as a
  // whole to 4500 and 2250.
  const std::array<SCase, 3> kCases{{
      {{{0, 0}, {0, 4000}}, {{0, 0}, {0, 4000}}},  // exactly 4 mm: whole
      {{{0, 0}, {0, 10000}}, {{0, 0}, {0, 2500}, {0, 5000}, {0, 7500}, {0, 10000}}},
      {{{0, 0}, {0, 2000}, {0, 9000}}, {{0, 0}, {0, 2250}, {0, 4500}, {0, 6750}, {0, 9000}}},
  }};
  for (const SCase& c : kCases) {
    // A job of its own, because stroke() starts another one and needs an empty chain.
    ui_->run([&] { editor_->executeAction(Editor::eActionClear); });
    const std::vector<SXY> got = stroke(c.raw);
    EXPECT_EQ(got, c.simplified);
    for (std::size_t i = 1; i < got.size(); ++i) {
      const double dx = got[i].x - got[i - 1].x;
      const double dy = got[i].y - got[i - 1].y;
      // Compares squares: 4000 µm squared is 16000000, so exactly 4 mm passes.
      EXPECT_LE(dx * dx + dy * dy, 16000000.0);
    }
  }
}

TEST_F(StitchEditorStroke, ARawPointAtTheHeadIsNotSnapped) {
  ui_->run([&] {
    // Added to an empty chain, this raw point becomes the head. The simplification snaps the
    // points after the start of the stroke and clears their raw flag, but leaves the head's
    // position and flag alone.
    editor_->addRawPoint(130, 70);
    editor_->setRangeStart(true);
    editor_->addRawPoint(1030, 1010);
    editor_->simplifyStroke(editor_->collectSelection());
    EXPECT_EQ(points(), (std::vector<SXY>{{130, 70}, {1000, 1000}}));
    EXPECT_TRUE(editor_->getFirst()->hasFlag(TPoint::ePointRaw));
    EXPECT_FALSE(editor_->getFirst()->next->hasFlag(TPoint::ePointRaw));
  });
}

// The inner points are dropped, yet first and last both stay although they coincide. 500 is a
// multiple of 125, so snapping changes nothing here.
TEST_F(StitchEditorStroke, AStrokeThatNeverLeavesItsStartKeepsItsEnds) {
  // Every point on the start: no line to measure against.
  EXPECT_EQ(stroke({{500, 500}, {500, 500}, {500, 500}, {500, 500}}), (std::vector<SXY>{{500, 500}, {500, 500}}));
}

TEST_F(StitchEditorStroke, AFreehandDragDrawsAndSimplifiesTheStroke) {
  uicsewtest::CPreviewWidget widget(0, 0, 300, 200, 0, "EditorView");
  ui_->run([&] {
    CUIStitchEditor::CTouchInput* touch = editor_->getTouchInput();
    touch->onAction(&widget, {0, 0, 100, 50, true});     // (0, 0)
    touch->onAction(&widget, {1, 1, 101, 51, true});     // drag starts
    // Steps of 3 pixels, 300 µm each, down to row 80, which is y 3000. The inner points lie too
    // close to the line to survive, and 3000 is short enough not to be halved.
    for (int i = 1; i <= 10; ++i) touch->onAction(&widget, {0, 3, 100, 50 + 3 * i, true});
    touch->onAction(&widget, {0, 0, 100, 80, false});
    // A straight stroke of 3 mm: its ends.
    EXPECT_EQ(points(), (std::vector<SXY>{{0, 0}, {0, 3000}}));
  });
}

// ---------------------------------------------------------------- width lock

TEST_F(StitchEditorTest, TheWidthLockBoundsEveryPointAndStepsAreLimited) {
  struct SCase {
    float lock;
    std::vector<SXY> placed;
    std::vector<SXY> clamped;
  };
  // With a lock of 9 every x is held within 4500 either side and y is left alone. With a lock of 0
  // the step from point to point is limited instead, to 9000 across and 6000 along. It counts from
  // the neighbour already clamped: from (9000, 6000) the third point may go back only as far as
  // (0, 0).
  const std::array<SCase, 2> kCases{{
      {9, {{6000, 0}, {-7000, 1000}}, {{4500, 0}, {-4500, 1000}}},
      {0, {{0, 0}, {12000, 8000}, {-2000, -9000}}, {{0, 0}, {9000, 6000}, {0, 0}}},
  }};
  for (const SCase& c : kCases) {
    ui_->run([&] {
      editor_->executeAction(Editor::eActionClear);
      editor_->getWidthLockModel()->setValue(c.lock);
      chain(c.placed);
      editor_->clampPoints();
      EXPECT_EQ(points(), c.clamped) << "lock " << c.lock;
    });
  }
}

TEST_F(StitchEditorTest, MovingARightSideSelectionStopsAtTheLeftEdgeOfTheLock) {
  ui_->run([&] {
    editor_->getWidthLockModel()->setValue(9);
    chain({{1000, 0}, {2000, 1000}, {3000, 2000}});
    editor_->executeAction(Editor::eActionSelectAll);
    // The selection moves as one piece. The full move would put its leftmost point at -9000, so
    // the shift is cut to -5500 for all three points and their spacing survives; clamping them one
    // by one would flatten the shape onto the edge.
    editor_->moveSelection(editor_->collectSelection(), -10000, 0);
    EXPECT_EQ(points(), (std::vector<SXY>{{-4500, 0}, {-3500, 1000}, {-2500, 2000}}));
  });
}

// ---------------------------------------------------------------- actions

TEST_F(StitchEditorTest, TripleStitchSwitchesTheSelectionButItsFirstPoint) {
  struct SCase {
    bool all;  // the three points selected, else the second alone
    std::array<bool, 3> triple;
  };
  // The flag belongs to the stitch that ends at a point. In a range the first point's stitch comes
  // from outside the range and is left out, while a point selected alone is switched itself.
  constexpr std::array<SCase, 2> kCases{{{true, {false, true, true}}, {false, {false, true, false}}}};
  for (const SCase& c : kCases) {
    ui_->run([&] {
      editor_->executeAction(Editor::eActionClear);
      chain({{0, 0}, {0, 1000}, {0, 2000}});
      if (c.all) {
        editor_->executeAction(Editor::eActionSelectAll);
      } else {
        // Points count from 1, so this is the middle one.
        editor_->setValue(2);
      }
      editor_->executeAction(Editor::eActionToggleTriple);
      std::array<bool, 3> got{};
      std::size_t i = 0;
      // The array holds exactly the three points of the chain; a longer chain needs a larger one.
      for (const TPoint* p = editor_->getFirst(); p != nullptr; p = p->next) got[i++] = p->hasFlag(TPoint::ePointTriple);
      EXPECT_EQ(got, c.triple) << (c.all ? "all" : "one");
      EXPECT_TRUE(editor_->isActionSelected(Editor::eActionToggleTriple));
    });
  }
}

TEST_F(StitchEditorTest, ApplyWithOnePointWritesNothing) {
  ui_->run([&] {
    chain({{0, 0}});
    editor_->executeAction(Editor::eActionApply);
  });
  // Has to be checked before the second apply, which creates the same file.
  EXPECT_FALSE(root_.exists("seamcraft.usd"));
  ui_->run([&] {
    // These join the point already there, so the second apply sees three points.
    chain({{1500, 2000}, {0, 4000}});
    editor_->executeAction(Editor::eActionApply);
  });
  EXPECT_TRUE(root_.exists("seamcraft.usd")) << "three points are a pattern";
}

TEST_F(StitchEditorTest, ActionsChangeTheChainAsTheirTableSays) {
  struct SCase {
    const char* name;
    std::int32_t code;
    bool all;  // select all before, else the last point alone
    std::vector<SXY> after;
  };
  const std::vector<SXY> start{{0, 0}, {1000, 1000}, {3000, 2000}};
  // Mirror negates x. Flip and reverse both walk the points backwards from (3000, 2000): flip
  // turns y over within 0 to 2000, while reverse shifts y by -2000 so that the new first point
  // starts at 0. Duplicate repeats the step that led to the last point, (2000, 1000), and so lands
  // on (5000, 3000).
  const std::array<SCase, 5> kCases{{
      {"mirror", Editor::eActionMirrorX, true, {{0, 0}, {-1000, 1000}, {-3000, 2000}}},
      {"flip", Editor::eActionFlip, true, {{3000, 0}, {1000, 1000}, {0, 2000}}},
      {"reverse", Editor::eActionReverse, true, {{3000, 0}, {1000, -1000}, {0, -2000}}},
      {"delete", Editor::eActionDelete, false, {{0, 0}, {1000, 1000}}},
      {"duplicate", Editor::eActionDuplicate, false, {{0, 0}, {1000, 1000}, {3000, 2000}, {5000, 3000}}},
  }};
  for (const SCase& c : kCases) {
    ui_->run([&] {
      editor_->executeAction(Editor::eActionClear);
      chain(start);
      // Without this the last point added is current, and delete and duplicate act on it alone.
      if (c.all) editor_->executeAction(Editor::eActionSelectAll);
      editor_->executeAction(c.code);
      EXPECT_EQ(points(), c.after) << c.name;
    });
  }
}

TEST_F(StitchEditorTest, EnabledStatesFollowThePointsAndThePlayback) {
  ui_->run([&] {
    EXPECT_FALSE(editor_->isActionEnabled(Editor::eActionClear));
    EXPECT_TRUE(editor_->isActionEnabled(Editor::eActionShowCurrent));
    chain({{0, 0}, {0, 1000}, {0, 2000}});
    EXPECT_TRUE(editor_->isActionEnabled(Editor::eActionApply));
    EXPECT_FALSE(editor_->isActionEnabled(Editor::eActionFlip)) << "no range";
    // Flip works on a range, so it becomes available only once more than the current point is
    // selected.
    editor_->executeAction(Editor::eActionSelectAll);
    EXPECT_TRUE(editor_->isActionEnabled(Editor::eActionFlip));
    EXPECT_TRUE(editor_->isActionSelected(Editor::eActionSelectAll));
    editor_->executeAction(Editor::eActionTogglePlayback);
    EXPECT_TRUE(editor_->isPlaying());
    EXPECT_FALSE(editor_->isActionEnabled(Editor::eActionStopPlayback)) << "disabled while playing";
    EXPECT_FALSE(editor_->isActionEnabled(Editor::eActionApply));
    // The toggle has to stay enabled while the other actions here are locked, since it also ends
    // the playback.
    EXPECT_TRUE(editor_->isActionEnabled(Editor::eActionTogglePlayback));
    EXPECT_TRUE(editor_->isActionSelected(Editor::eActionTogglePlayback));
    editor_->executeAction(Editor::eActionTogglePlayback);
    EXPECT_FALSE(editor_->isPlaying()) << "the toggle stops";
  });
}

TEST_F(StitchEditorTest, PlaybackStepsEveryQuarterSecondAndStopsPastTheEnd) {
  ui_->run([&] {
    chain({{0, 0}, {0, 1000}, {0, 2000}});
    // Adding the points left the third one current; playback starts from the first all the same.
    editor_->startPlayback();
    EXPECT_EQ(editor_->getValue(), 1.0f);
  });
  // One millisecond short of the step, and the next advance supplies it, which pins the period to
  // 250. Draining lets the UI thread handle the timer before the value is read.
  oxf::VirtualClock::advance(249);
  oxf::VirtualClock::drain();
  ui_->run([&] { EXPECT_EQ(editor_->getValue(), 1.0f); });
  oxf::VirtualClock::advance(1);
  oxf::VirtualClock::drain();
  ui_->run([&] { EXPECT_EQ(editor_->getValue(), 2.0f); });
  oxf::VirtualClock::advance(250);
  oxf::VirtualClock::drain();
  ui_->run([&] { EXPECT_EQ(editor_->getValue(), 3.0f); });
  // The third step finds no further point and ends the playback. The value is then that of the
  // point current before the start, which here is also the third.
  oxf::VirtualClock::advance(250);
  oxf::VirtualClock::drain();
  ui_->run([&] {
    EXPECT_FALSE(editor_->isPlaying());
    EXPECT_EQ(editor_->getValue(), 3.0f) << "the current point again";
  });
}

TEST_F(StitchEditorTest, TheValuePicksTheCurrentPoint) {
  ui_->run([&] {
    EXPECT_EQ(editor_->getValue(), 0.0f);
    chain({{0, 0}, {0, 1000}});
    constexpr std::array<float, 4> kValues{0, 1, 2, 3};
    // Points count from 1 and 0 means none is current. A value past the end, 3 with two points,
    // clears the current point and is not held at 2.
    constexpr std::array<float, 4> kCurrent{0, 1, 2, 0};
    for (std::size_t i = 0; i < kValues.size(); ++i) {
      editor_->setValue(kValues[i]);
      EXPECT_EQ(editor_->getValue(), kCurrent[i]) << kValues[i];
    }
  });
}

// ---------------------------------------------------------------- loading

TEST_F(StitchEditorTest, ALoadedPatternIsCentredAndLockedWhenItFits) {
  struct SCase {
    std::vector<SXY> moves;
    std::vector<SXY> loaded;
    float lock;
  };
  // The stitches are moves that add up: -2000 and then +4000 give -2000 and 2000, which fits
  // within 4500 either side, so the lock becomes 9. The second pattern reaches from -1750 to 6250
  // once loaded, beyond that edge, and the lock is 0.
  const std::array<SCase, 2> kCases{{
      {{{-2000, 0}, {4000, 1000}}, {{-2000, 0}, {2000, 1000}}, 9},
      {{{0, 0}, {4000, 1000}, {4000, 1000}}, {{-1750, 0}, {2250, 1000}, {6250, 2000}}, 0},
  }};
  for (const SCase& c : kCases) {
    ui_->run([&] {
      // Needed before each load, as an editor that has points ignores snapshots.
      editor_->executeAction(Editor::eActionClear);
      MSBI::TSewCombinationPtr combination(new MSBI::CSewCombinationStitches);
      MSBI::CSewSegmentStitches& segment = combination->addPattern(0, 1, PARI::CReadParamSet()).addSegment(0, 1);
      for (const SXY& m : c.moves) segment.addStitch(m.x, m.y, 0, 0, false, true);
      editor_->onSnapshot(combination);
      EXPECT_EQ(points(), c.loaded);
      EXPECT_EQ(editor_->getWidthLockModel()->getValue(), c.lock);
    });
  }
}

TEST_F(StitchEditorTest, ASnapshotIsIgnoredWhilePointsExist) {
  ui_->run([&] {
    chain({{0, 0}});
    MSBI::TSewCombinationPtr combination(new MSBI::CSewCombinationStitches);
    combination->addPattern(0, 1, PARI::CReadParamSet()).addSegment(0, 1).addStitch(1000, 1000, 0, 0, false, true);
    editor_->onSnapshot(combination);
    EXPECT_EQ(points(), (std::vector<SXY>{{0, 0}}));
  });
}

// ---------------------------------------------------------------- feed split

TEST_F(StitchEditorTest, TheFeedSplitKeepsTheNeedleWithinItsRangeInWholeMillimetres) {
  struct SCase {
    std::vector<std::int32_t> xs;
    std::vector<std::int32_t> feed;
  };
  // The needle's share is x minus the feed and has to stay within 4500 either side. The feed
  // starts at the middle of the leading points that fit into 9000 together: 0, -3000 and 6000 give
  // 1500. For 9400 the needle would be at 7900, 3400 too far; rounded up to whole millimetres the
  // feed moves by 4000 to 5500, leaving the needle at 3900.
  const std::array<SCase, 3> kCases{{
      {{0, 5000, 12000}, {2500, 2500, 7500}},
      {{0, -3000, 6000, 9400}, {1500, 1500, 1500, 5500}},
      {{0, 9000, -1000}, {4500, 4500, 3500}},
  }};
  for (const SCase& c : kCases) {
    ui_->run([&] {
      editor_->executeAction(Editor::eActionClear);
      for (const std::int32_t x : c.xs) editor_->addPoint(x, 0);
      // Runs once the chain is complete, because the first point's feed already depends on the
      // points that follow.
      editor_->computeFeedX();
      std::vector<std::int32_t> feed;
      for (const TPoint* p = editor_->getFirst(); p != nullptr; p = p->next) feed.push_back(p->feedX);
      EXPECT_EQ(feed, c.feed);
    });
  }
}

}  // namespace
}  // namespace stitch_editor_test
