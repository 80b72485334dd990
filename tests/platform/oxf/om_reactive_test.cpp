/*
 * Tests how a reactive runs its statechart and what becomes of its events and of the object
 * itself. The statechart tests call takeTrigger() directly, which handles an event on the calling
 * thread before it returns, and compare a trace of entries, exits and actions. The tests on a
 * VirtualRuntime fixture post with send() and use drain() to let the object's thread catch up
 * before they check. Several of them keep a thread unstarted until its queue holds what the case
 * needs. Static counters record destructions, so they are set to zero before a case relies on
 * them.
 */
#include "platform/oxf/om_reactive.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/oxf/om_thread.h"
#include "platform/oxf/virtual_clock.h"
#include "virtual_runtime.h"

namespace om_reactive_test {
namespace {

using oxf::OMEvent;
using oxf::OMState;
using oxf::TakeEventStatus;
using oxftest::Trace;

constexpr oxf::OMEventId kGo = 100;
constexpr oxf::OMEventId kTouch = 101;
constexpr oxf::OMEventId kIgnored = 102;

// "Go from this state to that one": taken by the state named `from`.
struct evGo : OMEvent {
  // Keeps only the addresses of the states, so both must outlive the event.
  evGo(OMState& f, OMState& t) : OMEvent(kGo), from(&f), to(&t) {}
  OMState* from;
  OMState* to;
};

// Cuts the name after its first underscore: Chart_A11 gives A11. A name without one comes back
// whole, because find then returns npos and npos + 1 wraps to 0; ROOT in the traces relies on
// this.
std::string shortName(const OMState& s) {
  std::string_view n = s.getName();
  return std::string(n.substr(n.find('_') + 1));
}

std::string joined(const std::vector<std::string>& steps) {
  std::string out;
  for (const auto& s : steps) out += (out.empty() ? "" : ", ") + s;
  return out;
}

// A state of any kind that writes its entries and exits to a trace and takes
// the evGo that names it.
template <class Base>
class Traced : public Base {
 public:
  // The trace comes first and all other arguments go on to the base state. That lets one template
  // wrap component, composite and leaf states, whose constructors take different arguments.
  template <class... A>
  explicit Traced(Trace& t, A&&... a) : Base(std::forward<A>(a)...), trace_(t) {}

 protected:
  // Called from the base class while it walks the states, so the order of the trace is the order
  // of that walk.
  void entry() override { trace_.add("enter " + shortName(*this)); }
  void exit() override { trace_.add("exit " + shortName(*this)); }
  // The id is compared first, so the cast to evGo is made only for kGo, which in these tests is
  // carried by evGo alone. A state that is not the event's `from` refuses it, and the event is
  // then offered to the enclosing state.
  TakeEventStatus handle(OMEvent& ev) override {
    if (ev.getId() != kGo || static_cast<evGo&>(ev).from != this) return oxf::eEventNotConsumed;
    // The `this->` is required: getReactive() comes from a base that depends on the template
    // parameter, and a plain name would not be looked up there. The lambda runs after the exits
    // and before the entries.
    return this->getReactive().transition(*static_cast<evGo&>(ev).to,
                                          [this] { trace_.add("action"); });
  }

 private:
  Trace& trace_;
};

// ROOT { A { A1 { A11, A12 }, A2 }, B { B1 }, H (history) { H1, H2 { H2a, H2b } } }
class Chart : public oxf::OMReactive {
 public:
  explicit Chart(oxf::OMThread* thread = nullptr) : OMReactive(thread) {}

  // An unknown name records a failure and yields the root, so that the caller still gets a valid
  // reference and the test can go on to report.
  OMState& state(std::string_view name) {
    for (OMState* s : all) {
      if (shortName(*s) == name) return *s;
    }
    ADD_FAILURE() << "no state " << name;
    return root;
  }
  // The event can live on the stack because takeTrigger() is done with it on return. The result
  // tells whether a state took it: a `from` that is not active gives eEventNotConsumed.
  TakeEventStatus go(std::string_view from, std::string_view to) {
    evGo ev(state(from), state(to));
    return takeTrigger(ev);
  }

  // The order of these members matters. The trace comes before the states that hold a reference to
  // it, and each composite comes before its substates, which take it as a constructor argument. No
  // default substate is named; the tests expect the one declared first to be entered by default,
  // such as A, A1, A11 and H2a.
  Trace trace;
  Traced<oxf::OMComponentState> root{trace, *this, "Chart"};
  Traced<oxf::OMOrState> A{trace, "A", root};
  Traced<oxf::OMOrState> A1{trace, "A1", A};
  Traced<oxf::OMLeafState> A11{trace, "A11", A1};
  Traced<oxf::OMLeafState> A12{trace, "A12", A1};
  Traced<oxf::OMLeafState> A2{trace, "A2", A};
  Traced<oxf::OMOrState> B{trace, "B", root};
  Traced<oxf::OMLeafState> B1{trace, "B1", B};
  // The last argument gives H its history; H2 inside it is made without, and the history test
  // depends on that difference.
  Traced<oxf::OMOrState> H{trace, "H", root, true};
  Traced<oxf::OMLeafState> H1{trace, "H1", H};
  Traced<oxf::OMOrState> H2{trace, "H2", H};
  Traced<oxf::OMLeafState> H2a{trace, "H2a", H2};
  Traced<oxf::OMLeafState> H2b{trace, "H2b", H2};
  // state() searches only this list, so a new state has to be added here, and the size raised,
  // before a test can name it.
  std::array<OMState*, 13> all{&root, &A, &A1, &A11, &A12, &A2, &B, &B1, &H, &H1, &H2, &H2a, &H2b};
};

TEST(StatechartStart, EntersDefaultsFromTheOutsideIn) {
  Chart c;
  EXPECT_TRUE(c.startBehavior());
  EXPECT_EQ(joined(c.trace.take()), "enter ROOT, enter A, enter A1, enter A11");
  EXPECT_TRUE(c.isIn(c.A11));
  EXPECT_TRUE(c.isIn(c.A));
  EXPECT_FALSE(c.isIn(c.B));
  // The name is that of the state directly below the root, although A11 is the innermost active
  // one.
  EXPECT_STREQ(c.getActiveStateName(), "Chart_A");
  EXPECT_FALSE(c.startBehavior()) << "a behaviour starts once";
}

// A virtual base is initialised by the most derived class, so Both has to name OMReactive(t)
// itself. Both interfaces then share that one object and must report the same thread.
TEST(StatechartStart, ReactiveCanBeAVirtualBaseOfSeveralInterfaces) {
  struct IPart : virtual oxf::OMReactive {};
  struct IOtherPart : virtual oxf::OMReactive {};
  struct Both : IPart, IOtherPart {
    explicit Both(oxf::OMThread* t) : OMReactive(t) {}
  };
  oxf::OMThread worker("worker");
  Both b(&worker);
  EXPECT_EQ(b.getReactiveThread(), &worker);
  EXPECT_EQ(static_cast<IPart&>(b).getReactiveThread(), static_cast<IOtherPart&>(b).getReactiveThread());
}

TEST(StatechartTransition, ExitsInnermostFirstRunsActionThenEntersOutermostFirst) {
  struct Case {
    std::string_view from, to, expected;
  };
  // All cases start with A11 active; `from` is the state that takes the event, which need not be
  // the innermost. Compare the second and fourth: taken by A11, a move to A12 leaves A1 untouched,
  // while taken by A1 it exits and enters A1 as well. A composite as target goes on to its
  // default, so B leads to B1.
  constexpr std::array<Case, 8> cases{{
      {"A11", "B1", "exit A11, exit A1, exit A, action, enter B, enter B1"},
      {"A11", "A12", "exit A11, action, enter A12"},
      {"A11", "A11", "exit A11, action, enter A11"},
      {"A1", "A12", "exit A11, exit A1, action, enter A1, enter A12"},
      {"A", "A", "exit A11, exit A1, exit A, action, enter A, enter A1, enter A11"},
      {"A11", "A", "exit A11, exit A1, exit A, action, enter A, enter A1, enter A11"},
      {"ROOT", "A2", "exit A11, exit A1, exit A, action, enter A, enter A2"},
      {"A11", "B", "exit A11, exit A1, exit A, action, enter B, enter B1"},
  }};
  for (const auto& c : cases) {
    Chart chart;
    chart.startBehavior();
    // Throws away the entries made by the start, so that the comparison below covers the
    // transition alone.
    chart.trace.take();
    EXPECT_EQ(chart.go(c.from, c.to), oxf::eEventConsumed);
    EXPECT_EQ(joined(chart.trace.take()), c.expected) << c.from << " -> " << c.to;
    EXPECT_TRUE(chart.isIn(chart.state(c.to)));
  }
}

// The first event names A as its source, so A11 and A1 refuse it before A moves to B1. The stray
// id is refused by all of B1, B and the root, and the caller learns that from the result.
TEST(StatechartDispatch, EventNotTakenGoesOutwardsAndIsDroppedAtTheRoot) {
  Chart c;
  c.startBehavior();
  c.trace.take();
  // Only A takes this one, although A11 is the innermost active state.
  EXPECT_EQ(c.go("A", "B1"), oxf::eEventConsumed);
  EXPECT_TRUE(c.isIn(c.B1));
  OMEvent stray(kIgnored);
  EXPECT_EQ(c.takeTrigger(stray), oxf::eEventNotConsumed);
  // A state that is not active takes nothing.
  EXPECT_EQ(c.go("A11", "A12"), oxf::eEventNotConsumed);
  EXPECT_TRUE(c.isIn(c.B1));
}

// H2b is active when H is left. Shallow history brings back only the direct substate H2, which has
// no history of its own and so starts with its default H2a instead of H2b.
TEST(StatechartHistory, ShallowHistoryReentersTheLastSubstateWithItsDefault) {
  Chart c;
  c.startBehavior();
  c.go("A11", "H2b");
  c.go("H2b", "B1");
  c.trace.take();
  c.go("B1", "H");
  EXPECT_EQ(joined(c.trace.take()), "exit B1, exit B, action, enter H, enter H2, enter H2a");
  // Without history a composite starts from its default again.
  c.go("H2a", "A12");
  // Leaves A while A12 is active. That the next entry ends in A11, the default, shows that A
  // remembered nothing.
  c.go("A12", "B1");
  c.trace.take();
  c.go("B1", "A");
  EXPECT_EQ(joined(c.trace.take()), "exit B1, exit B, action, enter A, enter A1, enter A11");
}

// A statechart with completion transitions: guards that are evaluated again
// after every step, one that acts, a final state inside a composite and one
// under the root.
constexpr oxf::OMEventId kSetReady = 110;
constexpr oxf::OMEventId kFinishWork = 111;
constexpr oxf::OMEventId kQuit = 112;

// Declared ahead because the states keep a reference to it. The functions that reach into it are
// defined below the class, where it is complete.
class Completing;

class Completing_passing final : public oxf::OMLeafState {
 public:
  Completing_passing(Completing& c, oxf::OMOrState& p) : OMLeafState("passing", p), c_(c) {}
  TakeEventStatus completion() override;

 private:
  Completing& c_;
};

class Completing_waiting final : public oxf::OMLeafState {
 public:
  Completing_waiting(Completing& c, oxf::OMOrState& p) : OMLeafState("waiting", p), c_(c) {}
  TakeEventStatus handle(OMEvent& ev) override;
  TakeEventStatus completion() override;

 private:
  Completing& c_;
};

// The composite that owns the completion leading to rest. Its substate busy does not know about
// rest; it only moves to workDone.
class Completing_work final : public oxf::OMOrState {
 public:
  Completing_work(Completing& c, oxf::OMOrState& p) : OMOrState("work", p), c_(c) {}
  TakeEventStatus completion() override;

 private:
  Completing& c_;
};

class Completing_busy final : public oxf::OMLeafState {
 public:
  Completing_busy(Completing& c, oxf::OMOrState& p) : OMLeafState("busy", p), c_(c) {}
  TakeEventStatus handle(OMEvent& ev) override;

 private:
  Completing& c_;
};

class Completing_rest final : public oxf::OMLeafState {
 public:
  Completing_rest(Completing& c, oxf::OMOrState& p) : OMLeafState("rest", p), c_(c) {}
  TakeEventStatus handle(OMEvent& ev) override;

 private:
  Completing& c_;
};

class Completing : public oxf::OMReactive {
 public:
  // Shared by all objects of the class and kept from test to test, so each test that reads it sets
  // it to 0 first.
  static inline int destroyed = 0;
  explicit Completing(oxf::OMThread* t = nullptr) : OMReactive(t) {}
  ~Completing() override { ++destroyed; }

  // The guard of waiting's completion: counts its evaluations and passes
  // only when ready.
  bool readyGuard() {
    ++guardEvaluations;
    return ready;
  }

  bool ready = false;
  int guardEvaluations = 0;
  oxf::OMComponentState root{*this, "Completing"};
  // The first substate of the root and so the one the start enters; its completion leads on to
  // waiting at once.
  Completing_passing passing{*this, root};
  Completing_waiting waiting{*this, root};
  Completing_work work{*this, root};
  Completing_busy busy{*this, work};
  // Entering it completes work only. The final state `end` below hangs directly under the root,
  // and entering that one ends the whole behaviour.
  oxf::OMFinalState workDone{"workDone", work};
  Completing_rest rest{*this, root};
  oxf::OMFinalState end{"end", root};
};

// There is no guard, so the state is left again in the same step that entered it.
TakeEventStatus Completing_passing::completion() { return c_.transition(c_.waiting); }

TakeEventStatus Completing_waiting::handle(OMEvent& ev) {
  if (ev.getId() != kSetReady) return oxf::eEventNotConsumed;
  // Changes a plain flag and takes the event without a transition. That the event was taken is
  // what leads to another try of the completion below, which then sees the new value.
  c_.ready = true;
  return oxf::eEventConsumed;
}
TakeEventStatus Completing_waiting::completion() {
  // The guard is asked in every call, so guardEvaluations equals the number of times the runtime
  // has tried this completion.
  if (!c_.readyGuard()) return oxf::eEventNotConsumed;
  return c_.transition(c_.work);
}

TakeEventStatus Completing_work::completion() {
  // Without this check work would move on to rest at the first try of its completion, before busy
  // had been finished.
  if (!isCompleted()) return oxf::eEventNotConsumed;
  return c_.transition(c_.rest);
}

TakeEventStatus Completing_busy::handle(OMEvent& ev) {
  if (ev.getId() != kFinishWork) return oxf::eEventNotConsumed;
  return c_.transition(c_.workDone);
}

TakeEventStatus Completing_rest::handle(OMEvent& ev) {
  if (ev.getId() != kQuit) return oxf::eEventNotConsumed;
  return c_.transition(c_.end);
}

TEST(StatechartCompletion, TransitionWithoutTriggerFiresAsSoonAsItsStateIsEntered) {
  Completing c;
  c.startBehavior();
  EXPECT_TRUE(c.isIn(c.waiting)) << "passing completes on entry";
  // The start tries the guard once, right after passing has led into waiting; ready is still
  // false, so the object stays there.
  EXPECT_EQ(c.guardEvaluations, 1);
}

TEST(StatechartCompletion, GuardIsEvaluatedAgainAfterEveryTakenEvent) {
  Completing c;
  c.startBehavior();
  OMEvent stray(kIgnored);
  // Written from outside, without an event. The stray event is taken by no state, so the guard is
  // not asked and the change goes unnoticed.
  c.ready = true;
  c.takeTrigger(stray);
  EXPECT_TRUE(c.isIn(c.waiting)) << "no step was taken, so no guard was tried";
  EXPECT_EQ(c.guardEvaluations, 1);
  // Back to false, so that only the handler of kSetReady can make the guard pass below.
  c.ready = false;
  OMEvent touch(kSetReady);
  c.takeTrigger(touch);  // sets ready and is taken: the guard is tried again
  EXPECT_EQ(c.guardEvaluations, 2);
  EXPECT_TRUE(c.isIn(c.work));
  EXPECT_TRUE(c.isIn(c.busy));
}

TEST(StatechartCompletion, FinalStateInsideCompositeFiresTheCompositesCompletion) {
  Completing c;
  c.startBehavior();
  OMEvent touch(kSetReady);
  c.takeTrigger(touch);
  OMEvent finish(kFinishWork);
  // One call covers the whole chain: busy moves to workDone, that completes work, and the
  // completion of work enters rest before takeTrigger() returns.
  EXPECT_EQ(c.takeTrigger(finish), oxf::eEventConsumed);
  EXPECT_TRUE(c.isIn(c.rest));
  EXPECT_FALSE(c.isIn(c.workDone));
  EXPECT_FALSE(c.isBehaviorEnded());
}

TEST(StatechartCompletion, FinalStateUnderTheRootEndsTheBehaviour) {
  Completing c;
  c.startBehavior();
  OMEvent touch(kSetReady), finish(kFinishWork), quit(kQuit);
  c.takeTrigger(touch);
  c.takeTrigger(finish);
  // The event that ends the behaviour has a result of its own, not eEventConsumed; a caller that
  // tests only for the latter would miss it.
  EXPECT_EQ(c.takeTrigger(quit), oxf::eEventReachedTerminate);
  EXPECT_TRUE(c.isBehaviorEnded());
  // Nothing stays active after the end, not even the root, which is why the active state's name is
  // empty as well.
  EXPECT_FALSE(c.isIn(c.root));
  EXPECT_STREQ(c.getActiveStateName(), "");
  OMEvent after(kSetReady);
  EXPECT_EQ(c.takeTrigger(after), oxf::eEventNotConsumed) << "an ended behaviour takes nothing";
}

// A composite whose completion waits for a count that its sub-state, which
// has no completion of its own, raises with every event it takes.
class Counting;

class Counting_counter final : public oxf::OMLeafState {
 public:
  Counting_counter(Counting& c, oxf::OMOrState& p) : OMLeafState("counter", p), c_(c) {}
  TakeEventStatus handle(OMEvent& ev) override;

 private:
  Counting& c_;
};

class Counting_collecting final : public oxf::OMOrState {
 public:
  Counting_collecting(Counting& c, oxf::OMOrState& p) : OMOrState("collecting", p), c_(c) {}
  TakeEventStatus completion() override;

 private:
  Counting& c_;
};

class Counting : public oxf::OMReactive {
 public:
  int count = 0;
  // Has to be set before startBehavior(), which already tries the guard. Left at 0, the comparison
  // 0 < 0 is false and the object would go to full at once.
  int needed = 0;
  oxf::OMComponentState root{*this, "Counting"};
  Counting_collecting collecting{*this, root};
  Counting_counter counter{*this, collecting};
  oxf::OMLeafState full{"full", root};
};

TakeEventStatus Counting_counter::handle(OMEvent& ev) {
  if (ev.getId() != kSetReady) return oxf::eEventNotConsumed;
  // The event is taken without a transition, so no state is entered that could cause the try of
  // the enclosing completion.
  ++c_.count;
  return oxf::eEventConsumed;
}

TakeEventStatus Counting_collecting::completion() {
  // Reads the count that counter raises; the guard sits on the composite although it takes none of
  // these events itself.
  if (c_.count < c_.needed) return oxf::eEventNotConsumed;
  return c_.transition(c_.full);
}

TEST(StatechartCompletion, AnEnclosingStatesGuardIsTriedAfterEveryEventItsSubStateTakes) {
  for (const int needed : {1, 2, 3}) {
    SCOPED_TRACE(needed);
    Counting c;
    c.needed = needed;
    c.startBehavior();
    // With needed = 3 the loop sends two events and the count reaches 2, so counter stays active;
    // the last event makes 3 < 3 false and leads to full. With needed = 1 the loop is skipped.
    for (int i = 1; i < needed; ++i) {
      OMEvent more(kSetReady);
      EXPECT_EQ(c.takeTrigger(more), oxf::eEventConsumed);
      EXPECT_TRUE(c.isIn(c.counter)) << "after event " << i;
    }
    OMEvent last(kSetReady);
    EXPECT_EQ(c.takeTrigger(last), oxf::eEventConsumed);
    EXPECT_TRUE(c.isIn(c.full)) << "the guard passed with event " << needed;
  }
}

class EndingRuntime : public oxftest::VirtualRuntime {};

TEST_F(EndingRuntime, FrameworkDeletesAnObjectThatAskedForItWhenItsBehaviourEnds) {
  Completing::destroyed = 0;
  auto* c = new Completing;
  // Gives the object to the runtime: once its behaviour has ended and the drain has run, the
  // pointer is no longer valid.
  c->setDeleteAfterEnd(true);
  c->startBehavior();
  for (oxf::OMEventId id : {kSetReady, kFinishWork, kQuit}) ASSERT_TRUE(c->send(new OMEvent(id)));
  oxf::VirtualClock::drain();
  EXPECT_EQ(Completing::destroyed, 1);
}

TEST_F(EndingRuntime, EventsAlreadyQueuedWhenTheBehaviourEndsAreDroppedBeforeTheDeletion) {
  Completing::destroyed = 0;
  oxftest::evCounted::destroyed = 0;
  // Not started until the queue is filled, so the test's own thread can drive the object with
  // takeTrigger() in the meantime.
  oxf::OMThread later("later");
  auto* c = new Completing(&later);
  c->setDeleteAfterEnd(true);
  c->startBehavior();
  ASSERT_TRUE(c->send(new oxftest::evCounted(kSetReady)));
  OMEvent touch(kSetReady), finish(kFinishWork), quit(kQuit);
  c->takeTrigger(touch);
  c->takeTrigger(finish);
  c->takeTrigger(quit);  // ends it; the deletion queues behind the event above
  // Stands behind the deletion in the queue. The object is gone when its turn comes, yet the event
  // itself must still be destroyed, which makes the count 2.
  ASSERT_TRUE(c->send(new oxftest::evCounted(kSetReady)));
  later.start();
  oxf::VirtualClock::drain();
  EXPECT_EQ(Completing::destroyed, 1);
  EXPECT_EQ(oxftest::evCounted::destroyed, 2);
}

TEST_F(EndingRuntime, OwnerKeepsAnObjectWhoseBehaviourEndedUnlessItAskedOtherwise) {
  Completing::destroyed = 0;
  // A local object without setDeleteAfterEnd(): a deletion by the runtime would raise the counter
  // and, worse, free memory on the stack.
  Completing c;
  c.startBehavior();
  for (oxf::OMEventId id : {kSetReady, kFinishWork, kQuit}) ASSERT_TRUE(c.send(new OMEvent(id)));
  oxf::VirtualClock::drain();
  EXPECT_TRUE(c.isBehaviorEnded());
  EXPECT_EQ(Completing::destroyed, 0);
}

TEST_F(EndingRuntime, EndedOutsideItsOwnDispatchIsDeletedByItsThreadLater) {
  Completing::destroyed = 0;
  oxf::OMThread later("later");  // not running yet: this thread is the object's own
  auto* c = new Completing(&later);
  c->setDeleteAfterEnd(true);
  c->startBehavior();
  // Triggered outside a dispatch of its queue: the deletion waits for it.
  OMEvent touch(kSetReady), finish(kFinishWork), quit(kQuit);
  c->takeTrigger(touch);
  c->takeTrigger(finish);
  c->takeTrigger(quit);
  EXPECT_TRUE(c->isBehaviorEnded());
  EXPECT_EQ(Completing::destroyed, 0);
  later.start();
  oxf::VirtualClock::drain();
  EXPECT_EQ(Completing::destroyed, 1);
}

// A start on a thread other than the object's own, whose entry action posts
// to the object itself: the object's (running) thread must not take that
// event while the start is still walking the states.
constexpr oxf::OMEventId kPosted = 130;

class CSelfPosting;
class CSelfPosting_idle final : public oxf::OMLeafState {
 public:
  CSelfPosting_idle(CSelfPosting& c, oxf::OMOrState& parent)
      : OMLeafState("idle", parent), c_(c) {}
  void entry() override;
  TakeEventStatus handle(OMEvent& ev) override;

 private:
  CSelfPosting& c_;
};

class CSelfPosting : public oxf::OMReactive {
 public:
  explicit CSelfPosting(oxf::OMThread* thread) : OMReactive(thread) {}
  oxf::OMComponentState root{*this, "CSelfPosting"};
  CSelfPosting_idle idle{*this, root};
  std::atomic<bool> startOver{false};
  // Atomic because the owner's thread sets it while the start on the test's thread keeps reading
  // it.
  std::atomic<bool> taken{false};
  std::atomic<bool> takenDuringStart{false};
  int writtenByTheStart = 0;  // plain: only the start and then the object touch it
  int seenByTheEvent = -1;
};

// Runs inside startBehavior() on the test's thread, with the owner's thread already running. A
// correct start uses up the whole count of yields, since the posted event is held back until the
// start has returned.
void CSelfPosting_idle::entry() {
  ASSERT_TRUE(c_.send(new OMEvent(kPosted)));
  // Give the object's thread every chance to take the event now; it must
  // not. Bounded by a count, so a correct start does not wait for a time.
  for (int i = 0; i < 20000 && !c_.taken.load(); ++i) std::this_thread::yield();
  // Records what the loop saw, before the start goes on.
  c_.takenDuringStart = c_.taken.load();
  // Written as the last step of the entry, so an event taken too early would read 0 instead of 42.
  c_.writtenByTheStart = 42;
}

TakeEventStatus CSelfPosting_idle::handle(OMEvent& ev) {
  if (ev.getId() != kPosted) return oxf::eEventNotConsumed;
  // Stored before `taken` is set, so whoever sees `taken` as true also sees this value.
  c_.seenByTheEvent = c_.writtenByTheStart;
  c_.taken = true;
  return oxf::eEventConsumed;
}

class StartOnAnotherThread : public oxftest::VirtualRuntime {};

TEST_F(StartOnAnotherThread, EventsTheStartPostsToItsObjectWaitUntilTheStartIsOver) {
  oxf::OMThread owner("owner");
  owner.start();
  CSelfPosting c(&owner);
  ASSERT_TRUE(c.startBehavior());
  // The start has returned, so the owner's thread may now take the waiting event.
  oxf::VirtualClock::drain();
  EXPECT_FALSE(c.takenDuringStart) << "the object's thread took the event in the middle of the start";
  EXPECT_TRUE(c.taken);
  EXPECT_EQ(c.seenByTheEvent, 42) << "the event saw the state of an unfinished start";
}

// Triggered operations: an action that raises an event on its own object,
// and one that raises an event on another object of the same thread.
constexpr oxf::OMEventId kToB_CNested_Event = 31000;
constexpr oxf::OMEventId kToNote_CNested_Event = 31001;
constexpr oxf::OMEventId kRun = 120;
constexpr oxf::OMEventId kRunInTransition = 121;

class CNested;
class CNested_s1 final : public oxf::OMLeafState {
 public:
  CNested_s1(CNested& n, oxf::OMOrState& p) : OMLeafState("s1", p), n_(n) {}
  TakeEventStatus handle(OMEvent& ev) override;

 private:
  CNested& n_;
};
class CNested_s2 final : public oxf::OMLeafState {
 public:
  CNested_s2(CNested& n, oxf::OMOrState& p) : OMLeafState("s2", p), n_(n) {}
  void entry() override;

 private:
  CNested& n_;
};
// Takes both triggered operations for whichever substate is active and does not handle them
// itself, which is how toNote() works in s1 without s1 knowing it.
class CNested_ROOT final : public oxf::OMComponentState {
 public:
  // Defined after CNested, because passing the object on as a reactive needs the complete class.
  explicit CNested_ROOT(CNested& n);
  TakeEventStatus handle(OMEvent& ev) override;

 private:
  CNested& n_;
};

class CNested : public oxf::OMReactive {
 public:
  // A call that runs an event: it is built on the stack, handled on the caller's thread, and its
  // result handed back. It may be made from within an action of the same object.
  TakeEventStatus toB() {
    OMEvent ev(kToB_CNested_Event);
    return takeTrigger(ev);
  }
  TakeEventStatus toNote() {
    OMEvent ev(kToNote_CNested_Event);
    return takeTrigger(ev);
  }
  // Not owned. While it is null, kRun raises its events on this object only.
  CNested* peer = nullptr;
  Trace trace;
  CNested_ROOT root{*this};
  CNested_s1 s1{*this, root};
  CNested_s2 s2{*this, root};
};

CNested_ROOT::CNested_ROOT(CNested& n) : OMComponentState(n, "CNested"), n_(n) {}
TakeEventStatus CNested_ROOT::handle(OMEvent& ev) {
  if (ev.getId() == kToB_CNested_Event) return n_.transition(n_.s2);
  if (ev.getId() != kToNote_CNested_Event) return oxf::eEventNotConsumed;
  // The name is empty while a transition is under way, so the entry then reads "noted in " with
  // nothing behind it.
  n_.trace.add(std::string("noted in ") + n_.getActiveStateName());
  return oxf::eEventConsumed;
}

TakeEventStatus CNested_s1::handle(OMEvent& ev) {
  switch (ev.getId()) {
    case kRun:  // an internal transition whose action raises events
      n_.trace.add("action begins");
      // No transition is running here, so the nested event may change the state: the object is in
      // s2 before this action ends, and the rest of the code runs in a state that is no longer
      // active.
      n_.trace.add(n_.toB() == oxf::eEventConsumed ? "toB taken" : "toB not taken");
      if (n_.peer != nullptr) n_.peer->toNote();
      n_.trace.add("action ends");
      return oxf::eEventConsumed;
    case kRunInTransition:
      // The action runs after s1 has been exited and before it is entered again. Neither nested
      // event reaches this handler then; the root is asked instead, and its attempt to go to s2
      // does not yield eEventConsumed.
      return n_.transition(n_.s1, [this] {
        n_.trace.add(n_.toNote() == oxf::eEventConsumed ? "toNote taken" : "toNote not taken");
        n_.trace.add(n_.toB() == oxf::eEventConsumed ? "toB taken" : "toB refused");
      });
    case kToB_CNested_Event:
      return n_.transition(n_.s2);
    default:
      return oxf::eEventNotConsumed;
  }
}

void CNested_s2::entry() { n_.trace.add("enter s2"); }

TEST(TriggeredOperation, NestsInsideAnActionOfTheSameObject) {
  CNested n;
  n.startBehavior();
  OMEvent run(kRun);
  EXPECT_EQ(n.takeTrigger(run), oxf::eEventConsumed);
  EXPECT_EQ(joined(n.trace.take()), "action begins, enter s2, toB taken, action ends");
  EXPECT_TRUE(n.isIn(n.s2));
}

TEST(TriggeredOperation, ReachesAnotherObjectFromAnAction) {
  CNested a, b;
  a.peer = &b;
  // Both need a running behaviour: b's root takes the event and adds the name of b's own active
  // state, to b's trace and not to a's.
  a.startBehavior();
  b.startBehavior();
  OMEvent run(kRun);
  a.takeTrigger(run);
  EXPECT_EQ(joined(b.trace.take()), "noted in CNested_s1");
}

TEST(TriggeredOperation, InsideATransitionItIsTakenButMayNotChangeState) {
  CNested n;
  n.startBehavior();
  OMEvent run(kRunInTransition);
  EXPECT_EQ(n.takeTrigger(run), oxf::eEventConsumed);
  // During the action the object is between states: the root notes the
  // event, and the nested state change is refused.
  EXPECT_EQ(joined(n.trace.take()), "noted in , toNote taken, toB refused");
  EXPECT_TRUE(n.isIn(n.s1));
}

TEST(TriggeredOperation, CurrentEventIsTheNestedOneWhileItIsTaken) {
  struct Probe : oxf::OMReactive {
    TakeEventStatus handleEvent(OMEvent& ev) override {
      seen.push_back(getCurrentEvent() == &ev);
      if (ev.getId() == kRun) {
        OMEvent inner(kTouch);
        takeTrigger(inner);
        // The third entry. The outer event adds the first, the nested kTouch the second, and this
        // one shows that the nested call has put the outer event back as the current one.
        seen.push_back(getCurrentEvent() == &ev);
      }
      return oxf::eEventConsumed;
    }
    std::vector<bool> seen;
  } p;
  p.startBehavior();
  OMEvent run(kRun);
  p.takeTrigger(run);
  EXPECT_EQ(p.seen, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(p.getCurrentEvent(), nullptr);
}

// Events after dispatch.
class EventLifetime : public oxftest::VirtualRuntime {};

TEST_F(EventLifetime, EventThatNoStateTakesIsStillDeleted) {
  // The counter is static and may hold a number from an earlier test.
  oxftest::evCounted::destroyed = 0;
  Chart c;
  c.startBehavior();
  ASSERT_TRUE(c.send(new oxftest::evCounted(kIgnored)));
  ASSERT_TRUE(c.send(new oxftest::evCounted(kIgnored)));
  oxf::VirtualClock::drain();
  EXPECT_EQ(oxftest::evCounted::destroyed, 2);
}

TEST_F(EventLifetime, ReusableEventIsNeverDeletedAndCanBeSentAgain) {
  oxftest::evCounted::destroyed = 0;
  struct Counter : oxf::OMReactive {
    TakeEventStatus handleEvent(OMEvent&) override {
      ++taken;
      return oxf::eEventConsumed;
    }
    std::atomic<int> taken{0};
  } r;
  r.startBehavior();
  oxftest::evCounted reusable(kTouch);
  // The event is a local, so the runtime must not delete it. It stays with the test, which may
  // send it again after each drain.
  reusable.setDeleteAfterConsume(false);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(r.send(&reusable));
    oxf::VirtualClock::drain();
  }
  EXPECT_EQ(r.taken, 3);
  EXPECT_EQ(oxftest::evCounted::destroyed, 0);
}

// An event class with a pool of its own, as the memory package provides:
// the sender allocates on its thread, the runtime frees on the receiver's.
struct evPooled : OMEvent {
  // Guards the pool and both counters, as allocation and release may run on different threads.
  static inline std::mutex lock;
  static inline int allocated = 0;
  static inline int released = 0;
  // Four blocks of 64 bytes. The array is aligned for any ordinary type, and the blocks start 64
  // bytes apart, so an event can be placed at the start of each.
  alignas(std::max_align_t) static inline unsigned char pool[4][64];
  static inline bool used[4] = {};
  evPooled() : OMEvent(kTouch) {}
  static void* operator new(std::size_t size) {
    std::lock_guard lk(lock);
    // A larger event would run over into the next block.
    EXPECT_LE(size, sizeof(pool[0]));
    for (int i = 0; i < 4; ++i) {
      if (!used[i]) {
        used[i] = true;
        ++allocated;
        return pool[i];
      }
    }
    // An operator new that may throw has to report a full pool by an exception; returning null is
    // not allowed for it.
    throw std::bad_alloc();
  }
  // The runtime knows the event only as an OMEvent. A delete through the base still ends here,
  // because with a virtual destructor the deallocation function is looked up in the object's own
  // class.
  static void operator delete(void* p) noexcept {
    std::lock_guard lk(lock);
    for (int i = 0; i < 4; ++i) {
      if (p == pool[i]) used[i] = false;
    }
    ++released;
  }
};

TEST_F(EventLifetime, RuntimeDeletionGoesBackToTheEventClassesOwnPool) {
  evPooled::allocated = evPooled::released = 0;
  Chart c;
  c.startBehavior();
  // Three events for four blocks, so the pool suffices even if none is released before the last is
  // allocated.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(c.send(new evPooled));
  oxf::VirtualClock::drain();
  EXPECT_EQ(evPooled::allocated, 3);
  EXPECT_EQ(evPooled::released, 3);
}

TEST_F(EventLifetime, EventsQueuedForADestroyedObjectAreDeletedWithoutReachingIt) {
  struct Tally : oxf::OMReactive {
    using OMReactive::OMReactive;
    TakeEventStatus handleEvent(OMEvent&) override {
      ++taken;
      return oxf::eEventConsumed;
    }
    int taken = 0;
  };
  oxftest::evCounted::destroyed = 0;
  oxf::OMThread later("later");  // not running yet: events wait in its queue
  {
    // Lives only in this block: it is destroyed while both of its events still wait in the queue
    // of the unstarted thread.
    Tally gone(&later);
    gone.startBehavior();
    ASSERT_TRUE(gone.send(new oxftest::evCounted(kTouch)));
    ASSERT_TRUE(gone.send(new oxftest::evCounted(kTouch)));
  }
  // A new object may take the destroyed one's place in memory; the stale
  // events must not reach it either.
  Tally successor(&later);
  successor.startBehavior();
  later.start();
  oxf::VirtualClock::drain();
  EXPECT_EQ(oxftest::evCounted::destroyed, 2);
  EXPECT_TRUE(later.isQueueEmpty());
  EXPECT_EQ(successor.taken, 0);
}

// Kept events whose owner lets them go.
class KeptEvents : public oxftest::VirtualRuntime {
 protected:
  struct Tally : oxf::OMReactive {
    using OMReactive::OMReactive;
    TakeEventStatus handleEvent(OMEvent& ev) override {
      ++taken;
      // Runs on the delivering thread, in the middle of the delivery. An empty function would
      // throw when called, hence the test.
      if (onTaken) onTaken(ev);
      return oxf::eEventConsumed;
    }
    std::atomic<int> taken{0};
    std::function<void(OMEvent&)> onTaken;
  };
  void SetUp() override {
    VirtualRuntime::SetUp();
    // Done here for all tests of the fixture, which compare the count against absolute numbers.
    oxftest::evCounted::destroyed = 0;
  }
};

TEST_F(KeptEvents, OneInNoQueueGoesWithItsOwner) {
  Tally r;
  r.startBehavior();
  {
    oxf::OMKeptEvent<oxftest::evCounted> kept(kTouch);
    ASSERT_TRUE(r.send(kept.get()));
    oxf::VirtualClock::drain();
    EXPECT_EQ(oxftest::evCounted::destroyed, 0) << "the runtime never deletes a kept event";
  }
  // The drain had emptied the queue, so the end of the owner deleted the event at once.
  EXPECT_EQ(oxftest::evCounted::destroyed, 1);
  EXPECT_EQ(r.taken, 1);
}

TEST_F(KeptEvents, OneStillQueuedWhenItsOwnerGoesReachesNobodyAndGoesAfterItsLastQueueing) {
  oxf::OMThread later("later");  // not running yet: events wait in its queue
  Tally live(&later);
  live.startBehavior();
  {
    oxf::OMKeptEvent<oxftest::evCounted> kept(kTouch);
    ASSERT_TRUE(live.send(kept.get()));
    // The same event is queued a second time. It has to outlast both places: a deletion at the
    // first would leave the second pointing at freed memory.
    ASSERT_TRUE(live.send(kept.get()));
    EXPECT_TRUE(kept->isQueued());
  }
  EXPECT_EQ(oxftest::evCounted::destroyed, 0) << "still in the queue";
  later.start();
  oxf::VirtualClock::drain();
  EXPECT_EQ(live.taken, 0) << "its reactive lives on, but its owner let it go";
  EXPECT_EQ(oxftest::evCounted::destroyed, 1);
  later.end();
}

TEST_F(KeptEvents, OneLetGoWhileItIsDeliveredGoesAfterTheDelivery) {
  Tally r;
  r.startBehavior();
  // Held through a pointer so that the handler can destroy the owner during the delivery.
  auto kept = std::make_unique<oxf::OMKeptEvent<oxftest::evCounted>>(kTouch);
  r.onTaken = [&](OMEvent& ev) {
    kept.reset();
    EXPECT_EQ(oxftest::evCounted::destroyed, 0) << "not while it is delivered";
    // Reads the event after its owner has gone; it must still be whole until the handler returns.
    EXPECT_EQ(ev.getId(), kTouch);
  };
  ASSERT_TRUE(r.send(kept->get()));
  oxf::VirtualClock::drain();
  EXPECT_EQ(r.taken, 1);
  EXPECT_EQ(oxftest::evCounted::destroyed, 1);
}

TEST_F(KeptEvents, OneLetGoInTheQueueOfAThreadThatGoesIsDeletedWithTheQueue) {
  {
    auto never = std::make_unique<oxf::OMThread>("never");
    Tally r(never.get());
    r.startBehavior();
    {
      oxf::OMKeptEvent<oxftest::evCounted> kept(kTouch);
      ASSERT_TRUE(r.send(kept.get()));
    }
    EXPECT_EQ(oxftest::evCounted::destroyed, 0);
    // The thread was not started, so its queue still holds the event and has to delete it. The
    // reactive is still alive at this point; its destructor runs only at the end of the block,
    // after its thread has gone.
    never.reset();
  }
  EXPECT_EQ(oxftest::evCounted::destroyed, 1);
}

TEST_F(KeptEvents, ASendTheQueueRefusesLeavesTheEventToItsOwner) {
  // The last argument leaves one place in the queue, which `first` takes. As `refused` is in no
  // queue, it goes at the end of the inner block, while `first` is still waiting, so the count is
  // 1.
  oxf::OMThread tiny("tiny", 0, 0, 1);
  Tally r(&tiny);
  r.startBehavior();
  oxf::OMKeptEvent<oxftest::evCounted> first(kTouch);
  {
    oxf::OMKeptEvent<oxftest::evCounted> refused(kTouch);
    ASSERT_TRUE(r.send(first.get()));
    ASSERT_FALSE(r.send(refused.get()));
    EXPECT_FALSE(refused->isQueued());
  }
  EXPECT_EQ(oxftest::evCounted::destroyed, 1) << "the refused one went with its owner";
}

// A reactive deleted on another thread while its own thread delivers to it.
class CrossThreadDeletion : public oxftest::VirtualRuntime {
 protected:
  // Holds the delivery of its first event (or time-out) until a deletion of
  // the object has begun; then, when its class stops the deliveries first in
  // its destructor, reads what that destructor takes away.
  struct Victim : oxf::OMReactive {
    Victim(oxf::OMThread* thread, bool stopsFirst) : OMReactive(thread), stopsFirst_(stopsFirst) {
      takeTrigger(*probe);  // before the start: only addresses the probe to us
    }
    ~Victim() override {
      // Called while payload_ and the other members still exist. Without it the wait is left to
      // the destructor of OMReactive, which runs only after the members of this class have been
      // destroyed.
      if (stopsFirst_) stopDeliveries();
    }
    TakeEventStatus handleEvent(OMEvent&) override {
      // Both values are copied before `delivering` is set. From then on a deletion may be under
      // way, and the members themselves may be read no more unless the class stops the deliveries
      // first.
      const bool whole = stopsFirst_;
      const int* const payload = payload_.get();
      // Releases the deleting thread, which waits for this before it calls delete. Setting it any
      // earlier would let the copies above race with the destructor.
      delivering.store(true);
      // Gone as far as events can tell: a deletion has begun.
      while (OMReactive::isForDispatchingReactive(*probe)) std::this_thread::yield();
      // A deletion that does not wait for us gets the time to finish.
      for (int i = 0; i < 1000 && !(whole && membersGone.load()); ++i) std::this_thread::yield();
      // Only the runtime touches the object after this, unless it is whole.
      if (whole) seen.store(*payload);
      return oxf::eEventConsumed;
    }
    // Declared first: it goes after the other members.
    struct Sentinel {
      // Members go in reverse order of declaration, so payload_ has been freed by the time this is
      // set.
      ~Sentinel() { membersGone = true; }
    } sentinel_;
    const bool stopsFirst_;
    std::unique_ptr<int> payload_ = std::make_unique<int>(7);
  };
  static inline std::atomic<bool> membersGone{false};
  // Points to a local event of the current case. It has to be set before a Victim is made, because
  // the constructor dispatches it.
  static inline OMEvent* probe = nullptr;
  static inline std::atomic<bool> delivering{false};
  static inline std::atomic<int> seen{0};
  // Counts the Doomed objects of the last test and is set back in SetUp.
  static inline std::atomic<int> destroyed{0};

  void SetUp() override {
    VirtualRuntime::SetUp();
    destroyed = 0;
  }
};

TEST_F(CrossThreadDeletion, WaitsForADeliveryUnderWayBeforeTheObjectGoes) {
  // Fibers take turns: a handler that waits for another thread would never
  // let it run.
  if (oxf::VirtualClock::cooperativeThreads()) GTEST_SKIP() << "about OS threads at once";
  struct Case {
    const char* what;
    bool timeout;
    bool stopsFirst;
  };
  // The first two read the object after the deletion has begun and expect it whole. The third does
  // not read it at all and shows only that the runtime's destructor waits long enough for the
  // delivery to end.
  constexpr std::array kCases{Case{"a queued event, its class stops the deliveries first", false, true},
                              Case{"a time-out, its class stops the deliveries first", true, true},
                              Case{"a queued event, only the runtime's destructor waits", false, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    delivering = false;
    seen = 0;
    membersGone = false;
    oxf::OMThread worker("worker");
    worker.start();
    OMEvent probeEvent(kTouch);
    probe = &probeEvent;
    auto* victim = new Victim(&worker, c.stopsFirst);
    victim->startBehavior();
    // Not a counted thread: the rest test before the time-out's tick must
    // not wait for it.
    std::thread deleter([victim] {
      while (!delivering.load()) std::this_thread::yield();
      delete victim;
    });
    if (c.timeout) {
      // Due at 10 ms, so the advance by 10 delivers it to the same handler that takes the queued
      // event in the other cases.
      victim->scheduleTimeout(10);
      oxf::VirtualClock::advance(10);
    } else {
      ASSERT_TRUE(victim->send(new OMEvent(kTouch)));
    }
    // The join returns once the destructor has finished, which in turn waits for the delivery; the
    // drain then lets the worker come to rest before the result is read.
    deleter.join();
    oxf::VirtualClock::drain();
    // 7 is the value payload_ points to. When only the runtime's destructor waits, the handler
    // does not read it and the 0 from the start of the case remains.
    EXPECT_EQ(seen.load(), c.stopsFirst ? 7 : 0) << "the delivery saw the object whole";
    worker.end();
  }
}

TEST_F(CrossThreadDeletion, OneDeletedOnItsOwnThreadInsideADeliveryDoesNotWaitForIt) {
  // Deleted by the runtime after its handler ended its behaviour, or by the
  // handler of another object of its thread.
  struct Doomed : oxf::OMReactive {
    using OMReactive::OMReactive;
    ~Doomed() override { ++destroyed; }
    TakeEventStatus handleEvent(OMEvent&) override {
      // The member is emptied before the destructor runs, so a second event would delete nothing.
      // For an object without a victim this deletes a null pointer, which does nothing.
      delete std::exchange(victim, nullptr);
      return ends ? oxf::eEventReachedTerminate : oxf::eEventConsumed;
    }
    Doomed* victim = nullptr;
    bool ends = false;
  };
  oxf::OMThread worker("worker");
  worker.start();
  auto* ending = new Doomed(&worker);
  ending->ends = true;
  // The handler only returns eEventReachedTerminate; the deletion is then the runtime's, on the
  // worker's thread.
  ending->setDeleteAfterEnd(true);
  ending->startBehavior();
  auto* killer = new Doomed(&worker);
  // The victim belongs to the same worker, so it is deleted on its own thread while that thread is
  // inside killer's delivery. A destructor that waited for that delivery would wait for itself and
  // not return.
  killer->victim = new Doomed(&worker);
  killer->victim->startBehavior();
  killer->startBehavior();
  ASSERT_TRUE(ending->send(new OMEvent(kTouch)));
  ASSERT_TRUE(killer->send(new OMEvent(kTouch)));
  oxf::VirtualClock::drain();
  // The two are `ending`, deleted by the runtime, and the victim, deleted by killer's handler.
  // killer itself is left and goes below, after its thread has ended, as the third.
  EXPECT_EQ(destroyed.load(), 2);
  worker.end();
  delete killer;
  EXPECT_EQ(destroyed.load(), 3);
}

}  // namespace
}  // namespace om_reactive_test
