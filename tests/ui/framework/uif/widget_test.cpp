/*
 * Puts widgets through model changes, dispatched kit messages and 50 ms timer ticks, then checks
 * their look, their place on the screen and the actions they ran. The usual path starts at a field
 * of the test model: notifyChanged carries the change to the widget, the widget marks an area
 * dirty, and flushRedraw hands that area to the screen, which lists it in shown. The dirty area
 * and the global actions are static in CUIFWidget and so shared by all widgets, which is why tests
 * flush and clear before the step they measure. A widget on the stack that was added to the
 * presentation manager is removed from it before its scope ends.
 */
#include "ui/framework/uif/widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "support/assertion_catcher.h"
#include "ui/framework/uif/widget_fixture.h"

namespace widget_test {
namespace {

using uiftest::CCountingAction;
using uiftest::CCountingGestureAction;
using uiftest::CCountingPosAction;
using uiftest::CFakeBitmapProvider;
using uiftest::CTestModel;
using uiftest::CTestWidget;
using uiftest::rgb;
using UIF::CUIFVisualAspect;
using UIF::CUIFWidget;

// Pops until the queue is empty, so the messages come back in queue order and none of them is
// dispatched to its target.
std::vector<peg::PegMessage> drainQueueOf(peg::PegMessageQueue& queue) {
  std::vector<peg::PegMessage> out;
  peg::PegMessage m;
  while (queue.pop(m)) out.push_back(m);
  return out;
}

using uiftest::make;

// The frame is the same blue in each aspect, so the fill is what tells two looks apart. A widget
// takes its own reference when the aspect is added, so callers may pass a temporary.
MMU::CRcPtr<CUIFVisualAspect> aspectOf(std::int32_t state, UIF::CUIFColor fill, std::int32_t mode = 0) {
  MMU::CRcPtr<CUIFVisualAspect> a(new CUIFVisualAspect(state));
  a->fillColor() = fill;
  a->frameColor() = rgb(0, 0, 255);
  a->drawMode() = mode;
  return a;
}

// --- states and aspects --------------------------------------------------------

using UIFWidgetStates = uiftest::CWidgetTest;

// The state is 4 when pressed, else 2 when selected, else 0, with 1 added when disabled. Selected
// and disabled gives 2 + 1 = 3; pressed, selected and disabled gives 4 + 1 = 5, because pressed
// hides selected. Without a model the state is 0 whatever the other columns say.
TEST_F(UIFWidgetStates, StateFollowsTheModelPressedBeforeSelected) {
  struct SCase {
    bool model, pressed, selected, enabled;
    std::int32_t state;
  };
  constexpr std::array<SCase, 9> cases{{{false, true, true, false, 0},
                                        {true, false, false, true, 0},
                                        {true, false, false, false, 1},
                                        {true, false, true, true, 2},
                                        {true, false, true, false, 3},
                                        {true, true, false, true, 4},
                                        {true, true, true, true, 4},
                                        {true, true, false, false, 5},
                                        {true, true, true, false, 5}}};
  for (const SCase& c : cases) {
    auto model = make(new CTestModel);
    model->pressed = c.pressed;
    model->selected = c.selected;
    model->enabled = c.enabled;
    CTestWidget w(0, 0, 10, 10, c.model ? model.get() : nullptr);
    EXPECT_EQ(w.getState(), c.state) << c.model << c.pressed << c.selected << c.enabled;
  }
}

TEST_F(UIFWidgetStates, AWidgetWithoutModelIsNeitherVisibleNorEnabledNorDrawn) {
  CTestWidget w(0, 0, 10, 10, nullptr);
  // With a look stored for state 0, the empty drawing list below can only come from the missing
  // model, not from a missing aspect.
  w.addVisualAspect(aspectOf(0, rgb(255, 0, 0)).get());
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(w.isEnabled());
  EXPECT_FALSE(w.isSelected());
  EXPECT_FALSE(w.isPressed());
  pm->add(&w, false);
  drawAlone(w);
  EXPECT_TRUE(screen->drawn.empty());
  // The widget lives on the stack, so it leaves the presentation manager before its destructor
  // runs.
  pm->remove(&w, false);
}

// The look for state 1 is built from the one for state 0: the fill is dropped, draw mode 4 becomes
// 5, both bitmaps get draw mode 2, and the frame colour and the bitmap provider carry over.
TEST_F(UIFWidgetStates, ADisabledWidgetDerivesItsLookFromTheNormalOne) {
  auto model = make(new CTestModel);
  model->enabled = false;
  CTestWidget w(0, 0, 10, 10, model.get());
  auto normal = aspectOf(0, rgb(255, 0, 0), 4);
  auto provider = make(new CFakeBitmapProvider(2, 2));
  normal->backgroundBitmap()->setBitmap(provider.get(), UIF::CUIFAlignment());
  normal->foregroundBitmap()->setBitmap(provider.get(), UIF::CUIFAlignment());
  // Starting from 3 shows that the derived aspect overwrites a bitmap's draw mode with 2 instead
  // of only filling in a default.
  normal->backgroundBitmap()->setDrawMode(3);
  w.addVisualAspect(normal.get());

  CUIFVisualAspect* derived = w.currentVisualAspect();
  ASSERT_NE(derived, nullptr);
  EXPECT_NE(derived, normal.get());
  EXPECT_EQ(derived->getState(), 1);
  EXPECT_FALSE(derived->fillColor().isValid());
  EXPECT_EQ(derived->frameColor().getValue(), normal->frameColor().getValue());
  EXPECT_EQ(derived->drawMode(), 5);
  EXPECT_EQ(derived->getBackgroundBitmap()->getDrawMode(), 2);
  EXPECT_EQ(derived->getForegroundBitmap()->getDrawMode(), 2);
  EXPECT_EQ(derived->getBackgroundBitmap()->getProvider(), provider.get());
  // Derived once, then found.
  EXPECT_EQ(w.currentVisualAspect(), derived);
  // The derived aspect is stored under state 1, so later lookups return the same object. A change
  // made to the normal aspect afterwards is therefore not a reason to expect a new derivation.
  EXPECT_EQ(w.findVisualAspect(1), derived);
}

// The two stored looks differ in fill, so the green result proves that state 3 came from state 2
// and not from state 0. Unlike the look derived for state 1, this one keeps a valid fill.
TEST_F(UIFWidgetStates, DisabledAndSelectedDerivesFromTheSelectedLookAndKeepsItsFill) {
  auto model = make(new CTestModel);
  model->enabled = false;
  model->selected = true;
  CTestWidget w(0, 0, 10, 10, model.get());
  w.addVisualAspect(aspectOf(0, rgb(255, 0, 0)).get());
  w.addVisualAspect(aspectOf(2, rgb(0, 255, 0)).get());
  CUIFVisualAspect* a = w.currentVisualAspect();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->getState(), 3);
  EXPECT_TRUE(a->fillColor().isValid());
  EXPECT_EQ(a->fillColor().getValue(), rgb(0, 255, 0).getValue());
}

// A selected look is no substitute here: the model is not selected, so state 1 looks to state 0
// only. The result is an empty aspect instead of null, and drawing with it puts nothing on the
// screen.
TEST_F(UIFWidgetStates, DisabledWithoutANormalLookGetsAnEmptyAspect) {
  auto model = make(new CTestModel);
  model->enabled = false;
  CTestWidget w(0, 0, 10, 10, model.get());
  w.addVisualAspect(aspectOf(2, rgb(0, 255, 0)).get());
  CUIFVisualAspect* a = w.currentVisualAspect();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->getState(), 1);
  EXPECT_TRUE(a->isEmpty());
  pm->add(&w, false);
  drawAlone(w);
  EXPECT_TRUE(screen->drawn.empty());
  pm->remove(&w, false);
}

// State 4 has no aspect here, so the widget falls back to the one for 2 when selected and for 0
// otherwise. The stored aspect itself is returned, not a copy relabelled for the pressed state,
// hence the expected 2 or 0.
TEST_F(UIFWidgetStates, PressedWithoutAPressedLookUsesSelectedOrNormal) {
  for (const bool selected : {true, false}) {
    auto model = make(new CTestModel);
    model->pressed = true;
    model->selected = selected;
    CTestWidget w(0, 0, 10, 10, model.get());
    w.addVisualAspect(aspectOf(0, rgb(255, 0, 0)).get());
    w.addVisualAspect(aspectOf(2, rgb(0, 255, 0)).get());
    ASSERT_NE(w.currentVisualAspect(), nullptr);
    EXPECT_EQ(w.currentVisualAspect()->getState(), selected ? 2 : 0);
  }
}

// The reference counts show who holds what: the local pointer and the widget make 2, adding the
// same aspect again leaves it at 2, and replacing it brings it back to 1. Adding null changes
// nothing.
TEST_F(UIFWidgetStates, AnAspectReplacesTheOneOfItsState) {
  CTestWidget w(0, 0, 10, 10, nullptr);
  auto first = aspectOf(0, rgb(255, 0, 0));
  auto second = aspectOf(0, rgb(0, 255, 0));
  w.addVisualAspect(first.get());
  w.addVisualAspect(first.get());
  EXPECT_EQ(first->getRefCount(), 2);
  w.addVisualAspect(second.get());
  w.addVisualAspect(nullptr);
  EXPECT_EQ(first->getRefCount(), 1);
  EXPECT_EQ(w.findVisualAspect(0), second.get());
}

// --- change flash ----------------------------------------------------------------

using UIFWidgetFlash = uiftest::CWidgetTest;

// A flash of 1000 ms lasts 1000 / 50 = 20 ticks. The model's own pressed field stays false
// throughout, so the pressed state comes from the flash alone: still there after 19 ticks, gone
// after the 20th.
TEST_F(UIFWidgetFlash, AModelChangeShowsThePressedLookForTheFlashTime) {
  auto model = make(new CTestModel);
  auto* w = new CTestWidget(0, 0, 10, 10, model.get());
  w->setChangeFlashTime(1000);
  pm->add(w, false);
  model->notifyChanged();
  EXPECT_TRUE(w->isPressed());
  EXPECT_EQ(w->getState(), 4);
  tick(19);
  EXPECT_TRUE(w->isPressed());
  tick(1);
  EXPECT_FALSE(w->isPressed());
  // The end of a flash leaves the configured time in place, so the next change can flash again.
  EXPECT_EQ(w->getChangeFlashTime(), 1000);
}

// Whole ticks in 30 ms come to 30 / 50 = 0, yet the flash is visible at once and waits for one
// tick to end it.
TEST_F(UIFWidgetFlash, AFlashShorterThanATickShowsForOneTick) {
  auto model = make(new CTestModel);
  auto* w = new CTestWidget(0, 0, 10, 10, model.get());
  w->setChangeFlashTime(30);
  pm->add(w, false);
  model->notifyChanged();
  EXPECT_TRUE(w->isPressed());
  tick(1);
  EXPECT_FALSE(w->isPressed());
}

// The second change comes after 10 of the 20 ticks and starts a full count again, so the flash
// ends at tick 30 from the first change and not at tick 20.
TEST_F(UIFWidgetFlash, ASecondChangeRestartsTheFlash) {
  auto model = make(new CTestModel);
  auto* w = new CTestWidget(0, 0, 10, 10, model.get());
  w->setChangeFlashTime(1000);
  pm->add(w, false);
  model->notifyChanged();
  tick(10);
  model->notifyChanged();
  tick(19);
  EXPECT_TRUE(w->isPressed());
  tick(1);
  EXPECT_FALSE(w->isPressed());
}

// Once hiding has killed the timer, no tick is left to end the flash. The next show has to end it,
// or the widget would come back looking pressed and stay so.
TEST_F(UIFWidgetFlash, HidingKillsTheTimerAndTheNextShowEndsTheFlash) {
  auto model = make(new CTestModel);
  auto* w = new CTestWidget(0, 0, 10, 10, model.get());
  w->setChangeFlashTime(1000);
  pm->add(w, false);
  model->notifyChanged();
  ASSERT_TRUE(queue->hasTimer(w, CUIFWidget::kFlashTimer));
  pm->remove(w, false);
  EXPECT_FALSE(queue->hasTimer(w, CUIFWidget::kFlashTimer));
  pm->add(w, false);
  EXPECT_FALSE(w->isPressed());
  EXPECT_EQ(w->getChangeFlashTime(), 1000);
}

TEST_F(UIFWidgetFlash, TheFlashEndDirtiesTheWidgetAndAChangeOfFlashTimeKillsTheTimer) {
  auto model = make(new CTestModel);
  auto* w = new CTestWidget(30, 40, 10, 10, model.get());
  w->setChangeFlashTime(1000);
  pm->add(w, false);
  model->notifyChanged();
  // Clears the area dirtied by the show and by the start of the flash, so the single rectangle
  // expected below belongs to the flash's end.
  CUIFWidget::flushRedraw();
  screen->shown.clear();
  tick(20);
  CUIFWidget::flushRedraw();
  ASSERT_EQ(screen->shown.size(), 1u);
  EXPECT_EQ(screen->shown[0], w->clip());

  // Starts a second flash so that a timer is running when the flash time changes.
  model->notifyChanged();
  w->setChangeFlashTime(500);
  EXPECT_FALSE(queue->hasTimer(w, CUIFWidget::kFlashTimer));
}

// --- visibility by model --------------------------------------------------------

using UIFWidgetVisibility = uiftest::CWidgetTest;

TEST_F(UIFWidgetVisibility, AModelThatHidesAShownWidgetCollapsesItOnceAndBackAgain) {
  auto model = make(new CTestModel);
  auto* w = new CTestWidget(30, 40, 20, 10, model.get());
  auto hide = make(new CCountingAction);
  auto show = make(new CCountingAction);
  w->addHideAction(hide.get());
  w->addShowAction(show.get());
  pm->add(w, false);
  EXPECT_EQ(show->runs, 1);
  // Kept because the collapse empties the real rectangle: the area to repaint is the one the
  // widget used to cover, and the same rectangle has to return when the model shows it again.
  const peg::PegRect before = w->real();
  CUIFWidget::flushRedraw();
  screen->shown.clear();

  model->visible = false;
  model->notifyChanged();
  // Repeats the notification with no change of visibility, which must not run the hide actions or
  // collapse the widget a second time.
  model->notifyChanged();
  EXPECT_TRUE(w->isHiddenByModel());
  EXPECT_TRUE(w->real().isEmpty());
  EXPECT_EQ(w->real().left, before.left);
  EXPECT_EQ(w->real().top, before.top);
  EXPECT_EQ(hide->runs, 1);
  CUIFWidget::flushRedraw();
  ASSERT_EQ(screen->shown.size(), 1u);
  EXPECT_EQ(screen->shown[0], before);
  // The point (35, 45) lies within the old area, x 30 to 49 and y 40 to 49. A collapsed widget
  // takes no pointer hits, so the lookup falls through to the presentation manager.
  EXPECT_EQ(pm->thingAt(peg::PegPoint{35, 45}), pm.get());

  model->visible = true;
  model->notifyChanged();
  EXPECT_FALSE(w->isHiddenByModel());
  EXPECT_EQ(w->real(), before);
  EXPECT_EQ(show->runs, 2);
  EXPECT_EQ(hide->runs, 1);
  EXPECT_EQ(pm->thingAt(peg::PegPoint{35, 45}), w);
}

// Adding the widget sends it the kit's show, but the model decides: the rectangles are empty from
// the start and the show actions are held back.
TEST_F(UIFWidgetVisibility, AWidgetShownWhileItsModelHidesItStartsCollapsed) {
  auto model = make(new CTestModel);
  model->visible = false;
  auto* w = new CTestWidget(30, 40, 20, 10, model.get());
  auto hide = make(new CCountingAction);
  auto show = make(new CCountingAction);
  w->addHideAction(hide.get());
  w->addShowAction(show.get());
  pm->add(w, false);
  EXPECT_TRUE(w->isHiddenByModel());
  EXPECT_TRUE(w->real().isEmpty());
  EXPECT_TRUE(w->clip().isEmpty());
  EXPECT_EQ(show->runs, 0);
  // The kit's hide only clears the mark: the hide actions ran (or never had
  // to) when the model hid it.
  pm->remove(w, false);
  EXPECT_FALSE(w->isHiddenByModel());
  EXPECT_EQ(hide->runs, 0);
  // After the removal the presentation manager no longer has the widget, so the test deletes it.
  delete w;
}

// A hide action that changes the widget's model (a view let go): the
// widget is still on the screen then, yet its show actions do not run again.
TEST_F(UIFWidgetVisibility, AModelChangeThatAHideActionCausesDoesNotShowTheWidgetAgain) {
  auto model = make(new CTestModel);
  auto* w = new CTestWidget(30, 40, 20, 10, model.get());
  auto hide = make(new CCountingAction);
  auto show = make(new CCountingAction);
  // Re-enters the widget while its hide is still being handled. The model says visible all along,
  // so its answer alone would be grounds for showing the widget again.
  hide->then = [&](peg::PegThing*) { model->notifyChanged(); };
  w->addHideAction(hide.get());
  w->addShowAction(show.get());
  pm->add(w, false);
  pm->remove(w, false);
  EXPECT_EQ(show->runs, 1);
  EXPECT_EQ(hide->runs, 1);
  pm->add(w, false);
  EXPECT_EQ(show->runs, 2) << "shown again by the kit";
}

TEST_F(UIFWidgetVisibility, AHiddenWidgetWhoseRectangleCameBackIsAnAssertion) {
  auto model = make(new CTestModel);
  model->visible = false;
  auto* w = new CTestWidget(30, 40, 20, 10, model.get());
  pm->add(w, false);
  // Recomputes the rectangle from the stored position and so undoes the collapse while the mark
  // for hidden by the model still stands. The next notification meets that contradiction.
  w->updateRect();
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { model->notifyChanged(); }), "uif/cuifwidget");
}

// --- the dirty area --------------------------------------------------------------

using UIFWidgetRedraw = uiftest::CWidgetTest;

// Edges are inclusive: a covers (10, 10) to (39, 29) and b covers (30, 20) to (59, 39), so the box
// around both is (10, 10) to (59, 39). Invalidating only collects; the screen sees nothing before
// the flush.
TEST_F(UIFWidgetRedraw, OverlappingInvalidationsAreDrawnOnceAsTheirBoundingBox) {
  auto model = make(new CTestModel);
  auto* a = new CTestWidget(10, 10, 30, 20, model.get());
  auto* b = new CTestWidget(30, 20, 30, 20, model.get());
  pm->add(a, false);
  pm->add(b, false);
  CUIFWidget::flushRedraw();
  screen->shown.clear();
  a->invalidate(false);
  b->invalidate(false);
  EXPECT_TRUE(screen->shown.empty());
  CUIFWidget::flushRedraw();
  ASSERT_EQ(screen->shown.size(), 1u);
  EXPECT_EQ(screen->shown[0], peg::PegRect(10, 10, 59, 39));
  // The first flush emptied the dirty area, so a second one shows nothing and the count stays at
  // 1.
  CUIFWidget::flushRedraw();
  EXPECT_EQ(screen->shown.size(), 1u);
}

TEST_F(UIFWidgetRedraw, AnImmediateInvalidationDrawsAtOnceUnlessAnAreaIsPending) {
  auto model = make(new CTestModel);
  auto* w = new CTestWidget(10, 10, 30, 20, model.get());
  pm->add(w, false);
  CUIFWidget::flushRedraw();
  screen->shown.clear();
  w->invalidate(true);
  ASSERT_EQ(screen->shown.size(), 1u);
  EXPECT_EQ(screen->shown[0], w->clip());

  screen->shown.clear();
  // With this area pending, the immediate request joins it instead of drawing. The widget's (10,
  // 10) to (39, 29) and this rectangle together give the box (10, 10) to (109, 109).
  CUIFWidget::addDirtyRect(peg::PegRect(100, 100, 109, 109));
  // Merging this rectangle would have pulled the box's top left corner out to (5, 5), which the
  // final comparison would catch.
  CUIFWidget::addDirtyRect(peg::PegRect(5, 5, 4, 4));  // empty: ignored
  w->invalidate(true);
  EXPECT_TRUE(screen->shown.empty());
  CUIFWidget::flushRedraw();
  ASSERT_EQ(screen->shown.size(), 1u);
  EXPECT_EQ(screen->shown[0], peg::PegRect(10, 10, 109, 109));
}

// The widget is never added to the presentation manager. Neither the collected nor the immediate
// kind of invalidation may then leave an area for the flush.
TEST_F(UIFWidgetRedraw, AWidgetThatIsNotShownOrNotVisibleInvalidatesNothing) {
  auto model = make(new CTestModel);
  CTestWidget offScreen(10, 10, 30, 20, model.get());
  offScreen.invalidate(false);
  offScreen.invalidate(true);
  CUIFWidget::flushRedraw();
  EXPECT_TRUE(screen->shown.empty());
}

// --- messages --------------------------------------------------------------------

using UIFWidgetMessages = uiftest::CWidgetTest;

TEST_F(UIFWidgetMessages, AfterPostDestroyNothingMoreReachesTheWidget) {
  auto model = make(new CTestModel);
  std::vector<std::uint16_t> seen;
  bool deleted = false;
  {
    // The deleted flag lives outside the widget and is set by its destructor, so it can still be
    // read once the widget is gone. The inner block keeps the raw pointer from being used after
    // that.
    auto* w = new CTestWidget(10, 10, 30, 20, model.get(), &deleted);
    pm->add(w, false);
    w->postDestroy();
    // Queued behind the widget's own destroy message, so it is still waiting when that message is
    // handled.
    queue->push(peg::PegMessage(peg::eMsgKeyDown, w));
    (void)pm->dispatch([&] {
      // Takes exactly one message, the first in the queue, so that a single dispatch can be
      // checked apart from what follows it.
      peg::PegMessage m;
      EXPECT_TRUE(queue->pop(m));
      return m;
    }());
    // Copied now, while the widget still exists; the kit's destroy message, dispatched further
    // down, is what deletes it.
    seen = w->types();
  }
  // Its handling took the widget off the screen (hence the hide).
  EXPECT_EQ(seen, (std::vector<std::uint16_t>{peg::eMsgShow, CUIFWidget::kDestroyMessage, peg::eMsgHide}));
  // The key message was dropped with the widget's waiting messages; only the
  // kit's own destroy message is left.
  std::vector<peg::PegMessage> left;
  peg::PegMessage m;
  while (queue->pop(m)) left.push_back(m);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].type, peg::eMsgDestroy);
  (void)pm->dispatch(left[0]);
  EXPECT_TRUE(deleted);
}

// Two begin messages capture the pointer twice, but one end message has to release it fully. If
// each end undid only one capture, the pointer would stay with the widget after the zoom.
TEST_F(UIFWidgetMessages, AGestureBeginCapturesAndItsEndReleasesEvenAfterTwoCaptures) {
  auto model = make(new CTestModel);
  auto* w = new CTestWidget(10, 10, 30, 20, model.get());
  auto gestures = make(new CCountingGestureAction);
  w->addGestureAction(gestures.get());
  pm->add(w, false);
  for (const std::uint16_t type : {peg::eMsgPanBegin, peg::eMsgZoomBegin}) {
    peg::PegMessage m(type, w);
    m.point = peg::PegPoint{12, 14};
    m.userMove[0] = 3;
    m.userMove[1] = -4;
    EXPECT_EQ(pm->dispatch(m), 0);
  }
  EXPECT_NE(w->status() & peg::eStatusHasCapture, 0);
  EXPECT_EQ(pm->pointerCapture(), w);
  peg::PegMessage end(peg::eMsgZoomEnd, w);
  end.setFloatData(1.5f);
  (void)pm->dispatch(end);
  EXPECT_EQ(w->status() & peg::eStatusHasCapture, 0);
  EXPECT_EQ(pm->pointerCapture(), nullptr);
  ASSERT_EQ(gestures->seen.size(), 3u);
  // The gesture kinds come in dispatch order: pan begin gives 7, zoom begin 1 and zoom end 3. The
  // end message also carries its float through to the gesture's data.
  EXPECT_EQ(gestures->seen[0].kind, 7);
  EXPECT_EQ(gestures->seen[1].kind, 1);
  EXPECT_EQ(gestures->seen[2].kind, 3);
  EXPECT_EQ(gestures->seen[0].dx, 3);
  EXPECT_EQ(gestures->seen[0].dy, -4);
  EXPECT_EQ(gestures->seen[0].x, 12);
  EXPECT_EQ(gestures->seen[0].y, 14);
  EXPECT_FLOAT_EQ(gestures->seen[2].data, 1.5f);
}

// Only the two style names that expect 0 suppress the toggle; no style at all and an unrelated
// name both let the press through. wantsDecoration follows the same rule, so the two answers are
// checked together.
TEST_F(UIFWidgetMessages, APressPausesTheAnimationsUnlessTheWidgetIsABackground) {
  struct SCase {
    const char* style;
    int toggles;
  };
  constexpr std::array<SCase, 4> cases{
      {{nullptr, 1}, {"_background", 0}, {"_noPlayPauseDecoration", 0}, {"_box", 1}}};
  for (const SCase& c : cases) {
    auto model = make(new CTestModel);
    auto provider = make(new CFakeBitmapProvider(4, 4, true));
    auto* w = new CTestWidget(10, 10, 30, 20, model.get());
    w->setStyleName(c.style);
    pm->add(w, false);
    // Ties the widget to the animated provider; the press reaches an animation through this
    // registration, not through an aspect.
    UIF::IUIFBitmapCB::registerForProvider(w, provider.get());
    peg::PegMessage press(peg::eMsgLButtonDown, w);
    press.setValue(1);
    (void)pm->dispatch(press);
    EXPECT_EQ(provider->toggles, c.toggles) << (c.style ? c.style : "(none)");
    EXPECT_EQ(w->wantsDecoration(provider.get()), c.toggles == 1);
    pm->destroy(w);
    // Handles the messages the destruction left in the queue before the next case begins, since
    // the loop reuses the same queue and presentation manager.
    dispatchAll();
  }
}

// Two rules are separated by three moves. An unpressed move runs the action and seeks nothing; a
// pressed one without the capture seeks by its dx of 5 but runs no action; a pressed one with the
// capture runs the action, and its dx of 0 seeks nothing.
TEST_F(UIFWidgetMessages, PointerMovesRunTheMoveActionsAndAPressedMoveScrubsTheAnimations) {
  auto model = make(new CTestModel);
  auto provider = make(new CFakeBitmapProvider(4, 4, true));
  auto* w = new CTestWidget(10, 10, 30, 20, model.get());
  auto moves = make(new CCountingPosAction);
  w->addMovePosAction(moves.get());
  pm->add(w, false);
  UIF::IUIFBitmapCB::registerForProvider(w, provider.get());
  auto move = [&](bool pressed, std::int16_t dx) {
    peg::PegMessage m(peg::eMsgPointerMove, w);
    m.setValue(pressed ? 1 : 0);
    m.point = peg::PegPoint{15, 16};
    m.userMove[0] = dx;
    m.userMove[1] = 2;
    (void)pm->dispatch(m);
  };
  move(false, 4);
  move(true, 5);  // pressed without the capture: no move action
  w->capturePointer();
  move(true, 0);
  ASSERT_EQ(moves->seen.size(), 2u);
  EXPECT_FALSE(moves->seen[0].pressed);
  EXPECT_EQ(moves->seen[0].dx, 4);
  EXPECT_EQ(moves->seen[0].dy, 2);
  EXPECT_EQ(moves->seen[0].x, 15);
  EXPECT_TRUE(moves->seen[1].pressed);
  EXPECT_EQ(moves->lastWidget, w);
  // The fake provider records -1000 for a seek that is not relative, so 5 also proves that the
  // distance was passed as a relative one.
  EXPECT_EQ(provider->seeks, std::vector<float>{5.0f});
}

TEST_F(UIFWidgetMessages, ClickPressesAtOnceAndQueuesTheReleaseOnlyWhenEnabled) {
  for (const bool enabled : {false, true}) {
    auto model = make(new CTestModel);
    model->enabled = enabled;
    auto* w = new CTestWidget(10, 20, 30, 20, model.get());
    pm->add(w, false);
    // Drops the show message the widget received on being added; together with the drained queue
    // this leaves only what click itself causes.
    w->got.clear();
    (void)drainQueueOf(*queue);
    w->click();
    const std::vector<peg::PegMessage> queued = drainQueueOf(*queue);
    if (!enabled) {
      EXPECT_TRUE(w->got.empty());
      EXPECT_TRUE(queued.empty());
    } else {
      // The press is handled inside click, so it is already in got, while the release waits in the
      // queue for the next dispatch. The press is placed at the widget's top left corner.
      ASSERT_EQ(w->got.size(), 1u);
      EXPECT_EQ(w->got[0].type, peg::eMsgLButtonDown);
      EXPECT_EQ(w->got[0].data, 0);
      EXPECT_EQ(w->got[0].point, (peg::PegPoint{10, 20}));
      ASSERT_EQ(queued.size(), 1u);
      EXPECT_EQ(queued[0].type, peg::eMsgLButtonUp);
      EXPECT_EQ(queued[0].target, w);
    }
    pm->destroy(w);
    dispatchAll();
  }
}

// The model is enabled and visible, so not being on the screen is by itself enough to stop the
// click.
TEST_F(UIFWidgetMessages, ClickOnAWidgetThatIsNotShownDoesNothing) {
  auto model = make(new CTestModel);
  CTestWidget w(10, 20, 30, 20, model.get());
  w.click();
  EXPECT_TRUE(w.got.empty());
  EXPECT_TRUE(queue->isEmpty());
}

// --- actions ---------------------------------------------------------------------

using UIFWidgetActions = uiftest::CWidgetTest;

// Duplicates are recognised by the action object. Each wrapping call creates a new wrapper, so the
// same action wrapped twice is stored twice, and its count is the local pointer plus two wrappers,
// 3.
TEST_F(UIFWidgetActions, AddingAnActionTwiceStoresItOnceAndWrappingTwiceMakesTwoWrappers) {
  CTestWidget w(0, 0, 10, 10, nullptr);
  auto action = make(new CCountingAction);
  w.addAction(action.get());
  w.addAction(action.get());
  w.addAction(nullptr);
  EXPECT_EQ(action->getRefCount(), 2);
  w.runActions();
  EXPECT_EQ(action->runs, 1);
  EXPECT_EQ(action->lastSource, &w);

  auto wrapped = make(new CCountingAction);
  w.addActionAsPosAction(wrapped.get());
  w.addActionAsPosAction(wrapped.get());
  EXPECT_EQ(wrapped->getRefCount(), 3);  // one per wrapper
  w.removeAction(action.get());
  EXPECT_EQ(action->getRefCount(), 1);
}

TEST_F(UIFWidgetActions, AnActionMayTakeItselfAndOthersOutOfTheListItRunsFrom) {
  CTestWidget w(0, 0, 10, 10, nullptr);
  auto* first = new CCountingAction;  // the list holds its only reference
  auto second = make(new CCountingAction);
  // Counted outside the action, because first is gone after the run and its own counter can no
  // longer be read.
  int firstRuns = 0;
  first->then = [&](peg::PegThing*) {
    ++firstRuns;
    w.removeAction(second.get());
    // Drops the list's reference to the action whose function is still executing. The run has to
    // hold a reference of its own until execute returns, or this lambda would be destroyed under
    // its own feet.
    w.removeAction(first);
  };
  w.addAction(first);
  w.addAction(second.get());
  w.runActions();
  EXPECT_EQ(firstRuns, 1);
  EXPECT_EQ(second->runs, 1);  // the run walks what the list held when it began
  // By now the list is empty, so neither count moves.
  w.runActions();
  EXPECT_EQ(firstRuns, 1);
  EXPECT_EQ(second->runs, 1);
  EXPECT_EQ(second->getRefCount(), 1);
}

TEST_F(UIFWidgetActions, GlobalActionsRunWithTheirSourceAndAreStoredOnce) {
  auto action = make(new CCountingAction);
  CTestWidget w(0, 0, 10, 10, nullptr);
  CUIFWidget::addGlobalAction(action.get());
  CUIFWidget::addGlobalAction(action.get());
  CUIFWidget::runGlobalActions(&w);
  EXPECT_EQ(action->runs, 1);
  EXPECT_EQ(action->lastSource, &w);
  // The global list outlives the test's widget, so without this removal the action would stay
  // registered and run in later tests.
  CUIFWidget::removeGlobalAction(action.get());
  CUIFWidget::runGlobalActions(&w);
  EXPECT_EQ(action->runs, 1);
  EXPECT_EQ(action->getRefCount(), 1);
}

// Times turn into ticks of 50 ms: 120 / 50 gives 2 whole ticks before the first run and 200 / 50
// gives 4 between runs. The runs fall on ticks 2, 6 and 10, which makes 3 by the time 1 + 1 + 8
// ticks have passed.
TEST_F(UIFWidgetActions, ATimedActionRunsEveryPeriodFromItsOwnTimer) {
  CTestWidget w(0, 0, 10, 10, nullptr);
  auto action = make(new CCountingAction);
  CUIFWidget::CActionTimed* timed = w.startTimedAction(120, 200, action.get());
  EXPECT_EQ(timed->getInitialCount(), 2);
  EXPECT_EQ(timed->getPeriodCount(), 4);
  timed->execute(&w);
  tick(1);
  EXPECT_EQ(action->runs, 0);
  tick(1);
  EXPECT_EQ(action->runs, 1);
  // The run is started by the timer, so the action gets no source, although the timed action was
  // itself executed with the widget.
  EXPECT_EQ(action->lastSource, nullptr);
  tick(8);
  EXPECT_EQ(action->runs, 3);
  auto stop = make(w.createStopTimedAction());
  stop->execute(&w);
  tick(8);
  EXPECT_EQ(action->runs, 3);
}

// A delay of 10 ms is under one tick and is raised to 1. A period of 0 means no repetition, so
// five ticks give one run. Building a timed action on a null action is an assertion.
TEST_F(UIFWidgetActions, ATimedActionCountsAtLeastOneTickAndNeedsAnAction) {
  CTestWidget w(0, 0, 10, 10, nullptr);
  auto action = make(new CCountingAction);
  CUIFWidget::CActionTimed* once = w.startTimedAction(10, 0, action.get());
  EXPECT_EQ(once->getInitialCount(), 1);
  once->execute(nullptr);
  tick(5);
  EXPECT_EQ(action->runs, 1);
  EXPECT_EQ(vyxtest::assertionSourceOf([] { CUIFWidget::CActionTimed t(0, 0, nullptr); }),
            "uif/cuifwidget/cactiontimed");
}

// The first timed action was already running when the second was started. Replacing it has to stop
// its timer as well as release it: a never runs, while b runs on ticks 1, 2 and 3.
TEST_F(UIFWidgetActions, AStartedTimedActionReplacesTheCurrentOne) {
  CTestWidget w(0, 0, 10, 10, nullptr);
  auto a = make(new CCountingAction);
  auto b = make(new CCountingAction);
  w.startTimedAction(50, 50, a.get())->execute(nullptr);
  w.startTimedAction(50, 50, b.get())->execute(nullptr);
  EXPECT_EQ(a->getRefCount(), 1);  // the first timed action is gone
  tick(3);
  EXPECT_EQ(a->runs, 0);
  EXPECT_EQ(b->runs, 3);
}

// Level 0 refreshes the providers of the widget's own aspects, and level 1 those of its children
// too. Level 7 does nothing, so the count stays at 2.
TEST_F(UIFWidgetActions, FreeResourcesRefreshesTheBitmapsOfTheWidgetAndOnLevelOneOfItsChildren) {
  auto provider = make(new CFakeBitmapProvider(2, 2));
  auto childProvider = make(new CFakeBitmapProvider(2, 2));
  CTestWidget parent(0, 0, 50, 50, nullptr);
  auto* child = new CTestWidget(0, 0, 10, 10, nullptr);
  parent.add(child, false);
  auto aspect = aspectOf(0, rgb(1, 2, 3));
  aspect->backgroundBitmap()->setBitmap(provider.get(), UIF::CUIFAlignment());
  parent.addVisualAspect(aspect.get());
  auto childAspect = aspectOf(0, rgb(1, 2, 3));
  childAspect->foregroundBitmap()->setBitmap(childProvider.get(), UIF::CUIFAlignment());
  child->addVisualAspect(childAspect.get());

  make(parent.createFreeResourcesAction(0))->execute(nullptr);
  EXPECT_EQ(provider->refreshes, 1);
  EXPECT_EQ(childProvider->refreshes, 0);
  parent.freeResources(1);
  EXPECT_EQ(provider->refreshes, 2);
  EXPECT_EQ(childProvider->refreshes, 1);
  parent.freeResources(7);
  EXPECT_EQ(provider->refreshes, 2);
}

// Executing the action only queues the message, addressed to the source it was given; nothing is
// dispatched here.
TEST_F(UIFWidgetActions, TheSendMessageActionQueuesItsTypeToTheSource) {
  CTestWidget w(0, 0, 10, 10, nullptr);
  auto send = make(new CUIFWidget::CActionSendPEGMessage(0x4321));
  send->execute(&w);
  peg::PegMessage m;
  ASSERT_TRUE(queue->pop(m));
  EXPECT_EQ(m.type, 0x4321);
  EXPECT_EQ(m.target, &w);
}

// --- place in the tree -----------------------------------------------------------

using UIFWidgetTree = uiftest::CWidgetTest;

// A child's position counts from the parent's client area: (100, 50) plus (10, 5) gives (110, 55).
// A width of 80 puts the right edge at 189, and the clip stops at the parent's right edge, 159.
TEST_F(UIFWidgetTree, RectanglesLieInTheParentsClientArea) {
  CTestWidget parent(100, 50, 60, 40, nullptr);
  auto* child = new CTestWidget(10, 5, 80, 10, nullptr);
  parent.add(child, false);
  child->updateRect();
  EXPECT_EQ(child->real(), peg::PegRect(110, 55, 189, 64));
  EXPECT_EQ(child->client(), child->real());
  EXPECT_EQ(child->clip(), peg::PegRect(110, 55, 159, 64));
  EXPECT_EQ(child->type(), CUIFWidget::kWidgetType);
  // Changes the stored position only; the screen rectangle is stale until updateRect recomputes
  // it.
  child->setPosition(peg::PegPoint{0, 0});
  EXPECT_EQ(child->real().left, 110);  // until the next updateRect
}

TEST_F(UIFWidgetTree, TheInheritedFillComesFromTheNearestWidgetAboveAndStopsAtAnyOtherThing) {
  auto model = make(new CTestModel);
  CTestWidget top(0, 0, 100, 100, model.get());
  top.addVisualAspect(aspectOf(0, rgb(0, 200, 0)).get());
  auto* middle = new CTestWidget(0, 0, 90, 90, model.get());
  // An invalid fill in the middle widget does not end the search, which goes on up to the green of
  // the top one.
  middle->addVisualAspect(aspectOf(0, UIF::CUIFColor(false)).get());
  top.add(middle, false);
  auto* child = new CTestWidget(0, 0, 10, 10, model.get());
  middle->add(child, false);
  EXPECT_EQ(child->getInheritedFillColor().getValue(), rgb(0, 200, 0).getValue());

  CTestWidget other(0, 0, 100, 100, model.get());
  other.addVisualAspect(aspectOf(0, rgb(0, 200, 0)).get());
  // A plain thing of the kit between two widgets ends the search, so the child gets an unset
  // colour even though the widget further up has a fill.
  auto* plain = new peg::PegThing(peg::PegRect(0, 0, 50, 50));
  other.add(plain, false);
  auto* below = new CTestWidget(0, 0, 10, 10, model.get());
  plain->add(below, false);
  EXPECT_FALSE(below->getInheritedFillColor().isSet());
  EXPECT_FALSE(below->getInheritedFillColor().isValid());
}

// Back covers 0 to 49 and front 40 to 89 both ways, so they share a corner, and only the one
// behind counts as overlapped. Centring gives (200 - 50) / 2 = 75 and (100 - 50) / 2 = 25. The
// model's help page serves until the widget has its own.
TEST_F(UIFWidgetTree, OverlapAndCentringAndTheHelpPage) {
  auto model = make(new CTestModel);
  model->helpPage = "w100.htm";
  CTestWidget parent(0, 0, 200, 100, model.get());
  auto* back = new CTestWidget(0, 0, 50, 50, model.get());
  auto* front = new CTestWidget(40, 40, 50, 50, model.get());
  parent.add(back, false);
  parent.add(front, false);  // in front of back
  EXPECT_FALSE(front->isOverlapped());
  EXPECT_TRUE(back->isOverlapped());
  front->centerIn(&parent);
  EXPECT_EQ(front->real(), peg::PegRect(75, 25, 124, 74));
  EXPECT_EQ(front->getPosition(), (peg::PegPoint{75, 25}));
  EXPECT_STREQ(front->getHelpPage(), "w100.htm");
  front->setHelpPage("own.htm");
  EXPECT_STREQ(front->getHelpPage(), "own.htm");
  // Its parent was never added to the presentation manager, so having a parent is not enough to
  // count as being in the presentation.
  EXPECT_FALSE(front->isInPresentation());
  pm->add(new CTestWidget(0, 0, 5, 5, nullptr), false);
  EXPECT_TRUE(static_cast<CUIFWidget*>(pm->first())->isInPresentation());
}

// Sets the mask through the widget and reads it back through both the kit's signals and getFlags,
// which shows that there is one mask and not two.
TEST_F(UIFWidgetTree, FlagsAreTheKitsSignalMask) {
  CTestWidget w(0, 0, 10, 10, nullptr);
  w.setFlags(CUIFWidget::kClickSignal);
  EXPECT_EQ(w.signals(), 0x0100);
  EXPECT_EQ(w.getFlags(), 0x0100);
}

}  // namespace
}  // namespace widget_test
