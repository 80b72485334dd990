/*
 * Runs named stitch views on a UI thread: how a view is found, how it takes over a widget's
 * drawing, how it sets its transform by the fit mode, and how it follows the published sewing
 * pointer. One name stands for one view until TearDown releases the shared drawing, so settings
 * carry over between the rounds of a loop and the tests set again what they depend on. An animated
 * move advances when the kit's timer is ticked and its root executed, which the tests do by hand.
 */
#include "ui/sewing/uicsew/stitch_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_ids.h"
#include "ui/sewing/uicsew/stitch_snapshot_fixture.h"
#include "ui/util/uicutil/kit_screen.h"

namespace stitch_view_test {
namespace {

using UICSew::CSnapshotTransform;
using UICSew::CUICSewStitchSnapshot;
using UICSew::CUICSewStitchView;
using uicsewtest::CBoxSnapshot;
using uicsewtest::CPreviewWidget;
using uicsewtest::publish;

// Counts notifications, so a test can tell none from one. The model is given its address, so the
// object has to be removed from the model before it goes out of scope.
class CNotes final : public UIF::CUIFModelCB {
 public:
  void onModelChanged() override { ++count; }
  int count = 0;
};

// The screen thread "UI" with the kit on a recording screen; the views, the
// parameters and the package values are forgotten before and after.
class StitchView : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    PARI::detail::forgetLastParameterValues();
    // Started before the screen and the UI thread exist; the test in fit mode 5 relies on
    // parameter changes arriving as messages.
    MSGI::startMessageDelivery();
    kit_ = std::make_unique<uicutiltest::TKitScreen<uiftest::CRecordingScreen>>();
    ui_ = &thread("UI", 10);
  }
  void TearDown() override {
    // The views are made on the UI thread and are released there too. What is still queued is then
    // drained while the kit exists, and the kit goes after that.
    ui_->run([] { UICSew::releaseSharedDrawing(); });
    oxf::VirtualClock::drain();
    kit_.reset();
    PARI::detail::forgetLastParameterValues();
    ChannelRuntime::TearDown();
  }
  // The fader's start message, then timer ticks until it stops.
  int runTransition(CUICSewStitchView* view) {
    int ticks = 0;
    // This first pass handles the start message; without it no tick would find a running fader.
    kit_->root().execute();
    // The limit of 100 turns a fader that does not stop into a failed check instead of a hanging
    // test, which is why the caller compares the returned count with it.
    while (view->isTransitionRunning() && ticks < 100) {
      kit_->queue().timerTick();
      kit_->root().execute();
      ++ticks;
    }
    return ticks;
  }
  // Gives the anchors without the scale, so a test that cares for the scale has to compare it
  // separately.
  static std::vector<std::int32_t> anchors(const CSnapshotTransform& t) {
    return {t.getDstCx(), t.getDstCy(), t.getSrcCx(), t.getSrcCy()};
  }

  std::unique_ptr<uicutiltest::TKitScreen<uiftest::CRecordingScreen>> kit_;
  vyxtest::CRunner* ui_ = nullptr;
};

TEST_F(StitchView, ANameIsRegisteredOnceAndAnUnknownNameFindsNothing) {
  ui_->run([] {
    // Looking up a name, directly or through its zoom model, does not create the view: the same
    // name is still unknown at the end of the test.
    EXPECT_EQ(CUICSewStitchView::find("never made"), nullptr);
    EXPECT_EQ(CUICSewStitchView::find(nullptr), nullptr);
    EXPECT_EQ(CUICSewStitchView::getOrCreate(nullptr), nullptr);
    EXPECT_EQ(CUICSewStitchView::getZoomModel("never made"), nullptr);
    CUICSewStitchView* view = CUICSewStitchView::getOrCreate("SewPreview");
    // A failed ASSERT leaves this lambda at once, which keeps the lines below from using a null
    // view.
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getName(), "SewPreview");
    EXPECT_EQ(CUICSewStitchView::getOrCreate("SewPreview"), view);
    EXPECT_EQ(CUICSewStitchView::find("SewPreview"), view);
    EXPECT_EQ(CUICSewStitchView::getZoomModel("SewPreview"), view->getZoomModelOrCreate());
    EXPECT_EQ(CUICSewStitchView::find("never made"), nullptr);
  });
}

TEST_F(StitchView, AWidgetOfAViewsStyleNameDrawsThroughItAndAnyOtherFitsItself) {
  ui_->run([] {
    CBoxSnapshot snapshot;
    CUICSewStitchView* view = CUICSewStitchView::getOrCreate("SewPreview");
    // In this mode prepare() leaves the transform's anchors as they are.
    view->setFitMode(1);
    CPreviewWidget unknown(0, 0, 100, 60, 0, "SewOther");
    CPreviewWidget plain(0, 0, 100, 60, 0);
    CPreviewWidget viewed(0, 0, 100, 60, 0, "SewPreview");
    const auto drawIn = [&](CPreviewWidget& widget) {
      widget.beginDraw();
      snapshot.getBitmapProvider()->drawMissing(&widget);
      widget.endDraw();
    };
    drawIn(unknown);
    drawIn(plain);
    // A style name with no view behind it is treated like no name at all: both widgets are drawn
    // by the snapshot's own layout.
    EXPECT_EQ(snapshot.stitchDraws, 2);
    EXPECT_TRUE(snapshot.viewDraws.empty());
    drawIn(viewed);
    EXPECT_EQ(snapshot.stitchDraws, 2);
    // The recorded value is the segment to highlight, and -1 stands for none.
    EXPECT_EQ(snapshot.viewDraws, (std::vector<std::int32_t>{-1}));
    // Under the no-stitches style the view draws nothing.
    viewed.setStyle(CUICSewStitchSnapshot::eStyleNoStitches);
    drawIn(viewed);
    // The size is still that of the draw before, so the style has stopped the second one.
    EXPECT_EQ(snapshot.viewDraws.size(), 1u);
  });
}

// The published segment is lent to the view for the length of one draw. A segment of the view's
// own, 5, wins over the published 3, and afterwards the view reports its own value again.
TEST_F(StitchView, ManualOrTaperingSewingHighlightsTheCurrentSegmentForOneDraw) {
  struct SCase {
    const char* what;
    bool manual, tapering, segmentPublished;
    std::int32_t own;
    std::int32_t seen;
  };
  constexpr std::array<SCase, 5> kCases{{
      {"manual", true, false, true, -1, 3},
      {"tapering", false, true, true, -1, 3},
      {"neither", false, false, true, -1, -1},
      {"no segment index", true, false, false, -1, -1},
      {"the view's own segment", true, false, true, 5, 5},
  }};
  for (const SCase& c : kCases) {
    // The case without a segment index needs the 3 published by the cases before it to be gone.
    PARI::detail::forgetLastParameterValues();
    publish(PARI::SEW_MANUAL_IS_ACTIVE, c.manual);
    publish(PARI::SEW_TAPERING_IS_ACTIVE, c.tapering);
    if (c.segmentPublished) publish(PARI::SEW_ELEMENT_SEGMENT_INDEX, std::int32_t{3});
    ui_->run([&] {
      CBoxSnapshot snapshot;
      CUICSewStitchView* view = CUICSewStitchView::getOrCreate("SewPreview");
      // The view outlives a round of the loop, so its own segment is written anew, -1 included.
      view->setSegmentIndex(c.own);
      CPreviewWidget viewed(0, 0, 100, 60, 0, "SewPreview");
      snapshot.drawThroughView(&viewed, view);
      EXPECT_EQ(snapshot.viewDraws, (std::vector<std::int32_t>{c.seen})) << c.what;
      EXPECT_EQ(view->getSegmentIndex(), c.own) << c.what;
    });
  }
}

TEST_F(StitchView, TheOutlineModeRingsTheViewsColour) {
  ui_->run([&] {
    CBoxSnapshot snapshot;
    CUICSewStitchView* view = CUICSewStitchView::getOrCreate("SewPreview");
    view->setFitMode(1);
    CPreviewWidget viewed(0, 0, 100, 60, 0, "SewPreview");
    uiftest::CRecordingScreen& screen = kit_->screen();
    const auto pixel = [&](int x, int y) { return screen.drawingBuffer()[y * 480 + x] & 0xFFFFFFu; };
    // Run before each draw, since the ring and shadow of one mode would otherwise still be on the
    // screen when the next is checked. The two coloured pixels lie far enough apart for their
    // rings not to meet.
    const auto paint = [&] {
      std::fill_n(screen.drawingBuffer(), 480 * 272, 0xFFFFFFu);
      screen.drawingBuffer()[30 * 480 + 50] = 0x323232;  // the view's stitch colour
      screen.drawingBuffer()[10 * 480 + 20] = 0x0000FF;  // its highlight colour
    };
    paint();
    snapshot.drawThroughView(&viewed, view);
    EXPECT_EQ(pixel(51, 30), 0xFFFFFFu);  // mode 0: no finishing
    // Mode 1 rings the pixels in the stitch colour and leaves the blue one alone; mode 2 does the
    // reverse.
    view->setOutlineMode(1);
    paint();
    snapshot.drawThroughView(&viewed, view);
    // 255 x 180 / 255 + 50 x 75 / 255 = 194; the shadow black at 180.
    EXPECT_EQ(pixel(51, 30), 0xC2C2C2u);
    // Black at transparency 180 over white: 255 x 180 / 255 = 180, which is 0xB4.
    EXPECT_EQ(pixel(52, 32), 0xB4B4B4u);
    EXPECT_EQ(pixel(21, 10), 0xFFFFFFu);
    view->setOutlineMode(2);
    paint();
    snapshot.drawThroughView(&viewed, view);
    EXPECT_EQ(pixel(51, 30), 0xFFFFFFu);
    // Red and green keep 180 of the white, and blue gets 180 + 75 = 255.
    EXPECT_EQ(pixel(21, 10), 0xB4B4FFu);  // 255 x 180 / 255 + 255 x 75 / 255 in blue
  });
}

// The centre of the shrunk rectangle is ((12 + 107) / 2, (22 + 77) / 2) = (59, 49), and that of
// the extent (0, 2000). Turned, the two source anchors change places, so mode 2 expects (2000, 0).
// Mode 3 starts at the left edge 12, and mode 4 puts the origin 6 below the widget's top.
TEST_F(StitchView, PrepareSetsTheTransformByTheFitMode) {
  struct SCase {
    std::int32_t fitMode;
    std::vector<std::int32_t> anchors;  // dstCx, dstCy, srcCx, srcCy
    bool rotated;
  };
  // The widget at (10, 20), 100 x 60: shrunk by 2, (12, 22)-(107, 77);
  // the extent (-1500, 0)-(1500, 4000).
  const std::vector<SCase> cases{
      {0, {59, 49, 0, 2000}, false},
      {1, {7, 8, 9, 10}, false},
      {2, {59, 49, 2000, 0}, true},
      {3, {12, 49, 0, 0}, true},
      {4, {59, 20 + 6, 0, 0}, false},
  };
  for (const SCase& c : cases) {
    ui_->run([&] {
      CBoxSnapshot snapshot;
      CUICSewStitchView* view = CUICSewStitchView::getOrCreate("SewPreview");
      // The view keeps its transform from the round before. A new one with the marks 7, 8, 9 and
      // 10 makes an untouched anchor recognisable, which is what mode 1 expects.
      view->getTransform() = CSnapshotTransform();
      view->getTransform().setDstCx(7);
      view->getTransform().setDstCy(8);
      view->getTransform().setSrcCx(9);
      view->getTransform().setSrcCy(10);
      view->setFitMode(c.fitMode);
      // Set for every mode, though it shows in the result of mode 4 alone.
      view->setYOffset(6);
      CPreviewWidget widget(10, 20, 100, 60, 0);
      view->prepare(&widget, &snapshot);
      EXPECT_EQ(anchors(view->getTransform()), c.anchors) << "fit mode " << c.fitMode;
      EXPECT_EQ(view->getTransform().isRotated(), c.rotated) << "fit mode " << c.fitMode;
    });
  }
}

// The limit belongs to the centre line: at 4600 the x anchor is 0, at 4601 it is the element's own
// x and not the excess over the limit. The y anchor follows the element in both cases.
TEST_F(StitchView, FollowingKeepsElementsWithin4600MicrometresOnTheCentreLine) {
  struct SCase {
    std::vector<std::int32_t> pointer;
    UICSew::SStitchPoint at;
    std::vector<std::int32_t> anchor;  // srcCx, srcCy after the follow
  };
  const std::vector<SCase> cases{
      {{0, 1, 0}, {4600, 7000}, {0, 7000}},
      {{0, 1, 0}, {4601, 7000}, {4601, 7000}},
      {{0, 1, 0}, {-4600, 100}, {0, 100}},
      {{0, 1, 0}, {-4601, 100}, {-4601, 100}},
      // Too short a pointer, or no pattern: the anchor stays.
      {{0, 1}, {4601, 7000}, {11, 12}},
      {{-1, 1, 0}, {4601, 7000}, {11, 12}},
  };
  for (const SCase& c : cases) {
    PARI::detail::forgetLastParameterValues();
    publish(PARI::SEW_ELEMENT_POINTER_INDEX, c.pointer);
    ui_->run([&] {
      CBoxSnapshot snapshot;
      snapshot.position = c.at;
      CUICSewStitchView* view = CUICSewStitchView::getOrCreate("SewPreview");
      // Marks that no element position in the table has, so an anchor that was left alone can be
      // told from one that was set.
      view->getTransform().setSrcCx(11);
      view->getTransform().setSrcCy(12);
      view->follow(&snapshot);
      EXPECT_EQ(std::vector<std::int32_t>({view->getTransform().getSrcCx(), view->getTransform().getSrcCy()}),
                c.anchor)
          << c.at.x;
      EXPECT_FALSE(view->isTransitionRunning());
    });
  }
  // Without a value nothing is asked.
  PARI::detail::forgetLastParameterValues();
  ui_->run([] {
    CBoxSnapshot snapshot;
    CUICSewStitchView::getOrCreate("SewPreview")->follow(&snapshot);
    // The snapshot is not even asked for a position when no pointer has been published.
    EXPECT_TRUE(snapshot.positionAsks.empty());
  });
}

TEST_F(StitchView, ANewPatternUnderTheFocusAnimatesAndASegmentStepMovesAtOnce) {
  ui_->run([&] {
    CBoxSnapshot snapshot;
    CUICSewStitchView* view = CUICSewStitchView::getOrCreate("SewPreview");
    CPreviewWidget widget(0, 0, 100, 60, 0);
    // A focus is set here, unlike in the test before, where the anchor moved without a transition.
    view->setFocus(&widget);
    view->getTransform().setSrcCx(0);
    view->getTransform().setSrcCy(0);
    publish(PARI::SEW_ELEMENT_POINTER_INDEX, std::vector<std::int32_t>{2, 0, 0});
    snapshot.position = {8000, 3000};
    view->follow(&snapshot);
    EXPECT_TRUE(view->isTransitionRunning());
    // The pattern is noted when the move starts and not when it ends, so the later call with
    // pattern 2 counts as a step within the same pattern.
    EXPECT_EQ(CUICSewStitchView::getLastFollowedPattern(), 2);
    EXPECT_EQ(view->getTransform().getSrcCx(), 0);  // the first step comes later
    // While it runs a further follow changes nothing.
    publish(PARI::SEW_ELEMENT_POINTER_INDEX, std::vector<std::int32_t>{2, 1, 0});
    snapshot.position = {9000, 9000};
    // Ignored while the fader runs: the move still ends at (8000, 3000), the target it began with.
    view->follow(&snapshot);
    const int ticks = runTransition(view);
    EXPECT_GT(ticks, 1);
    EXPECT_LT(ticks, 100);
    EXPECT_EQ(view->getTransform().getSrcCx(), 8000);
    EXPECT_EQ(view->getTransform().getSrcCy(), 3000);
    // The same pattern, another segment: at once.
    view->follow(&snapshot);
    EXPECT_FALSE(view->isTransitionRunning());
    EXPECT_EQ(view->getTransform().getSrcCx(), 9000);
    EXPECT_EQ(view->getTransform().getSrcCy(), 9000);
    // The widget is a local of this lambda while the view lives on, so the focus must not keep
    // pointing at it.
    view->setFocus(nullptr);
  });
}

TEST_F(StitchView, ALongAnimatedFollowMovesSteadilyAndEndsOnTheElement) {
  // The second run covers 40000 in x and 80001 in y, more than a signed 16-bit offset can hold.
  // The third runs downwards and ends on a negative y, so the direction and the sign are tested
  // too.
  struct SCase {
    UICSew::SStitchPoint from, to;
  };
  // Beyond the fader's 16-bit offsets, and within them.
  constexpr std::array<SCase, 3> kCases{{
      {{0, 0}, {8000, 3000}},
      {{-20000, 1000}, {20000, 81001}},
      {{5000, 400000}, {0, -3}},
  }};
  for (const SCase& c : kCases) {
    ui_->run([&] {
      CUICSewStitchView* view = CUICSewStitchView::getOrCreate("SewPreview");
      std::vector<UICSew::SStitchPoint> seen;
      CPreviewWidget widget(0, 0, 100, 60, 0);
      view->setFocus(&widget);
      view->setModelCentre(c.from.x, c.from.y);
      // Started directly and not through follow(), so that the exact start and end points of the
      // table are used; the centre has been set to the start point just before.
      view->getTransition()->start(c.from.x, c.from.y, c.to.x, c.to.y);
      kit_->root().execute();
      // The same stepping as in runTransition(), but the position is noted before each tick, so
      // the list begins with the state after the start message.
      for (int ticks = 0; view->isTransitionRunning() && ticks < 100; ++ticks) {
        seen.push_back({view->getTransform().getSrcCx(), view->getTransform().getSrcCy()});
        kit_->queue().timerTick();
        kit_->root().execute();
      }
      EXPECT_FALSE(view->isTransitionRunning());
      EXPECT_EQ((UICSew::SStitchPoint{view->getTransform().getSrcCx(), view->getTransform().getSrcCy()}), c.to);
      // The comparison below looks at neighbouring positions, and too short a list would let it
      // pass without comparing anything.
      ASSERT_GT(seen.size(), 2u);
      // Every position lies on the way, none farther back than the one
      // before.
      const auto between = [](std::int32_t v, std::int32_t a, std::int32_t b) {
        return v >= std::min(a, b) && v <= std::max(a, b);
      };
      for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_TRUE(between(seen[i].x, c.from.x, c.to.x) && between(seen[i].y, c.from.y, c.to.y))
            << seen[i].x << "," << seen[i].y;
        // A value between the one before and the target has not gone back, whichever way the move
        // runs.
        EXPECT_TRUE(between(seen[i].y, seen[i - 1].y, c.to.y)) << seen[i].y;
      }
      view->setFocus(nullptr);
    });
  }
}

TEST_F(StitchView, InFitMode5AFocusedViewFollowsThePublishedPointer) {
  // Declared outside the UI work because the view keeps its address from the first run() to the
  // last, with the message arriving in between.
  CBoxSnapshot snapshot;
  snapshot.position = {6000, 2500};
  CPreviewWidget* widget = nullptr;
  ui_->run([&] {
    // On the heap, since it has to outlive this run() and be deleted on the UI thread in a later
    // one.
    widget = new CPreviewWidget(0, 0, 100, 60, 0);
    CUICSewStitchView* view = CUICSewStitchView::getOrCreate("SewPreview");
    view->setSnapshot(&snapshot);
    view->setFitMode(5);
    view->setFocus(widget);
  });
  // The change is sent from another thread, so the view hears of it through message delivery and
  // not by a direct call to follow().
  vyxtest::CRunner& owner = thread("Owner", 12);
  owner.run([] {
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
    (void)sender.send(PARI::TParameterConstPtr(new PARI::CParameter(
        PARI::SEW_ELEMENT_POINTER_INDEX, new PARI::CVariant(std::vector<std::int32_t>{0, 4, 0}))));
  });
  // Lets the message reach the UI thread before the view is examined.
  oxf::VirtualClock::drain();
  ui_->run([&] {
    CUICSewStitchView* view = CUICSewStitchView::find("SewPreview");
    // Pattern 0 is the last followed one: no animation, the anchor at once.
    EXPECT_FALSE(view->isTransitionRunning());
    // The first two numbers of the pointer, pattern 0 and segment 4, are what the snapshot is
    // asked for, and it is asked once.
    EXPECT_EQ(snapshot.positionAsks, (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 4}}));
    EXPECT_EQ(view->getTransform().getSrcCx(), 6000);
    // The focus is cleared first, so that the view does not hold a deleted widget.
    view->setFocus(nullptr);
    delete widget;
  });
}

TEST_F(StitchView, SettingTheZoomToItsValueNotifiesNothing) {
  ui_->run([] {
    CUICSewStitchView* view = CUICSewStitchView::getOrCreate("SewPreview");
    CUICSewStitchView::CModelZoom* zoom = view->getZoomModelOrCreate();
    EXPECT_EQ(view->getZoomModelOrCreate(), zoom);
    EXPECT_EQ(std::vector<float>({zoom->getDefault(), zoom->getMax(), zoom->getMin(), zoom->getValue()}),
              std::vector<float>({1.0f, 1.0f, 0.1f, 1.0f}));
    CNotes notes;
    zoom->addCallback(&notes);
    // 1.0 is the value the model starts with, so this is no change.
    view->setZoom(1.0f);
    EXPECT_EQ(notes.count, 0);
    // Set through the model, the value reaches the view and its transform as well, so there is one
    // zoom and not three to keep in step.
    zoom->setValue(0.5f);
    EXPECT_EQ(notes.count, 1);
    EXPECT_EQ(view->getZoom(), 0.5f);
    EXPECT_EQ(view->getTransform().getZoom(), 0.5f);
    view->setZoom(0.5f);
    EXPECT_EQ(notes.count, 1);
    zoom->removeCallback(&notes);
  });
}

// Capturing the focus lays the view out; releasing it must leave that layout standing. The anchors
// and the scale are therefore compared with a copy taken between the two actions.
TEST_F(StitchView, ReleasingTheFocusInFitModes1And4OnlyClearsTheFocus) {
  for (const std::int32_t mode : {1, 4}) {
    ui_->run([&] {
      CBoxSnapshot snapshot;
      CUICSewStitchView* view = CUICSewStitchView::getOrCreate("SewPreview");
      // The view is the same in both rounds, so the transform that mode 1 fitted is cleared before
      // mode 4 starts.
      view->getTransform() = CSnapshotTransform();
      view->setSnapshot(&snapshot);
      view->setFitMode(mode);
      // Used by mode 4, where it moves the centre to the left: (10 + 109 - 20) / 2 = 49 in place
      // of 59.
      view->setCentringWidth(20);
      view->setYOffset(6);
      CPreviewWidget widget(10, 20, 100, 60, 0);
      const MMU::CRcPtr<CUICSewStitchView::CActionCaptureFocus> capture(view->createCaptureFocusAction());
      const MMU::CRcPtr<CUICSewStitchView::CActionReleaseFocus> release(view->createReleaseFocusAction());
      capture->execute(&widget);
      EXPECT_EQ(view->getFocus(), &widget);
      // Mode 1 fits the extent into (12, 22)-(107, 77); mode 4 puts the
      // stitch origin at ((10 + 109 - 20) / 2, 20 + 6).
      const std::vector<std::int32_t> captured =
          mode == 1 ? std::vector<std::int32_t>{59, 49, 0, 2000} : std::vector<std::int32_t>{49, 26, 0, 0};
      EXPECT_EQ(anchors(view->getTransform()), captured) << "fit mode " << mode;
      const CSnapshotTransform before = view->getTransform();
      release->execute(&widget);
      EXPECT_EQ(view->getFocus(), nullptr);
      EXPECT_EQ(anchors(view->getTransform()), anchors(before)) << "fit mode " << mode;
      EXPECT_EQ(view->getTransform().getNumX(), before.getNumX()) << "fit mode " << mode;
      EXPECT_EQ(view->getTransform().getDenX(), before.getDenX()) << "fit mode " << mode;
      // The snapshot ends with this lambda while the view stays registered until TearDown, so its
      // address has to be taken back.
      view->setSnapshot(nullptr);
    });
  }
}

}  // namespace
}  // namespace stitch_view_test
