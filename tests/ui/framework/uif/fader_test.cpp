/*
 * Checks a fader in two stages: first the list of points it computes from curve, duration and
 * direction, then the run that walks a widget along that list. A run begins with start, takes its
 * first step when the queue is dispatched and one further step per tick, and ends with the apply
 * action. Later tests cover restarts, vanishing targets, snapshots, faders without a target and a
 * model that delays its new value until a slide is over.
 */
#include "ui/framework/uif/fader.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "platform/peg/peg_window.h"
#include "support/assertion_catcher.h"
#include "ui/framework/uif/widget_fixture.h"

namespace fader_test {
namespace {

using uiftest::CCountingAction;
using uiftest::CTestModel;
using uiftest::CTestWidget;
using uiftest::rgb;
using UIF::CUIFFader;

using uiftest::make;

// Reduces a path to its x values, enough for the table below, whose fades have no vertical part.
std::vector<int> xsOf(const std::vector<peg::PegPoint>& path) {
  std::vector<int> out;
  for (const auto& p : path) out.push_back(p.x);
  return out;
}

// --- paths -----------------------------------------------------------------------

using UIFFaderPath = uiftest::CWidgetTest;

// A path has one step per 50 ms plus the starting point: 500 ms gives 11 points, and 150 ms gives
// four, at 0, 33, 66 and 100, with fractions cut off. A duration below one step, such as 20 ms,
// still yields start and end. Sliding in walks the same distance backwards. Curves 1 and 11 halve
// the remaining distance at each step, so of 1024 they have covered 1023 after ten steps, and the
// exact end follows as a twelfth point.
TEST_F(UIFFaderPath, PathsByCurveDurationAndDirection) {
  struct SCase {
    std::int32_t curve, durationMs, direction, dx;
    std::vector<int> xs;
  };
  const std::vector<SCase> cases{
      {0, 500, CUIFFader::eOut, 100, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
      {0, 500, CUIFFader::eIn, 100, {100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 0}},
      {0, 20, CUIFFader::eOut, 100, {0, 100}},
      {0, 150, CUIFFader::eOut, 100, {0, 33, 66, 100}},
      {11, 500, CUIFFader::eOut, 1024, {0, 512, 768, 896, 960, 992, 1008, 1016, 1020, 1022, 1023, 1024}},
      {1, 500, CUIFFader::eOut, 1024, {0, 512, 768, 896, 960, 992, 1008, 1016, 1020, 1022, 1023, 1024}},
  };
  for (const SCase& c : cases) {
    auto fader = make(new CUIFFader(c.direction, 0, 0, c.dx, 0, c.curve, c.durationMs, nullptr, nullptr));
    fader->computePath();
    EXPECT_EQ(xsOf(fader->getPath()), c.xs) << "curve " << c.curve << " over " << c.durationMs << " ms";
  }
}

TEST_F(UIFFaderPath, EachEasedCurveRunsFromStartToEndThroughItsMiddle) {
  // 500 ms out by 100: the point at i = 5 (t = 0.5, u = 1) and the count.
  struct SCase {
    std::int32_t curve;
    int middle;
    std::size_t points;
  };
  // The middles are cut to whole numbers. Curve 5 is at 1 - 1/8 of the way, so 87.5 becomes 87;
  // curve 8 is at 1 - 1/16, so 93.75 becomes 93; curve 11 is at 1 - 1/32, so 96.875 becomes 96.
  // Curves 11 and 13 have twelve points because the end is added as a point of its own.
  constexpr std::array<SCase, 12> cases{{{2, 75, 11},
                                         {3, 25, 11},
                                         {4, 50, 11},
                                         {5, 87, 11},
                                         {6, 12, 11},
                                         {7, 50, 11},
                                         {8, 93, 11},
                                         {9, 6, 11},
                                         {10, 50, 11},
                                         {11, 96, 12},
                                         {12, 3, 11},
                                         {13, 50, 12}}};
  for (const SCase& c : cases) {
    auto fader = make(new CUIFFader(CUIFFader::eOut, 0, 0, 100, 50, c.curve, 500, nullptr, nullptr));
    fader->computePath();
    const auto& path = fader->getPath();
    ASSERT_EQ(path.size(), c.points) << c.curve;
    // Whatever the curve does in between, both ends must be exact, or a widget would come to rest
    // beside its place.
    EXPECT_EQ(path.front(), (peg::PegPoint{0, 0})) << c.curve;
    EXPECT_EQ(path.back(), (peg::PegPoint{100, 50})) << c.curve;
    EXPECT_EQ(path[5].x, c.middle) << c.curve;
  }
}

// --- running -----------------------------------------------------------------------

class CFaderRun : public uiftest::CWidgetTest {
 protected:
  // Places the target with its left edge at 20, the base for the positions expected in the tests
  // below.
  void SetUp() override {
    CWidgetTest::SetUp();
    model = make(new CTestModel);
    window = new peg::PegWindow(peg::PegRect(0, 0, 479, 272), peg::eFrameNone);
    pm->add(window, false);
    target = new CTestWidget(20, 30, 300, 100, model.get());
    window->add(target, false);
    apply = make(new CCountingAction);
  }
  MMU::CRcPtr<CTestModel> model;
  peg::PegWindow* window = nullptr;
  CTestWidget* target = nullptr;
  MMU::CRcPtr<CCountingAction> apply;
};

using UIFFaderRun = CFaderRun;

// Calling start moves nothing yet: the step index stays 0 until the queue is dispatched. That
// first step stands on the path's starting point, so the ten moves of 10 pixels fall to the ten
// ticks, from 30 up to 20 + 100 = 120. The apply action then runs once with the target as its
// source.
TEST_F(UIFFaderRun, TheFirstStepComesAfterTheCallerAndTheApplyActionAfterTheLastMove) {
  auto fader = make(new CUIFFader(target, CUIFFader::eOut, 100, 0, 0, 500, apply.get(), 0));
  fader->start();
  EXPECT_TRUE(fader->isRunning());
  EXPECT_EQ(fader->getStepIndex(), 0U);
  dispatchAll();
  EXPECT_EQ(fader->getStepIndex(), 1U);
  EXPECT_EQ(target->real().left, 20);  // the first step moves nothing
  std::vector<int> lefts;
  for (int i = 0; i < 10; ++i) {
    tick(1);
    lefts.push_back(target->real().left);
  }
  EXPECT_EQ(lefts, (std::vector<int>{30, 40, 50, 60, 70, 80, 90, 100, 110, 120}));
  EXPECT_EQ(apply->runs, 1);
  EXPECT_EQ(apply->lastSource, target);
  EXPECT_FALSE(fader->isRunning());
  // A timer left behind would keep sending steps to a fader that has finished.
  EXPECT_FALSE(queue->hasTimer(fader.get(), CUIFFader::kStepTimer));
}

// The first run is broken off after two ticks, yet its apply action is not lost: the second start
// runs it before beginning again. The path still has 11 points, which shows that it is rebuilt and
// not appended to the old one.
TEST_F(UIFFaderRun, ASecondStartRunsTheFirstRunsApplyActionAndRestarts) {
  auto fader = make(new CUIFFader(target, CUIFFader::eOut, 100, 0, 0, 500, apply.get(), 0));
  fader->start();
  dispatchAll();
  tick(2);
  fader->start();
  EXPECT_EQ(apply->runs, 1);
  EXPECT_TRUE(fader->isRunning());
  EXPECT_EQ(fader->getStepIndex(), 0U);
  EXPECT_EQ(fader->getPath().size(), 11U);
}

TEST_F(UIFFaderRun, ATargetThatDisappearsStopsTheFaderAndTheApplyActionStillRuns) {
  auto fader = make(new CUIFFader(target, CUIFFader::eOut, 100, 0, 0, 500, apply.get(), 0));
  fader->start();
  dispatchAll();
  tick(2);
  // Two ticks in, the target has moved by 20 pixels. The hide message goes straight to the widget,
  // and the tick after it must end the run without another move.
  const int left = target->real().left;
  (void)target->message(peg::PegMessage(peg::eMsgHide, target));
  tick(1);
  EXPECT_FALSE(fader->isRunning());
  EXPECT_EQ(apply->runs, 1);
  EXPECT_EQ(target->real().left, left);
}

// While an outer widget carries a snapshot bitmap, a fader on a widget inside it refuses to start:
// no move, and no apply action either. Twelve ticks would have been enough for the whole 500 ms,
// so the unchanged position is not just a matter of waiting too briefly.
TEST_F(UIFFaderRun, AFaderInsideAWidgetSlidingAsASnapshotDoesNotStart) {
  auto* inner = new CTestWidget(10, 10, 50, 20, model.get());
  target->add(inner, false);
  peg::PegBitmap image;
  target->setSnapshotBitmap(&image);
  auto fader = make(new CUIFFader(inner, CUIFFader::eOut, 100, 0, 0, 500, apply.get(), 0));
  const peg::PegRect before = inner->real();
  fader->start();
  dispatchAll();
  tick(12);
  EXPECT_FALSE(fader->isRunning());
  EXPECT_EQ(apply->runs, 0);
  EXPECT_EQ(inner->real(), before);
  // The bitmap is a local of this test, so the widget must let go of it before it is destroyed.
  target->setSnapshotBitmap(nullptr);
}

// Mode 1 takes a snapshot in both directions at a width of 150, and mode 0 takes none. Mode 2
// needs sliding in and a width above 200, so the row of exactly 200 must stay without one.
TEST_F(UIFFaderRun, SnapshotModeTwoAppliesOnlyWhenSlidingInWiderThanTwoHundred) {
  struct SCase {
    std::int32_t mode, direction;
    std::uint16_t width;
    bool snapshot;
  };
  constexpr std::array<SCase, 6> cases{{{2, CUIFFader::eIn, 300, true},
                                        {2, CUIFFader::eIn, 200, false},
                                        {2, CUIFFader::eOut, 300, false},
                                        {1, CUIFFader::eOut, 150, true},
                                        {1, CUIFFader::eIn, 150, true},
                                        {0, CUIFFader::eIn, 300, false}}};
  for (const SCase& c : cases) {
    auto* w = new CTestWidget(20, 30, c.width, 60, model.get());
    window->add(w, false);
    w->addVisualAspect(make(new UIF::CUIFVisualAspect(0)).get());
    auto fader = make(new CUIFFader(w, c.direction, 100, 0, 0, 200, apply.get(), c.mode));
    fader->start();
    dispatchAll();
    if (c.direction == CUIFFader::eOut) tick(1);  // out moves from the second step
    EXPECT_EQ(w->getSnapshotBitmap() != nullptr, c.snapshot) << c.mode << " " << c.direction << " " << c.width;
    if (c.snapshot) {
      ASSERT_NE(w->getSnapshotBitmap(), nullptr);
      EXPECT_EQ(w->getSnapshotBitmap()->width, c.width);
    }
    // The slide of 200 ms has four steps, so six ticks see it through. The bitmap must be gone by
    // then.
    tick(6);
    EXPECT_FALSE(fader->isRunning());
    EXPECT_EQ(w->getSnapshotBitmap(), nullptr);
    // Taken out of the window before it is deleted, so that the window keeps no pointer to it and
    // the next row starts with a widget of its own.
    window->remove(w, false);
    delete w;
  }
}

// The child is never handed to the fader; it has to follow its parent by the full 40 pixels. Two
// steps make up the 100 ms, so three ticks are enough.
TEST_F(UIFFaderRun, ASlidingWidgetTakesItsChildrenAlong) {
  auto* inner = new CTestWidget(10, 10, 50, 20, model.get());
  target->add(inner, false);
  const peg::PegRect before = inner->real();
  auto fader = make(new CUIFFader(target, CUIFFader::eOut, 0, 40, 0, 100, apply.get(), 0));
  fader->start();
  dispatchAll();
  tick(3);
  peg::PegRect expected = before;
  expected.shift(0, 40);
  EXPECT_EQ(inner->real(), expected);
}

// With no widget to move, the transition action is told where things would be. From (10, 20) by
// 100 in two steps, it sees x = 10 + 50 = 60 and then 110. The starting point is not reported,
// hence two calls and not three.
TEST_F(UIFFaderRun, WithoutTargetTheTransitionGetsDeltaAndAbsolutePosition) {
  auto transition = make(new uiftest::CCountingPosAction);
  auto fader = make(new CUIFFader(CUIFFader::eOut, 10, 20, 100, 0, 0, 100, transition.get(), apply.get()));
  fader->start();
  dispatchAll();
  tick(3);
  ASSERT_EQ(transition->seen.size(), 2U);
  EXPECT_EQ(transition->seen[0].dx, 50);
  EXPECT_EQ(transition->seen[0].x, 60);
  EXPECT_EQ(transition->seen[1].x, 110);
  EXPECT_EQ(transition->seen[1].y, 20);
  EXPECT_EQ(transition->lastWidget, nullptr);
  EXPECT_EQ(apply->runs, 1);
}

// Setting a new value on a model with an exit fader first starts that fader; the old value stays
// readable until the slide ends, and observers hear of one change. The 200 ms make four steps, so
// after three ticks the value is still 0 and the next tick completes it.
TEST_F(UIFFaderRun, TheFaderModelChangesItsValueOnlyAfterTheSlide) {
  auto faded = make(new CUIFFader(target, CUIFFader::eOut, 100, 0, 0, 200, nullptr, 0));
  auto model = make(new CUIFFader::CModel());
  auto seen = make(new CCountingAction);
  struct CObserver : UIF::CUIFModelCB {
    int changes = 0;
    void onModelChanged() override { ++changes; }
  } observer;
  model->addCallback(&observer);
  auto registering = make(new CUIFFader::CModel::CActionRegisterExitValueFader(model.get(), faded.get()));
  registering->execute(nullptr);
  EXPECT_EQ(model->getExitFader(), faded.get());
  model->setValue(5.0f);
  EXPECT_EQ(model->getValue(), 0.0f);
  EXPECT_TRUE(faded->isRunning());
  dispatchAll();
  tick(3);
  EXPECT_EQ(model->getValue(), 0.0f);
  tick(2);
  EXPECT_FALSE(faded->isRunning());
  EXPECT_EQ(model->getValue(), 5.0f);
  EXPECT_EQ(observer.changes, 1);
  // Setting the value it already has must not start another slide.
  model->setValue(5.0f);
  EXPECT_FALSE(faded->isRunning());
  // The observer is a local declared after the model and so is destroyed before it; it has to be
  // unregistered first.
  model->removeCallback(&observer);
}

TEST_F(UIFFaderRun, MissingTargetsAndModelsAreAssertionFailures) {
  EXPECT_EQ(vyxtest::assertionSourceOf([] { (void)make(new CUIFFader(nullptr, 0, 1, 1, 0, 100, nullptr, 0)); }),
            "uif/cuiffader");
  EXPECT_EQ(vyxtest::assertionSourceOf(
                [] { (void)make(new CUIFFader::CModel::CActionRegisterExitValueFader(nullptr, nullptr)); }),
            "uif/cuiffader");
}

}  // namespace
}  // namespace fader_test
