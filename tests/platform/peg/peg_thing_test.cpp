/*
 * Drives the kit's tree of things, its message queue and its timers through a real presentation
 * manager, with Probe things that record what reaches them. Things are linked under pm, messages
 * are pushed or dispatched, and the checks read back the child order, the rectangles, each Probe's
 * recorded messages or what is left in the queue. Adding a thing already sends it messages, so
 * tests that check exact records clear them first or count the show message in. Time comes from a
 * virtual clock that the timer test advances by hand.
 */
#include "platform/peg/peg_thing.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "peg_fixture.h"
#include "platform/oxf/virtual_clock.h"
#include "platform/peg/peg_presentation_manager.h"

namespace peg_thing_test {
namespace {

using peg::PegMessage;
using peg::PegPoint;
using peg::PegRect;
using pegtest::Probe;

// The four fixtures add nothing to KitTest; they only sort the tests into named groups that share
// its pm, queue, screen and drainQueue.
class ThingTree : public pegtest::KitTest {};
class MessageRouting : public pegtest::KitTest {};
class ThingTimers : public pegtest::KitTest {};
class KitLoop : public pegtest::KitTest {};

// Follows first() and then next(), so the result runs from the front-most child to the rearmost
// and is empty for a thing without children.
std::vector<peg::PegThing*> children(const peg::PegThing& t) {
  std::vector<peg::PegThing*> out;
  for (peg::PegThing* c = t.first(); c; c = c->next()) out.push_back(c);
  return out;
}

TEST_F(ThingTree, AddPutsAThingInFrontButBehindTheChildrenThatStayOnTop) {
  auto* a = new Probe(PegRect(0, 0, 9, 9), 1);
  auto* dialog = new Probe(PegRect(0, 0, 9, 9), 2);
  dialog->addStatus(peg::eStatusOnTop);
  auto* b = new Probe(PegRect(0, 0, 9, 9), 3);
  auto* dialog2 = new Probe(PegRect(0, 0, 9, 9), 4);
  dialog2->addStatus(peg::eStatusOnTop);
  auto* c = new Probe(PegRect(0, 0, 9, 9), 5);
  pm->add(a, false);
  pm->add(dialog, false);
  pm->add(b, false);
  EXPECT_EQ(children(*pm), (std::vector<peg::PegThing*>{dialog, b, a}));
  // dialog2 is itself on top, so it goes before dialog, while the plain c has to stop behind both
  // and lands just in front of b.
  pm->add(dialog2, false);
  pm->add(c, false);
  EXPECT_EQ(children(*pm), (std::vector<peg::PegThing*>{dialog2, dialog, c, b, a}));
  // b is already a child here. Adding it again moves it and leaves no second entry in the list.
  pm->addToEnd(b, false);
  EXPECT_EQ(children(*pm), (std::vector<peg::PegThing*>{dialog2, dialog, c, a, b}));
}

TEST_F(ThingTree, ShowAndHideReachTheWholeSubtree) {
  auto* parent = new Probe(PegRect(10, 10, 99, 99), 1);
  auto* child = new Probe(PegRect(20, 20, 29, 29), 2);
  parent->add(child, false);
  EXPECT_FALSE(child->isShown()) << "not in the shown tree yet";
  pm->add(parent, false);
  EXPECT_TRUE(parent->isShown());
  EXPECT_TRUE(child->isShown());
  // One show message only: joining a parent that was not shown itself sent the child nothing.
  EXPECT_EQ(child->types(), (std::vector<std::uint16_t>{peg::eMsgShow}));
  pm->remove(parent, false);
  EXPECT_FALSE(parent->isShown());
  EXPECT_FALSE(child->isShown());
  EXPECT_EQ(child->types(), (std::vector<std::uint16_t>{peg::eMsgShow, peg::eMsgHide}));
  // remove() unlinks the parent without deleting it, so from there on the test owns it.
  delete parent;
}

TEST_F(ThingTree, ClipIsTheRealRectangleWithinTheParentsClientAndClip) {
  auto* parent = new Probe(PegRect(10, 10, 49, 49));
  parent->setClient(PegRect(12, 12, 47, 47));
  auto* child = new Probe(PegRect(0, 40, 30, 60));
  parent->add(child, false);
  pm->add(parent, false);
  // Left is the larger of 0 and 12, top the larger of 40 and 12, right the smaller of 30 and 47,
  // and bottom the smaller of 60 and 47.
  EXPECT_EQ(child->clip(), PegRect(12, 40, 30, 47));
}

TEST_F(ThingTree, ResizingAShownThingInvalidatesWhereItWasAndWhereItGoes) {
  auto* parent = new Probe(PegRect(0, 0, 199, 199));
  parent->setClient(PegRect(10, 10, 189, 189));
  auto* t = new Probe(PegRect(20, 20, 29, 29));
  parent->add(t, false);
  pm->add(parent, false);
  // Leaves the screen with an empty invalid rectangle, so that the check below sees only what
  // resize() adds and nothing from the setup.
  screen->invalidate(PegRect(0, 0, 0, 0));
  screen->beginDraw(nullptr);
  screen->endDraw(nullptr);  // nothing invalid any more
  t->resize(PegRect(100, 40, 119, 49));
  // One rectangle that encloses both places: the old 20,20 to 29,29 and the new 100,40 to 119,49.
  EXPECT_EQ(screen->invalidRect(), PegRect(20, 20, 119, 49));
  EXPECT_EQ(t->client(), PegRect(100, 40, 119, 49));
  // Edges are inclusive, so t is 20 by 10 pixels. In a client area from 10 to 189 the left edge is
  // (10 + 189 - 19) / 2 = 90 and the top edge is (10 + 189 - 9) / 2 = 95.
  parent->center(t);
  EXPECT_EQ(t->real(), PegRect(90, 95, 109, 104)) << "the middle of the parent's client area";
  EXPECT_EQ(t->clip(), t->real());
}

TEST_F(ThingTree, DestroyIsDeferredAndDropsTheThingsWaitingMessagesAndTimers) {
  bool deleted = false;
  auto* t = new Probe(PegRect(0, 0, 9, 9), 1, &deleted);
  auto* child = new Probe(PegRect(0, 0, 4, 4), 2);
  t->add(child, false);
  auto* other = new Probe(PegRect(0, 0, 9, 9), 3);
  pm->add(t, false);
  pm->add(other, false);
  queue->push(PegMessage(peg::eMsgFirstUser, t));
  queue->push(PegMessage(peg::eMsgFirstUser, child));
  queue->push(PegMessage(peg::eMsgFirstUser, other));
  t->setTimer(7, 1, 1);
  // Unlinks t at once and drops what is queued for it and for its child, then queues the destroy
  // message. The deletion waits for that message, so t can still be read until it is dispatched.
  t->destroy(t);
  EXPECT_FALSE(deleted) << "deleted only when the destroy message comes through";
  EXPECT_EQ(t->parent(), nullptr);
  EXPECT_FALSE(queue->hasTimer(t, 7));
  // Of the three messages pushed, only the one for other survives; the destroy message stands
  // behind it and carries the thing to delete as its source, not its target.
  const auto waiting = drainQueue();
  ASSERT_EQ(waiting.size(), 2u);
  EXPECT_EQ(waiting[0].target, other);
  EXPECT_EQ(waiting[1].type, peg::eMsgDestroy);
  EXPECT_EQ(waiting[1].source, t);
  // t is gone after this call and must not be touched again; only the flag outside it can be read.
  pm->dispatch(waiting[1]);
  EXPECT_TRUE(deleted);
}

TEST_F(ThingTree, ADestroyedThingNotYetDeletedGoesWithThePresentationManager) {
  bool deleted = false;
  auto* t = new Probe(PegRect(0, 0, 9, 9), 1, &deleted);
  pm->add(t, false);
  // The destroy message is never dispatched in this test, so t is already off the tree but still
  // alive when the manager goes.
  pm->destroy(t);
  pm.reset();
  EXPECT_TRUE(deleted);
}

TEST_F(MessageRouting, PointerMessagesGoToTheCaptureElseTheFrontMostShownThingUnderThePoint) {
  auto* back = new Probe(PegRect(0, 0, 99, 99), 1);
  auto* front = new Probe(PegRect(50, 50, 149, 149), 2);
  auto* inner = new Probe(PegRect(60, 60, 69, 69), 3);
  auto* hidden = new Probe(PegRect(0, 0, 200, 200), 4);
  front->add(inner, false);
  pm->add(back, false);
  pm->add(front, false);
  pm->add(hidden, false);  // front-most over all of them, but hidden
  // The hide message goes straight to the thing, which stays linked as the front-most child. The
  // hit test therefore has to skip it for not being shown, not for being absent.
  hidden->message(PegMessage(peg::eMsgHide, hidden));
  struct Case {
    PegPoint at;
    Probe* owner;
  };
  // Where rectangles overlap, the front one wins: 55,55 lies in both back and front, and 65,65
  // lies in inner as well. At 120,60 only front and the hidden thing are under the point.
  const std::array<Case, 4> cases{{{{10, 10}, back}, {{55, 55}, front}, {{65, 65}, inner},
                                   {{120, 60}, front}}};
  for (const auto& c : cases) {
    PegMessage m(peg::eMsgLButtonDown);
    m.point = c.at;
    // Makes the expected owner answer the click itself, so that it does not climb to the parent.
    c.owner->handled = {peg::eMsgLButtonDown};
    c.owner->got.clear();
    pm->dispatch(m);
    ASSERT_EQ(c.owner->got.size(), 1u) << c.at.x << "," << c.at.y;
  }
  EXPECT_TRUE(hidden->got.size() == 2u) << "show and hide only: a hidden thing owns no pointer";
  back->capturePointer();
  EXPECT_EQ(back->status() & peg::eStatusHasCapture, peg::eStatusHasCapture);
  inner->got.clear();
  back->got.clear();
  PegMessage m(peg::eMsgPointerMove);
  // The same point belonged to inner in the loop above; with the capture set, back gets the
  // message although it lies behind.
  m.point = {65, 65};
  pm->dispatch(m);
  EXPECT_TRUE(inner->got.empty());
  EXPECT_EQ(back->types(), (std::vector<std::uint16_t>{peg::eMsgPointerMove}));
  back->releasePointer();
  EXPECT_EQ(pm->pointerCapture(), nullptr);
}

TEST_F(MessageRouting, UnhandledMessagesGoToTheParent) {
  auto* parent = new Probe(PegRect(0, 0, 99, 99), 1);
  auto* child = new Probe(PegRect(0, 0, 9, 9), 2);
  parent->add(child, false);
  pm->add(parent, false);
  parent->handled = {peg::eMsgFirstUser + 1};
  parent->answer = 42;
  // The child records the message but does not handle it, so it passes to the parent, whose answer
  // comes back through dispatch().
  EXPECT_EQ(pm->dispatch(PegMessage(peg::eMsgFirstUser + 1, child)), 42);
  EXPECT_EQ(child->got.back().type, peg::eMsgFirstUser + 1);
  EXPECT_EQ(parent->got.back().type, peg::eMsgFirstUser + 1);
  // This message has no target, so the point picks the child. Nobody handles it, and dispatch()
  // then answers 0.
  PegMessage click(peg::eMsgLButtonUp);
  click.point = {5, 5};
  EXPECT_EQ(pm->dispatch(click), 0);
  EXPECT_EQ(parent->got.back().type, peg::eMsgLButtonUp) << "a click the child leaves climbs up";
}

TEST_F(MessageRouting, SignalsAreNumberedFromTheThingsIdAndReachTheParentThroughTheQueue) {
  struct Case {
    std::uint16_t id;
    std::uint8_t n;
    std::uint16_t type;
  };
  // The types follow 128 + 16 * id + n: id 5 with signal 15 gives 128 + 80 + 15 = 223, and id 100
  // with signal 2 gives 1730. Each id thus has 16 numbers, and a larger n would run into those of
  // the next id.
  constexpr std::array<Case, 4> cases{{{0, 0, 128}, {1, 3, 147}, {5, 15, 223}, {100, 2, 1730}}};
  auto* parent = new Probe(PegRect(0, 0, 99, 99));
  pm->add(parent, false);
  for (const auto& c : cases) {
    auto* t = new Probe(PegRect(0, 0, 9, 9), c.id);
    parent->add(t, false);
    t->sendSignal(c.n);
    const auto waiting = drainQueue();
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting[0].type, c.type) << c.id << "/" << int(c.n);
    EXPECT_EQ(waiting[0].target, parent);
    EXPECT_EQ(waiting[0].source, t);
    EXPECT_EQ(waiting[0].value(), c.id);
  }
  auto* masked = new Probe(PegRect(0, 0, 9, 9), 2);
  parent->add(masked, false);
  // Bit n of the mask lets signal n through. checkSendSignal() obeys the mask, whereas the loop
  // above uses sendSignal() without setting one.
  masked->setSignals(1u << 4);
  masked->checkSendSignal(3);
  EXPECT_TRUE(queue->isEmpty()) << "signal 3 is not in the mask";
  masked->checkSendSignal(4);
  EXPECT_EQ(drainQueue().at(0).type, peg::pegSignal(2, 4));
}

TEST_F(ThingTimers, FiftyMillisecondTicksOfThePlatformClockSendTimerMessagesThroughFold) {
  // While this object lives the timers read virtual time, so the test neither waits nor depends on
  // the machine's speed.
  oxf::VirtualClock::Scope time;
  auto* fast = new Probe(PegRect(0, 0, 9, 9));
  auto* once = new Probe(PegRect(0, 0, 9, 9));
  pm->add(fast, false);
  pm->add(once, false);
  fast->setTimer(1, 2, 2);  // every 100 ms
  // The second number is the ticks until the first message and the third the ticks between later
  // ones; 0 means no repeat, and the timer is removed once it has fired.
  once->setTimer(9, 3, 0);  // once, after 150 ms
  queue->serviceTimers();   // starts counting
  int fastTicks = 0, onceTicks = 0;
  for (int step = 0; step < 20; ++step) {
    oxf::VirtualClock::advance(50);
    EXPECT_EQ(queue->serviceTimers(), 1u);
    // Draining at every step keeps the queue empty, so no timer message can be folded into an
    // earlier one and each firing is counted.
    for (const auto& m : drainQueue()) {
      ASSERT_EQ(m.type, peg::eMsgTimer);
      if (m.target == fast && m.value() == 1) ++fastTicks;
      if (m.target == once && m.value() == 9) ++onceTicks;
    }
  }
  EXPECT_EQ(fastTicks, 10) << "1 s of 50 ms ticks, every second one";
  EXPECT_EQ(onceTicks, 1);
  EXPECT_FALSE(queue->hasTimer(once, 9));

  // Nobody takes the messages for a second: the fold keeps one.
  oxf::VirtualClock::advance(1000);
  // 1000 ms make 20 ticks, in which the two-tick timer comes due 10 times, yet the queue holds a
  // single message for it.
  EXPECT_EQ(queue->serviceTimers(), 20u);
  const auto piled = drainQueue();
  ASSERT_EQ(piled.size(), 1u);
  EXPECT_EQ(piled[0].target, fast);
  fast->killTimer(1);
  oxf::VirtualClock::advance(200);
  queue->serviceTimers();
  EXPECT_TRUE(queue->isEmpty());
  // With the last timer gone there is no tick to wait for, which is reported as -1.
  EXPECT_EQ(queue->msUntilNextTick(), -1);
}

TEST_F(ThingTimers, FoldOverwritesTheOldestMatchInPlaceAndPurgeDropsAThingsMessages) {
  auto* a = new Probe(PegRect(0, 0, 9, 9));
  auto* b = new Probe(PegRect(0, 0, 9, 9));
  pm->add(a, false);
  pm->add(b, false);
  PegMessage move(peg::eMsgPointerMove, a);
  move.setValue(1);
  move.point = {1, 1};
  queue->fold(move);
  queue->push(PegMessage(peg::eMsgFirstUser, b));
  move.point = {7, 8};
  // Type, target and value equal those of the first move, so only its point changes and it keeps
  // its place ahead of the message for b.
  queue->fold(move);
  move.setValue(0);
  queue->fold(move);  // another button state: a message of its own
  auto waiting = drainQueue();
  ASSERT_EQ(waiting.size(), 3u);
  EXPECT_EQ(waiting[0].point, (PegPoint{7, 8}));
  EXPECT_EQ(waiting[1].target, b);
  EXPECT_EQ(waiting[2].value(), 0);
  queue->push(PegMessage(peg::eMsgFirstUser, a));
  queue->push(PegMessage(peg::eMsgFirstUser, b));
  queue->purge(a);
  waiting = drainQueue();
  ASSERT_EQ(waiting.size(), 1u);
  EXPECT_EQ(waiting[0].target, b);
}

TEST_F(KitLoop, TheLoopRunsUntilTheExitMessage) {
  auto* t = new Probe(PegRect(0, 0, 9, 9));
  pm->add(t, false);
  t->got.clear();
  queue->push(PegMessage(peg::eMsgFirstUser, t));
  queue->push(PegMessage(peg::eMsgExit, pm.get()));
  queue->push(PegMessage(peg::eMsgFirstUser + 1, t));
  // Messages are taken in order up to and including the exit message; the one queued behind it is
  // not delivered and stays for whoever reads the queue next.
  EXPECT_EQ(pm->execute(), peg::eMsgExit);
  EXPECT_EQ(t->types(), (std::vector<std::uint16_t>{peg::eMsgFirstUser}));
  EXPECT_EQ(queue->size(), 1u);
  PegMessage left;
  ASSERT_TRUE(queue->pop(left));
  EXPECT_EQ(left.type, peg::eMsgFirstUser + 1);
  EXPECT_EQ(pm->execute(), 0) << "an empty queue without an idle handler ends the loop";
}

TEST_F(KitLoop, TheIdleHandlerFeedsTheLoopWhileTheQueueIsEmpty) {
  int calls = 0;
  queue->setIdleHandler([&](peg::PegMessageQueue& q) {
    // The loop calls the handler each time it finds the queue empty. Two calls add nothing and the
    // loop goes on, because the handler returns true; the third supplies the exit message.
    if (++calls == 3) q.push(PegMessage(peg::eMsgExit));
    return true;
  });
  EXPECT_EQ(pm->execute(), peg::eMsgExit);
  EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace peg_thing_test
